// The Windows version the platform reports.
#include <gtest/gtest.h>

#include "winplat/testing.h"
#include "winplat/winplat.h"

// With no version set in this test, GetVersionExW is expected to report 10.0 on the NT platform,
// with an empty service-pack string.
TEST(Version, DefaultsToWindows10)
{
    OSVERSIONINFOW info{};
    // GetVersionExW tells which record it was given from dwOSVersionInfoSize, and refuses other
    // sizes, as the last test shows.
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 10u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(info.szCSDVersion[0], 0);
}

TEST(Version, ReportsTheConfiguredVersionInBothRecords)
{
    struct Case {
        DWORD major, minor, build;
    } cases[] = {{5, 1, 2600}, {6, 0, 6002}, {6, 1, 7601}, {6, 2, 9200}, {10, 0, 19045}};
    for (const Case& c : cases) {
        winplat::test::SetWindowsVersion(c.major, c.minor);
        OSVERSIONINFOW info{};
        info.dwOSVersionInfoSize = sizeof info;
        ASSERT_TRUE(GetVersionExW(&info)) << c.major << "." << c.minor;
        EXPECT_EQ(info.dwMajorVersion, c.major);
        EXPECT_EQ(info.dwMinorVersion, c.minor);
        EXPECT_EQ(info.dwBuildNumber, c.build);
        EXPECT_EQ(info.dwOSVersionInfoSize, sizeof info);

        // The same call given the larger OSVERSIONINFOEXW record, recognised by its size, must
        // also fill the extended fields, here a workstation product type.
        OSVERSIONINFOEXW ex{};
        ex.dwOSVersionInfoSize = sizeof ex;
        ASSERT_TRUE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex)));
        EXPECT_EQ(ex.dwMajorVersion, c.major);
        EXPECT_EQ(ex.dwMinorVersion, c.minor);
        EXPECT_EQ(ex.wProductType, VER_NT_WORKSTATION);
    }
    // A third argument replaces the build number that the version alone would give.
    winplat::test::SetWindowsVersion(6, 3, 12345);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwBuildNumber, 12345u);
}

TEST(Version, RefusesARecordOfAnotherSize)
{
    // 275 and 277 lie one byte either side of the OSVERSIONINFOW size, so only exact sizes are
    // accepted.
    for (DWORD size : {0u, 20u, 275u, 277u, 300u}) {
        OSVERSIONINFOEXW ex{};
        ex.dwOSVersionInfoSize = size;
        ex.dwMajorVersion = 77;
        // Clearing the error first shows that the failing call itself set
        // ERROR_INSUFFICIENT_BUFFER.
        SetLastError(0);
        EXPECT_FALSE(GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(&ex))) << size;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER)) << size;
        // A refused record is left untouched, so the 77 written before the call survives.
        EXPECT_EQ(ex.dwMajorVersion, 77u) << size;
    }
}
