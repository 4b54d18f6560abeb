// The process token's privileges and the restart request that needs one.
#include <gtest/gtest.h>

#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

// Enables or disables one privilege as the library's token helper does.
BOOL SetPrivilege(HANDLE token, const WCHAR* name, bool enable)
{
    // SetPrivilege builds a one-entry change list. If LookupPrivilegeValueW does not know the
    // name, the helper returns FALSE before the token is touched.
    TOKEN_PRIVILEGES change{};
    change.PrivilegeCount = 1;
    if (!LookupPrivilegeValueW(nullptr, name, &change.Privileges[0].Luid))
        return FALSE;
    change.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
    // The last error is cleared first because AdjustTokenPrivileges can return TRUE and still set
    // ERROR_NOT_ALL_ASSIGNED when the token lacks the privilege. Callers read GetLastError after a
    // TRUE to tell full success from that partial case.
    SetLastError(ERROR_SUCCESS);
    return AdjustTokenPrivileges(token, FALSE, &change, 0, nullptr, nullptr);
}

}  // namespace

TEST(Token, PrivilegeNamesHaveTheirWindowsIdentifiers)
{
    // Lookup ignores case: the lowercase spelling must give the same LUID as SE_SHUTDOWN_NAME, 19.
    struct Case {
        const WCHAR* name;
        DWORD luid;
    } cases[] = {{SE_SHUTDOWN_NAME, 19}, {u"seshutdownprivilege", 19}, {SE_DEBUG_NAME, 20}, {SE_CHANGE_NOTIFY_NAME, 23}};
    for (const Case& c : cases) {
        // The LUID starts as {7, 7}, so a lookup that left it untouched fails both the LowPart and
        // the HighPart check.
        LUID luid{7, 7};
        ASSERT_TRUE(LookupPrivilegeValueW(nullptr, c.name, &luid));
        EXPECT_EQ(luid.LowPart, c.luid);
        EXPECT_EQ(luid.HighPart, 0);
    }
    LUID luid;
    // The error is cleared first so that ERROR_NO_SUCH_PRIVILEGE can only have come from this
    // lookup.
    SetLastError(0);
    EXPECT_FALSE(LookupPrivilegeValueW(nullptr, u"SeFlyingPrivilege", &luid));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SUCH_PRIVILEGE));
}

TEST(Token, AdjustsOnlyWhatTheTokenHoldsAndTheHandleAllows)
{
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    // The starting state the later steps rely on: shutdown is held but disabled, and change-notify
    // is held and enabled.
    EXPECT_FALSE(winplat::test::IsPrivilegeEnabled(SE_SHUTDOWN_NAME));
    EXPECT_TRUE(winplat::test::IsPrivilegeEnabled(SE_CHANGE_NOTIFY_NAME));

    ASSERT_TRUE(SetPrivilege(token, SE_SHUTDOWN_NAME, true));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(winplat::test::IsPrivilegeEnabled(SE_SHUTDOWN_NAME));
    // Debug is not in the token, so the call still returns TRUE, sets ERROR_NOT_ALL_ASSIGNED and
    // enables nothing.
    ASSERT_TRUE(SetPrivilege(token, SE_DEBUG_NAME, true)) << "a privilege the token lacks is no error";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ALL_ASSIGNED));
    EXPECT_FALSE(winplat::test::IsPrivilegeEnabled(SE_DEBUG_NAME));

    // The previous state of what changed, and the size it needs.
    TOKEN_PRIVILEGES change{1, {{{19, 0}, 0}}};
    TOKEN_PRIVILEGES previous{};
    DWORD length = 0;
    SetLastError(0);
    // A length of 8 is under the 16 bytes a one-entry TOKEN_PRIVILEGES takes (a 4-byte count plus
    // a 12-byte entry). The call fails, stores 16 in length and must leave shutdown enabled.
    EXPECT_FALSE(AdjustTokenPrivileges(token, FALSE, &change, 8, &previous, &length));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(length, 16u);
    EXPECT_TRUE(winplat::test::IsPrivilegeEnabled(SE_SHUTDOWN_NAME)) << "a refused call changes nothing";
    // With room, attributes 0 disable LUID 19, which was enabled just above. previous records it
    // as enabled, so a caller could restore it.
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &change, sizeof previous, &previous, &length));
    EXPECT_EQ(previous.PrivilegeCount, 1u);
    EXPECT_EQ(previous.Privileges[0].Luid.LowPart, 19u);
    EXPECT_EQ(previous.Privileges[0].Attributes, static_cast<DWORD>(SE_PRIVILEGE_ENABLED));
    EXPECT_FALSE(winplat::test::IsPrivilegeEnabled(SE_SHUTDOWN_NAME));

    // DisableAllPrivileges TRUE ignores the null list and turns every privilege off, including
    // change-notify, which was on at the start.
    ASSERT_TRUE(AdjustTokenPrivileges(token, TRUE, nullptr, 0, nullptr, nullptr));
    EXPECT_FALSE(winplat::test::IsPrivilegeEnabled(SE_CHANGE_NOTIFY_NAME)) << "disable all";
    CloseHandle(token);

    // A handle opened with TOKEN_QUERY alone cannot adjust privileges, so SetPrivilege reaches
    // AdjustTokenPrivileges and gets ERROR_ACCESS_DENIED.
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    SetLastError(0);
    EXPECT_FALSE(SetPrivilege(token, SE_SHUTDOWN_NAME, true));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(token);

    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // OpenProcessToken wants a process handle: an event and the current-thread pseudo handle both
    // give ERROR_INVALID_HANDLE.
    for (HANDLE h : {event, GetCurrentThread()}) {
        SetLastError(0);
        EXPECT_FALSE(OpenProcessToken(h, TOKEN_QUERY, &token));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    SetLastError(0);
    EXPECT_FALSE(SetPrivilege(event, SE_SHUTDOWN_NAME, true)) << "an event is no token";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(event);
}

TEST(ExitWindows, RestartNeedsTheShutdownPrivilegeAndIsOnlyRecorded)
{
    SetLastError(0);
    // Without the shutdown privilege enabled, a reboot is refused with ERROR_PRIVILEGE_NOT_HELD,
    // yet it is still recorded as a request that was not accepted.
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
    EXPECT_TRUE(ExitWindowsEx(EWX_LOGOFF, 0)) << "logging off needs no privilege";

    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    // The handle is closed after enabling because the enabled state lives in the process token,
    // which ExitWindowsEx checks after the handle is gone.
    ASSERT_TRUE(SetPrivilege(token, SE_SHUTDOWN_NAME, true));
    CloseHandle(token);
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0x80000000u));
    // With a failure code set, even a privileged shutdown is refused with that code. Setting 0
    // afterwards clears it, so it does not leak into later calls.
    winplat::test::FailExitWindows(ERROR_NOT_READY);
    SetLastError(0);
    EXPECT_FALSE(ExitWindowsEx(EWX_SHUTDOWN, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
    winplat::test::FailExitWindows(0);

    // Every call is returned in order, refused ones included, and the reason passes through as
    // given. That makes four entries, with the first and the last not accepted.
    std::vector<winplat::test::ExitWindowsRequest> requests = winplat::test::TakeExitWindowsRequests();
    ASSERT_EQ(requests.size(), 4u);
    struct Expected {
        UINT flags;
        DWORD reason;
        bool accepted;
    } expected[] = {{EWX_REBOOT | EWX_FORCE, 0, false},
                    {EWX_LOGOFF, 0, true},
                    {EWX_REBOOT | EWX_FORCE, 0x80000000u, true},
                    {EWX_SHUTDOWN, 0, false}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(requests[i].flags, expected[i].flags) << i;
        EXPECT_EQ(requests[i].reason, expected[i].reason) << i;
        EXPECT_EQ(requests[i].accepted, expected[i].accepted) << i;
    }
}
