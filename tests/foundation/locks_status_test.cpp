// Locks, events and the per-thread status facility.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "file_support.h"
#include "foundation/LCriticalSection.h"
#include "foundation/LFile.h"
#include "foundation/LReadWriteLock.h"
#include "foundation/LSystemLockMutex.h"
#include "foundation/LThreadStatus.h"
#include "winplat/crt_time.h"
#include "winplat/testing.h"
#include "winplat/testing_shell.h"
#include "winplat/winplat.h"

namespace {

using winplat::test::SetCurrentThreadId;

// Each test case runs in a process of its own: the status table starts empty.
TEST(ThreadStatus, SlotsAreLimitedAndReusedLowestFirst)
{
    // Registers ids 1 to 65. The table holds 64 slots, so id 65, still the current thread, finds
    // none.
    for (DWORD id = 1; id <= 65; ++id) {
        SetCurrentThreadId(id);
        LThreadStatus::RegisterThread("T");
    }
    EXPECT_EQ(LThreadStatus::FindSlot(), nullptr);  // the 65th got none
    WCHAR line[kLNameSize];
    // Without a slot the status line ends in "-Unknown".
    LThreadStatus::FormatStatusLine(line, u"A", u"B");
    EXPECT_NE(std::u16string(line).find(u"-Unknown"), std::u16string::npos);

    SetCurrentThreadId(64);
    LThreadStatusSlot* last = LThreadStatus::FindSlot();
    ASSERT_NE(last, nullptr);
    // The slot of id 3 is kept, then freed. The slot of id 7 is freed too.
    SetCurrentThreadId(3);
    LThreadStatusSlot* third = LThreadStatus::FindSlot();
    LThreadStatus::UnregisterThread();
    EXPECT_EQ(LThreadStatus::FindSlot(), nullptr);
    SetCurrentThreadId(7);
    LThreadStatus::UnregisterThread();
    SetCurrentThreadId(100);
    // The new thread takes the freed slot of id 3, the lower one, rather than that of 7. A null
    // tag gives a default tag of four digits, so 100 becomes "0100".
    LThreadStatus::RegisterThread(nullptr);
    EXPECT_EQ(LThreadStatus::FindSlot(), third);  // the lowest free one
    EXPECT_STREQ(third->tag, "0100");
    // The fake thread id goes back to 0, so later tests start from it.
    SetCurrentThreadId(0);
}

TEST(ThreadStatus, TagsStatusesAndTheStatusLine)
{
    // The faked version 6.1 shows as "Win61" in every status line.
    winplat::test::SetWindowsVersion(6, 1);
    SetCurrentThreadId(12345);
    LThreadStatus::RegisterThread(nullptr);
    ASSERT_NE(LThreadStatus::FindSlot(), nullptr);
    // The default tag is the last four digits of the id 12345.
    EXPECT_STREQ(LThreadStatus::FindSlot()->tag, "2345");
    LThreadStatus::SetStatus("Run");
    EXPECT_STREQ(LThreadStatus::FindSlot()->status, "Run543");
    WCHAR line[kLNameSize];
    LThreadStatus::FormatStatusLine(line, u"A", u"B");
    EXPECT_EQ(std::u16string(line), u"A-Win61-B-Run543");  // a default tag shows nothing

    // The wide-string tag "Prnter" is cut to four characters, "Prnt".
    LThreadStatus::SetTag(u"Prnter");
    LThreadStatus::SetStatus(u"Busy");
    EXPECT_STREQ(LThreadStatus::FindSlot()->tag, "Prnt");
    LThreadStatus::SetTag("Prn");
    LThreadStatus::FormatStatusLine(line, u"A", u"B");
    EXPECT_EQ(std::u16string(line), u"A-Win61-B-PrnBusy543");
    // The thread name is added to the end of the line only for the thread that set it.
    LThreadName::Set(u"Spooler");
    LThreadStatus::FormatStatusLine(line, u"A", u"B");
    EXPECT_EQ(std::u16string(line), u"A-Win61-B-PrnBusy543Spooler");
    {
        // The scope sets a tag for its lifetime and brings back "Prn" when it ends.
        LThreadTagScope scope("Tmp");
        EXPECT_STREQ(LThreadStatus::FindSlot()->tag, "Tmp");
    }
    EXPECT_STREQ(LThreadStatus::FindSlot()->tag, "Prn");
    // Another thread neither owns the name nor has a slot.
    std::thread([] {
        WCHAR other[kLNameSize];
        LThreadStatus::FormatStatusLine(other, u"A", u"B");
        EXPECT_EQ(std::u16string(other), u"A-Win61-B-Unknown");
        LThreadName::Release();  // not the owner: nothing changes
        LThreadTagScope scope("X");
        EXPECT_EQ(scope.slotIndex, -1);
    }).join();
    LThreadStatus::FormatStatusLine(line, u"A", u"B");
    EXPECT_EQ(std::u16string(line), u"A-Win61-B-PrnBusy543Spooler");
    // Release by the owning thread takes the name off the line again.
    LThreadName::Release();
    LThreadStatus::FormatStatusLine(line, u"A", u"B");
    EXPECT_EQ(std::u16string(line), u"A-Win61-B-PrnBusy543");

    // Earlier debug output is discarded, so the next take sees only the LDebugPrint call.
    winplat::test::TakeDebugStrings();
    LDebugPrint("page %d of %s", 3, "job");
    EXPECT_EQ(winplat::test::TakeDebugStrings(), std::vector<std::string>{"page 3 of job"});
    SetCurrentThreadId(0);
}

TEST(SystemLockMutex, RetriesRefusedCreationWithinTheTimeout)
{
    // With the fake clock, sleeps are recorded instead of slept, and the clock advances by them.
    winplat::test::UseFakeClock(true);
    winplat::test::TakeRecordedSleeps();
    // The next three creations of this name fail with ERROR_ACCESS_DENIED.
    winplat::test::FailMutexCreation(u"Local\\job", ERROR_ACCESS_DENIED, 3);
    LSystemLockMutex lock(u"Local\\job");
    // With 50 ms sleeps, a timeout of 120 ms allows tries at 0, 50 and 100 ms, so all three
    // failures are used up.
    EXPECT_FALSE(lock.Lock(120));  // three tries, two sleeps
    EXPECT_EQ(winplat::test::TakeRecordedSleeps(), (std::vector<DWORD>{50, 50}));
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_TRUE(lock.Lock(120));  // the fourth creation succeeds
    // Lock on a mutex already held returns true without creating another.
    EXPECT_TRUE(lock.Lock(0));    // held already
    lock.Unlock();
    EXPECT_FALSE(lock.IsHeld());
    // A second Unlock on a lock no longer held must be harmless.
    lock.Unlock();

    winplat::test::FailMutexCreation(u"Local\\job", ERROR_INVALID_HANDLE, 1);
    // An error other than ERROR_ACCESS_DENIED ends Lock at once, with no sleep, despite the 1000
    // ms timeout.
    EXPECT_FALSE(lock.Lock(1000));  // another failure ends at once
    EXPECT_TRUE(winplat::test::TakeRecordedSleeps().empty());
    winplat::test::UseFakeClock(false);
}

TEST(SystemLockMutex, SerialisesByNameAndTakesAnAbandonedMutex)
{
    // The number of open kernel handles is taken before the threads start, so leaks can be counted
    // against it.
    size_t handles = winplat::test::CountOpenKernelHandles();
    std::atomic<int> step{0};
    std::thread holder([&] {
        LSystemLockMutex lock(u"Global\\vellum");
        EXPECT_TRUE(lock.Lock(0));
        step = 1;
        while (step != 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Clearing the handle keeps the destructor from releasing or closing the mutex. The thread
        // ends still owning it.
        lock.mutex = nullptr;  // leaves the thread still owning it (the handle leaks on purpose)
    });
    while (step != 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    LSystemLockMutex other(u"Global\\vellum");
    EXPECT_FALSE(other.Lock(30));
    EXPECT_FALSE(other.IsHeld());
    // The one extra handle is the holder's. The handle that `other` opened for its failed try has
    // been closed.
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), handles + 1);  // the timed-out handle was closed
    step = 2;
    holder.join();
    EXPECT_TRUE(other.Lock(1000));  // abandoned by the ended thread: taken
    HANDLE held = other.mutex;
    // Ownership belongs to a thread, so another thread cannot release the mutex, even through the
    // same handle.
    std::thread([held] { EXPECT_FALSE(ReleaseMutex(held)); EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER)); }).join();
    other.Unlock();
}

TEST(ReadWriteLock, WritersWaitForReadersAndUpgradesDoNotDeadlock)
{
    LReadWriteLock lock;
    std::atomic<int> order{0};
    lock.ReadLock();
    std::thread writer([&] {
        lock.WriteLock();
        // The order becomes 2 only if the writer got in after the main thread set 1, just before
        // ReadUnlock. An early entry gives -1.
        order = order == 1 ? 2 : -1;
        lock.WriteUnlock();
    });
    // The 30 ms give the writer time to get in wrongly while the read lock is still held.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    order = 1;
    lock.ReadUnlock();
    writer.join();
    EXPECT_EQ(order, 2);

    // Two readers; one upgrades while the other still reads and then lets go.
    lock.ReadLock();
    std::atomic<bool> upgraded{false};
    std::thread upgrader([&] {
        lock.ReadLock();
        // The upgrade has to wait until the main thread's read lock is gone, so upgraded stays
        // false until then.
        lock.UpgradeToWrite();
        upgraded = true;
        lock.DowngradeToRead();
        lock.ReadUnlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(upgraded);
    lock.ReadUnlock();
    upgrader.join();
    EXPECT_TRUE(upgraded);
    // After both readers have let go, the reader count is back to 0, and a writer gets in at once.
    EXPECT_EQ(lock.readers, 0);
    lock.WriteLock();  // no reader left
    lock.WriteUnlock();

    LCriticalSection section;
    LCriticalSectionLock outer(&section);
    // The same thread enters the section twice. The test relies on the second entry not blocking.
    LCriticalSectionLock inner(&section);  // recursive
}

TEST(InstanceMarker, HeldWhileRunningAndStaleOnesGo)
{
    winplat::test::SetUserName(u"mona");
    WCHAR temp[kLNameSize];
    LFile::GetTempFolder(temp);
    std::u16string marker = std::u16string(temp) + u"_zizudedez_rl_mona";
    // The current time is fixed for the marker checks.
    winplat::test::FixCurrentTime(true, 1700000000);
    LThreadStatus::CreateInstanceMarker();
    ASSERT_TRUE(filetest::Exists(marker));
    // While this process holds the marker, opening it for reading fails.
    HANDLE other = CreateFileW(marker.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(other, INVALID_HANDLE_VALUE);  // held: no other instance can open it
    // A second call while the marker is held leaves it as it is.
    LThreadStatus::CreateInstanceMarker();  // held already: nothing changes
    EXPECT_TRUE(LThreadStatus::RemoveInstanceMarker());
    EXPECT_FALSE(filetest::Exists(marker));

    // A marker that no process holds is written directly. The next call treats it as stale: it
    // deletes the file and makes no new one.
    ASSERT_TRUE(filetest::WriteBytes(marker, std::string(16, '\0')));
    LThreadStatus::CreateInstanceMarker();
    EXPECT_FALSE(filetest::Exists(marker));  // stale: deleted, no new one
    // With no marker left, this call makes a new one.
    LThreadStatus::CreateInstanceMarker();
    ASSERT_TRUE(filetest::Exists(marker));
    std::string bytes;
    EXPECT_TRUE(LThreadStatus::RemoveInstanceMarker());
    // The faked time and user name are undone, so later tests start from the real ones.
    winplat::test::FixCurrentTime(false);
    winplat::test::SetUserName(nullptr);
}

}  // namespace
