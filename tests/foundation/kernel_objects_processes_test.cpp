// Named mutexes, events and the instance marker between two processes of
// one platform root: what one holds the other cannot take, what a killed
// holder left is abandoned, and a set event wakes the other process.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "file_support.h"
#include "foundation/LFile.h"
#include "foundation/LSystemLockMutex.h"
#include "foundation/LThreadStatus.h"
#include "tests/support/child_process.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

// Names with separators and dots: they stay names, never paths.
const WCHAR kLockName[] = u"Local\\Vellum/../Lock";
const WCHAR kRawName[] = u"..\\..\\Vellum.Raw";
const WCHAR kEventName[] = u"Vellum.Event";
const WCHAR kReplyName[] = u"Vellum.Reply";

// Both processes share the root named by WINPLAT_ROOT. Files under it serve as the signals passed
// between them.
std::string RootFile(const std::string& name) { return std::string(getenv("WINPLAT_ROOT")) + "/" + name; }

bool FileExists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Only the file's existence matters, not what is written into it.
void Touch(const std::string& name) { std::ofstream(RootFile(name)) << "1"; }

// Waits up to 10 s for the other process to touch a file under the root.
bool AwaitFile(const std::string& name)
{
    // 1000 tries of 10 ms each make up the 10 s limit.
    for (int i = 0; i < 1000; ++i) {
        if (FileExists(RootFile(name)))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// The temporary folder (and so the marker) of both processes lies under
// the root, away from every other program's.
void UseRootTemp()
{
    std::string temp = RootFile("temp");
    // A folder left by an earlier run makes mkdir fail, which is ignored. The last argument of
    // setenv overwrites any TMPDIR already set.
    mkdir(temp.c_str(), 0700);
    setenv("TMPDIR", temp.c_str(), 1);
    // Both processes set the same test user name, so they compute the same marker path.
    winplat::test::SetUserName(u"mona");
}

std::u16string MarkerPath()
{
    WCHAR temp[kLNameSize];
    LFile::GetTempFolder(temp);
    return std::u16string(temp) + u"_zizudedez_rl_mona";
}

// Starts the child afresh: the files of an earlier child are gone.
pid_t StartChild(const std::string& mode)
{
    // Files left by an earlier child are removed first, so AwaitFile cannot see a stale "ready" or
    // the child a stale "go".
    for (const char* name : {"ready", "go", "released"})
        unlink(RootFile(name).c_str());
    // The child test carries the DISABLED_ prefix, so gtest skips it in a normal run.
    // StartChildTest runs it on its own, passing the mode.
    return vtest::StartChildTest("KernelObjectsChild.DISABLED_Run", mode, 0);
}

void Kill(pid_t pid)
{
    kill(pid, SIGKILL);
    // WaitForChild is expected to give -1 for a child ended by a signal.
    EXPECT_EQ(vtest::WaitForChild(pid), -1) << "killed";
}

// Stays until killed, or until the parent touches "go".
void HoldUntilGo()
{
    // The cap is 3000 tries of 10 ms, so a child left alone still ends after about 30 s.
    for (int i = 0; i < 3000 && !FileExists(RootFile("go")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

}  // namespace

// The child's side; run only by StartChild.
TEST(KernelObjectsChild, DISABLED_Run)
{
    std::string mode;
    int id = 0;
    ASSERT_TRUE(vtest::ShareParentRoot(&mode, &id));
    if (mode == "hold-mutexes") {
        LSystemLockMutex lock(kLockName);
        // Lock(0) takes the mutex without waiting. The parent must see it held from "ready" on.
        ASSERT_TRUE(lock.Lock(0));
        // Passing TRUE makes the child the initial owner of the raw mutex.
        HANDLE raw = CreateMutexW(nullptr, TRUE, kRawName);
        ASSERT_NE(raw, nullptr);
        Touch("ready");
        HoldUntilGo();
        // Both mutexes are released before "released" is touched. The second HoldUntilGo then
        // returns at once, because "go" already exists.
        EXPECT_TRUE(ReleaseMutex(raw));
        lock.Unlock();
        Touch("released");
        HoldUntilGo();
    } else if (mode == "wait-event") {
        // The first event resets itself after one wait; the reply, created with TRUE, stays set
        // once set.
        HANDLE event = CreateEventW(nullptr, FALSE, FALSE, kEventName);
        HANDLE reply = CreateEventW(nullptr, TRUE, FALSE, kReplyName);
        ASSERT_NE(event, nullptr);
        ASSERT_NE(reply, nullptr);
        Touch("ready");
        ASSERT_EQ(WaitForSingleObject(event, 10000), WAIT_OBJECT_0);
        // The successful wait used up the signal, so a second, immediate wait times out.
        EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "auto-reset";
        ASSERT_TRUE(SetEvent(reply));
        HoldUntilGo();
    } else if (mode == "hold-marker") {
        UseRootTemp();
        LThreadStatus::CreateInstanceMarker();
        ASSERT_TRUE(filetest::Exists(MarkerPath()));
        Touch("ready");
        HoldUntilGo();
    }
}

TEST(KernelObjectsProcesses, HeldMutexRefusesTheOtherProcessAndPassesOnRelease)
{
    pid_t child = StartChild("hold-mutexes");
    ASSERT_GT(child, 0);
    ASSERT_TRUE(AwaitFile("ready"));
    LSystemLockMutex lock(kLockName);
    // The child holds the lock, so a 100 ms try fails and leaves it not held.
    EXPECT_FALSE(lock.Lock(100));
    EXPECT_FALSE(lock.IsHeld());
    SetLastError(0);
    // Asking to own an existing named mutex opens it without ownership. ERROR_ALREADY_EXISTS is
    // the sign of this.
    HANDLE raw = CreateMutexW(nullptr, TRUE, kRawName);
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(WaitForSingleObject(raw, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "asked to own it, yet not owned";
    SetLastError(0);
    // Releasing a mutex this thread does not own fails with ERROR_NOT_OWNER.
    EXPECT_FALSE(ReleaseMutex(raw));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));

    Touch("go");
    // The child released the mutex before it ended, so the wait gives WAIT_OBJECT_0 rather than
    // WAIT_ABANDONED.
    EXPECT_EQ(WaitForSingleObject(raw, 10000), WAIT_OBJECT_0) << "released, not abandoned";
    EXPECT_TRUE(lock.Lock(10000));
    EXPECT_TRUE(ReleaseMutex(raw));
    lock.Unlock();
    CloseHandle(raw);
    EXPECT_EQ(vtest::WaitForChild(child), 0);
    // The separators and dots in kLockName must not turn into a file path under the root.
    EXPECT_FALSE(FileExists(RootFile("Lock"))) << "a name is never a path";
}

TEST(KernelObjectsProcesses, MutexesOfAKilledHolderAreAbandoned)
{
    pid_t child = StartChild("hold-mutexes");
    ASSERT_GT(child, 0);
    ASSERT_TRUE(AwaitFile("ready"));
    // FALSE opens the child's mutex without asking for ownership.
    HANDLE raw = CreateMutexW(nullptr, FALSE, kRawName);
    ASSERT_NE(raw, nullptr);
    LSystemLockMutex lock(kLockName);
    EXPECT_FALSE(lock.Lock(100));
    Kill(child);
    EXPECT_TRUE(lock.Lock(100)) << "an abandoned mutex counts as taken";
    // The first wait after the kill reports WAIT_ABANDONED and grants ownership. The next wait
    // takes it again recursively, so it has to be released twice, and a third release fails.
    EXPECT_EQ(WaitForSingleObject(raw, 100), static_cast<DWORD>(WAIT_ABANDONED));
    EXPECT_EQ(WaitForSingleObject(raw, 0), WAIT_OBJECT_0) << "owned now, and abandoned only once";
    EXPECT_TRUE(ReleaseMutex(raw));
    EXPECT_TRUE(ReleaseMutex(raw));
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(raw));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    lock.Unlock();
    CloseHandle(raw);
}

TEST(KernelObjectsProcesses, NamedEventSetByOneWakesTheOther)
{
    pid_t child = StartChild("wait-event");
    ASSERT_GT(child, 0);
    ASSERT_TRUE(AwaitFile("ready"));
    SetLastError(0);
    // The child created the event first, so this call opens it.
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, kEventName);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    HANDLE reply = CreateEventW(nullptr, TRUE, FALSE, kReplyName);
    EXPECT_EQ(WaitForSingleObject(reply, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_TRUE(SetEvent(event));
    // This unnamed event is never set. A result of WAIT_OBJECT_0 + 1 thus shows that the child's
    // reply, not a timeout, ended the wait.
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE both[2] = {never, reply};
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 10000), WAIT_OBJECT_0 + 1);
    Touch("go");
    EXPECT_EQ(vtest::WaitForChild(child), 0);
    CloseHandle(never);
    CloseHandle(reply);
    CloseHandle(event);
    // Once no process has it open the name is free: made anew, of either kind.
    SetLastError(0);
    // The child has exited and every handle here is closed, so a mutex made under the event's name
    // is new, with ERROR_SUCCESS.
    HANDLE again = CreateMutexW(nullptr, FALSE, kEventName);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    CloseHandle(again);
}

TEST(KernelObjectsProcesses, HeldMarkerSurvivesAndAStaleOneGoes)
{
    // The parent uses the same temporary folder as the child, so MarkerPath points at the child's
    // marker.
    UseRootTemp();
    pid_t child = StartChild("hold-marker");
    ASSERT_GT(child, 0);
    ASSERT_TRUE(AwaitFile("ready"));
    std::u16string marker = MarkerPath();
    // While the child holds the marker, this call leaves the existing file in place.
    LThreadStatus::CreateInstanceMarker();
    EXPECT_TRUE(filetest::Exists(marker)) << "another instance holds it";
    Kill(child);
    ASSERT_TRUE(filetest::Exists(marker));
    // After the kill the marker is stale. The call deletes it and does not make a new one.
    LThreadStatus::CreateInstanceMarker();
    EXPECT_FALSE(filetest::Exists(marker)) << "stale: deleted, no new one";
    winplat::test::SetUserName(nullptr);
}

// Within a process too, a named mutex whose owner thread ended is abandoned.
TEST(KernelObjectsProcesses, NamedMutexOfAnEndedThreadIsAbandoned)
{
    HANDLE mutex = CreateMutexW(nullptr, FALSE, kRawName);
    ASSERT_NE(mutex, nullptr);
    std::thread owner([] {
        // This thread opens its own handle and takes the mutex, then closes the handle without
        // releasing it. When the thread ends, the mutex is left abandoned.
        HANDLE own = CreateMutexW(nullptr, FALSE, kRawName);
        EXPECT_EQ(WaitForSingleObject(own, 0), WAIT_OBJECT_0);
        CloseHandle(own);
    });
    owner.join();
    DWORD first = WaitForSingleObject(mutex, 1000);
    EXPECT_EQ(first, static_cast<DWORD>(WAIT_ABANDONED));
    // The abandoned wait granted ownership, so the release succeeds.
    EXPECT_TRUE(ReleaseMutex(mutex));
    CloseHandle(mutex);
}
