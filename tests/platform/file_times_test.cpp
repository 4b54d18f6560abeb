// File times: FILETIME is 100 ns since 1601 (UTC); SetFileTime and
// GetFileTime round-trip all three times, the creation time included.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include "file_test_helpers.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

using filetest::Open;
using filetest::WriteText;

namespace {

// Ticks splits a 64-bit count into the FILETIME halves and TicksOf joins them back; for example,
// 0x100000002 has high word 1 and low word 2.
FILETIME Ticks(ULONGLONG ticks)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

ULONGLONG TicksOf(const FILETIME& ft) { return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime; }

// The FILETIME tick count at Unix time zero; host seconds convert as k1970 + seconds * 10000000.
constexpr ULONGLONG k1970 = 116444736000000000ull;

}  // namespace

TEST(FileTimes, HostTimesReadAsTicksSince1601)
{
    ASSERT_TRUE(WriteText(u"C:\\t.txt", "x"));
    // utimbuf holds access and then modification time, in whole seconds.
    struct utimbuf times = {86400, 1000000000};  // 1970-01-02 and 2001-09-09
    ASSERT_EQ(utime(filetest::Host(u"C:\\t.txt").c_str(), &times), 0);
    HANDLE file = Open(u"C:\\t.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME access, write;
    ASSERT_TRUE(GetFileTime(file, nullptr, &access, &write));
    // 86400 seconds is 864000000000 ticks above k1970.
    EXPECT_EQ(TicksOf(access), k1970 + 86400ull * 10000000ull);
    EXPECT_EQ(TicksOf(write), k1970 + 1000000000ull * 10000000ull);
    CloseHandle(file);
}

TEST(FileTimes, SetTimesRoundTrip)
{
    // The cases include a time that is not a whole second, which needs the full 100 ns precision
    // kept, and one below k1970, which needs negative host seconds.
    const ULONGLONG cases[] = {
        k1970 + 1234567ull,                         // a fraction of a second after 1970
        133000000000000000ull,                      // 2022
        k1970 - 10000000ull * 86400ull * 365ull,    // 1969, before the host's epoch
        125911584000000000ull,                      // 2000-01-01
    };
    ASSERT_TRUE(WriteText(u"C:\\t.txt", "x"));
    for (ULONGLONG ticks : cases) {
        HANDLE file = Open(u"C:\\t.txt", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // Creation, access and write differ (-500, +700, 0), so a value landing in the wrong slot
        // would show.
        FILETIME creation = Ticks(ticks - 500);
        FILETIME access = Ticks(ticks + 700);
        FILETIME write = Ticks(ticks);
        ASSERT_TRUE(SetFileTime(file, &creation, &access, &write)) << GetLastError();
        CloseHandle(file);
        // Reading through a new handle checks what was stored for the file, not for one handle.
        file = Open(u"C:\\t.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
        FILETIME got_creation, got_access, got_write;
        ASSERT_TRUE(GetFileTime(file, &got_creation, &got_access, &got_write));
        EXPECT_EQ(TicksOf(got_creation), ticks - 500);
        EXPECT_EQ(TicksOf(got_access), ticks + 700);
        EXPECT_EQ(TicksOf(got_write), ticks);
        CloseHandle(file);
    }
}

TEST(FileTimes, MissingZeroAndAllOnesTimesAreLeftAlone)
{
    ASSERT_TRUE(WriteText(u"C:\\t.txt", "x"));
    HANDLE file = Open(u"C:\\t.txt", GENERIC_READ | GENERIC_WRITE, 0, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME creation = Ticks(130000000000000000ull);
    FILETIME access = Ticks(130000000010000000ull);
    FILETIME write = Ticks(130000000020000000ull);
    ASSERT_TRUE(SetFileTime(file, &creation, &access, &write));
    FILETIME zero = Ticks(0);
    FILETIME ones = Ticks(~0ull);
    FILETIME later = Ticks(131000000000000000ull);
    // Per the test's name, a zero or all-ones time leaves that time alone, so only write changes,
    // to later; the call with three nulls must then change nothing.
    ASSERT_TRUE(SetFileTime(file, &zero, &ones, &later));
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, nullptr));
    FILETIME c, a, w;
    ASSERT_TRUE(GetFileTime(file, &c, &a, &w));
    EXPECT_EQ(TicksOf(c), TicksOf(creation));
    EXPECT_EQ(TicksOf(a), TicksOf(access));
    EXPECT_EQ(TicksOf(w), TicksOf(later));
    CloseHandle(file);
}

TEST(FileTimes, SettingNeedsWriteAccess)
{
    ASSERT_TRUE(WriteText(u"C:\\t.txt", "x"));
    FILETIME write = Ticks(130000000000000000ull);
    HANDLE reader = Open(u"C:\\t.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    // A read-only handle cannot set times, while a handle with only FILE_WRITE_ATTRIBUTES can.
    EXPECT_FALSE(SetFileTime(reader, nullptr, nullptr, &write));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(reader);
    HANDLE attributes = Open(u"C:\\t.txt", FILE_WRITE_ATTRIBUTES, 0, OPEN_EXISTING);
    EXPECT_TRUE(SetFileTime(attributes, nullptr, nullptr, &write));
    CloseHandle(attributes);
}

TEST(FileTimes, CreationTimeSurvivesCreateAlways)
{
    // Overwriting a file keeps its creation time, as on Windows.
    ASSERT_TRUE(WriteText(u"C:\\t.txt", "x"));
    HANDLE file = Open(u"C:\\t.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
    FILETIME creation = Ticks(120000000000000000ull);
    ASSERT_TRUE(SetFileTime(file, &creation, nullptr, nullptr));
    CloseHandle(file);
    // WriteText opens with CREATE_ALWAYS and so truncates, yet the creation time set above must
    // remain.
    ASSERT_TRUE(WriteText(u"C:\\t.txt", "again"));
    file = Open(u"C:\\t.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    FILETIME got;
    ASSERT_TRUE(GetFileTime(file, &got, nullptr, nullptr));
    EXPECT_EQ(TicksOf(got), TicksOf(creation));
    CloseHandle(file);
}
