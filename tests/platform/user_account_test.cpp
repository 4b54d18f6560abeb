// The user account and the environment variables that describe the session.
#include <gtest/gtest.h>

#include <string>

#include "winplat/testing.h"
#include "winplat/winplat.h"

TEST(UserName, IsTheHostUsersUntilATestSetsOne)
{
    WCHAR name[UNLEN + 1];
    // size counts characters including the terminator; on success it becomes the name's length
    // plus one.
    DWORD size = UNLEN + 1;
    ASSERT_TRUE(GetUserNameW(name, &size));
    EXPECT_GT(size, 1u);
    EXPECT_EQ(size, crt::wcslen(name) + 1);
}

TEST(UserName, ReportsTheSizeItNeeds)
{
    winplat::test::SetUserName(u"Ada");
    struct Case {
        bool buffer;
        DWORD size;
        bool ok;
    } cases[] = {{false, 0, false}, {true, 0, false}, {true, 3, false}, {true, 4, true}, {true, 50, true}};
    for (const Case& c : cases) {
        WCHAR name[64] = {u'x', u'x', 0};
        DWORD size = c.size;
        SetLastError(0);
        EXPECT_EQ(GetUserNameW(c.buffer ? name : nullptr, &size) != FALSE, c.ok) << c.size;
        EXPECT_EQ(size, 4u) << c.size;
        if (c.ok) {
            EXPECT_EQ(std::u16string(name), u"Ada");
        } else {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
            EXPECT_EQ(std::u16string(name), u"xx") << "a failed call writes nothing";
        }
    }
}

TEST(UserName, NetUserGetInfoDescribesTheAccount)
{
    winplat::test::SetUserName(u"Ada");
    // The user lookup ignores case ("ADA" finds Ada), and usri1_priv follows SetUserPrivilege. The
    // password is null and the home folder empty.
    for (DWORD privilege : {USER_PRIV_USER, USER_PRIV_ADMIN}) {
        winplat::test::SetUserPrivilege(privilege);
        LPBYTE buffer = nullptr;
        ASSERT_EQ(NetUserGetInfo(nullptr, u"ADA", 1, &buffer), static_cast<DWORD>(NERR_Success));
        auto* info = reinterpret_cast<USER_INFO_1*>(buffer);
        EXPECT_EQ(std::u16string(info->usri1_name), u"Ada");
        EXPECT_EQ(info->usri1_priv, privilege);
        EXPECT_EQ(info->usri1_password, nullptr);
        EXPECT_EQ(std::u16string(info->usri1_home_dir), u"");
        EXPECT_EQ(NetApiBufferFree(buffer), static_cast<DWORD>(NERR_Success));
    }
    struct Case {
        const WCHAR* server;
        const WCHAR* user;
        DWORD level;
        NET_API_STATUS status;
    } failures[] = {
        {nullptr, u"Grace", 1, NERR_UserNotFound},
        {u"\\\\elsewhere", u"Ada", 1, NERR_InvalidComputer},
        {nullptr, u"Ada", 2, ERROR_INVALID_LEVEL},
        {nullptr, nullptr, 1, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : failures) {
        // buffer starts as its own non-null address, so the check shows a refused lookup writes
        // null; with a null user the buffer is not checked.
        LPBYTE buffer = reinterpret_cast<LPBYTE>(&buffer);
        EXPECT_EQ(NetUserGetInfo(c.server, c.user, c.level, &buffer), c.status) << c.level;
        if (c.user) {
            EXPECT_EQ(buffer, nullptr);
        }
    }
}

TEST(Environment, DescribesAWindowsSession)
{
    winplat::test::SetUserName(u"Ada");
    struct Case {
        const WCHAR* name;
        const WCHAR* value;
    } cases[] = {
        {u"USERNAME", u"Ada"}, {u"username", u"Ada"}, {u"WINDIR", u"C:\\Windows"},
        {u"SystemRoot", u"C:\\Windows"}, {u"SystemDrive", u"C:"},
    };
    for (const Case& c : cases) {
        WCHAR value[260];
        // On success the return is the length without the terminator, and names match regardless
        // of case.
        DWORD length = GetEnvironmentVariableW(c.name, value, 260);
        EXPECT_EQ(length, crt::wcslen(c.value));
        EXPECT_EQ(std::u16string(value), c.value);
    }
    // USERNAME follows the latest SetUserName rather than the value first read.
    winplat::test::SetUserName(u"Grace");
    WCHAR value[260];
    GetEnvironmentVariableW(u"USERNAME", value, 260);
    EXPECT_EQ(std::u16string(value), u"Grace");
    SetLastError(0);
    // Host variables such as HOME are not visible and give ERROR_ENVVAR_NOT_FOUND.
    EXPECT_EQ(GetEnvironmentVariableW(u"HOME", value, 260), 0u) << "host variables are not Windows ones";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
}

TEST(Environment, SizesSettingAndRemoving)
{
    ASSERT_TRUE(SetEnvironmentVariableW(u"Vellum", u"abc"));
    WCHAR value[8] = {u'x', 0};
    // "abc" needs 4 slots, so a buffer of 3 gets the needed 4 and stays "x". A buffer of 4 gets
    // the value and returns its length, 3.
    EXPECT_EQ(GetEnvironmentVariableW(u"VELLUM", value, 3), 4u) << "too small: the size needed";
    EXPECT_EQ(std::u16string(value), u"x");
    EXPECT_EQ(GetEnvironmentVariableW(u"VELLUM", nullptr, 0), 4u);
    EXPECT_EQ(GetEnvironmentVariableW(u"VELLUM", value, 4), 3u);
    EXPECT_EQ(std::u16string(value), u"abc");

    ASSERT_TRUE(SetEnvironmentVariableW(u"vellum", u""));
    // The error is preset, so reading ERROR_SUCCESS afterwards shows the call itself reports an
    // empty value rather than a missing one.
    SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(GetEnvironmentVariableW(u"Vellum", value, 8), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "empty, not missing";

    // A null value removes the variable, even USERNAME, which then reads as not found.
    ASSERT_TRUE(SetEnvironmentVariableW(u"USERNAME", nullptr));
    EXPECT_EQ(GetEnvironmentVariableW(u"USERNAME", value, 8), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));

    // A null name, an empty name or one containing '=' is refused with ERROR_INVALID_PARAMETER.
    for (const WCHAR* bad : {static_cast<const WCHAR*>(nullptr), u"", u"A=B"}) {
        SetLastError(0);
        EXPECT_FALSE(SetEnvironmentVariableW(bad, u"1"));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST(Environment, TheWindowsFolderStaysWhereWindirFirstPointed)
{
    // Changing windir afterwards does not move the folder. "C:\Windows" is 10 characters and needs
    // 11 slots, so a buffer of 10 gets 11 and is left alone, while 11 returns 10.
    ASSERT_TRUE(SetEnvironmentVariableW(u"windir", u"D:\\Elsewhere"));
    WCHAR folder[16] = {u'x', 0};
    EXPECT_EQ(GetWindowsDirectoryW(folder, 10), 11u) << "too small: the size needed";
    EXPECT_EQ(std::u16string(folder), u"x");
    EXPECT_EQ(GetWindowsDirectoryW(nullptr, 0), 11u);
    EXPECT_EQ(GetWindowsDirectoryW(folder, 11), 10u);
    EXPECT_EQ(std::u16string(folder), u"C:\\Windows");
}
