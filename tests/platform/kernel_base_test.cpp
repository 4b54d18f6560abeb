// The platform base: last error per thread, the test clock, memory status.
#include <gtest/gtest.h>

#include <thread>

#include "winplat/testing.h"
#include "winplat/winplat.h"

// Each thread has its own last-error value, which starts at ERROR_SUCCESS. The value set by the
// other thread does not come back to this one.
TEST(LastError, IsKeptPerThread)
{
    SetLastError(ERROR_ACCESS_DENIED);
    // The 12345 sentinel shows that the other thread really stored what it read.
    DWORD seen_by_other = 12345;
    std::thread other([&] {
        seen_by_other = GetLastError();
        SetLastError(ERROR_FILE_NOT_FOUND);
    });
    other.join();
    EXPECT_EQ(seen_by_other, static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(FakeClock, RecordsSleepsAndMovesTheTickCount)
{
    // With the fake clock, Sleep returns at once, adds its argument to the tick count and records
    // it.
    winplat::test::UseFakeClock(true);
    DWORD start = GetTickCount();
    Sleep(40);
    Sleep(0);
    Sleep(INFINITE / 2);  // would hang on the real clock
    // INFINITE / 2 is 0x7FFFFFFF, so the total of 0x7FFFFFFF + 40 still fits in a DWORD
    // difference.
    EXPECT_EQ(GetTickCount() - start, 40u + INFINITE / 2);
    EXPECT_EQ(winplat::test::TakeRecordedSleeps(), (std::vector<DWORD>{40, 0, INFINITE / 2}));
    // TakeRecordedSleeps empties the record, so a second call finds nothing.
    EXPECT_TRUE(winplat::test::TakeRecordedSleeps().empty());
    // AdvanceClock moves time without recording a sleep.
    winplat::test::AdvanceClock(5);
    EXPECT_EQ(GetTickCount() - start, 45u + INFINITE / 2);
    winplat::test::UseFakeClock(false);
}

TEST(FakeClock, TickCountWrapsAt32Bits)
{
    winplat::test::UseFakeClock(true);
    // Moves the count near 2^32, so the 0x20 sleep crosses the 32-bit boundary. GetTickCount64
    // keeps counting, while GetTickCount, its low 32 bits, wraps to a small value.
    winplat::test::AdvanceClock(0xFFFFFFF0u);
    ULONGLONG before = GetTickCount64();
    Sleep(0x20);
    EXPECT_EQ(GetTickCount64() - before, 0x20u);
    EXPECT_EQ(GetTickCount(), static_cast<DWORD>(GetTickCount64()));
    EXPECT_LT(GetTickCount(), 0x20u);
}

TEST(MemoryStatus, ReportsTheHostFigures)
{
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_GT(status.ullTotalPhys, 0u);
    EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
    EXPECT_GE(status.ullTotalPageFile, status.ullTotalPhys);
    // 1ull << 40 is 1 TiB, a bound only a 64-bit address space meets.
    EXPECT_GT(status.ullAvailVirtual, 1ull << 40);
    EXPECT_LE(status.dwMemoryLoad, 100u);
}

TEST(MemoryStatus, RefusesAWrongLength)
{
    MEMORYSTATUSEX status{};
    // dwLength must equal sizeof(MEMORYSTATUSEX). Last error is cleared first so the observed code
    // must come from this call.
    status.dwLength = sizeof status - 8;
    SetLastError(0);
    EXPECT_FALSE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(MemoryStatus, HooksForceValuesAndFailure)
{
    MEMORYSTATUSEX forced{};
    forced.ullAvailVirtual = 1000;
    forced.ullAvailPageFile = 2000;
    // The forced figures replace the host's, but the call still writes dwLength.
    winplat::test::ForceMemoryStatus(&forced);
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    ASSERT_TRUE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(status.ullAvailVirtual, 1000u);
    EXPECT_EQ(status.ullAvailPageFile, 2000u);
    EXPECT_EQ(status.dwLength, sizeof status);

    // The forced failure leaves the caller's record untouched. Both hooks are undone at the end so
    // later tests see the host figures.
    winplat::test::FailMemoryStatus(true);
    status.ullAvailVirtual = 77;
    EXPECT_FALSE(GlobalMemoryStatusEx(&status));
    EXPECT_EQ(status.ullAvailVirtual, 77u) << "a failed call leaves the record as it was";
    winplat::test::FailMemoryStatus(false);
    winplat::test::ForceMemoryStatus(nullptr);
}

TEST(Interlocked, CountsAcrossThreads)
{
    // 4 threads x 10000 increments gives 40000 only if every increment is atomic.
    LONG volatile counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i)
                InterlockedIncrement(&counter);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 40000);
    EXPECT_EQ(InterlockedDecrement(&counter), 39999);
    // InterlockedCompareExchange returns the old value and stores only on a match. With 39999 it
    // stores 5; the next call compares with 4, misses, and returns 5 unchanged.
    EXPECT_EQ(InterlockedCompareExchange(&counter, 5, 39999), 39999);
    EXPECT_EQ(counter, 5);
    EXPECT_EQ(InterlockedCompareExchange(&counter, 9, 4), 5);
    EXPECT_EQ(counter, 5);
}

TEST(HresultFromWin32, MapsErrorsToFacility7)
{
    // Win32 codes map into facility 7 with the failure bit set, and ERROR_SUCCESS maps to S_OK.
    // S_FALSE counts as success because its high bit is clear.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), E_ACCESSDENIED);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_SUCCESS), S_OK);
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_OUTOFMEMORY), E_OUTOFMEMORY);
    EXPECT_TRUE(FAILED(E_FAIL));
    EXPECT_TRUE(SUCCEEDED(S_FALSE));
}

TEST(Guid, RegistryFormAndComparison)
{
    const GUID g = {0x6D6ABF26, 0x9F38, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
    WCHAR text[39];
    // The registry form is 38 characters plus the terminator, so 39 fits and 38 returns 0.
    ASSERT_EQ(StringFromGUID2(g, text, 39), 39);
    EXPECT_EQ(std::u16string(text), u"{6D6ABF26-9F38-11D1-882A-00C04FB961EC}");
    EXPECT_EQ(StringFromGUID2(g, text, 38), 0);
    GUID copy = g;
    EXPECT_TRUE(IsEqualGUID(g, copy));
    // Changing one bit of the last byte is enough to make the comparison fail.
    copy.Data4[7] ^= 1;
    EXPECT_FALSE(IsEqualGUID(g, copy));
}
