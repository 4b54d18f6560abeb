// The Explorer, account and restart helpers, through the platform's
// recording stubs and account settings.
#include <gtest/gtest.h>

#include <string>

#include "foundation/LExplorer.h"
#include "foundation/LReboot.h"
#include "foundation/LUserAccount.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

// LExploreFolder must hand the folder to ShellExecute with the "explore" verb, no owner window,
// empty parameters and directory and SW_SHOWNORMAL, and must start no process of its own.
TEST(ShellHelpers, ExploreFolderAsksTheShell)
{
    EXPECT_TRUE(LExploreFolder(u"C:\\Users\\Me\\Documents"));
    // Each Take call returns the recorded calls and empties the record, which is why the loop
    // below can expect exactly one execution in every round.
    std::vector<winplat::test::ShellExecution> executed = winplat::test::TakeShellExecutions();
    ASSERT_EQ(executed.size(), 1u);
    EXPECT_EQ(executed[0].window, nullptr);
    EXPECT_EQ(executed[0].verb, u"explore");
    EXPECT_EQ(executed[0].file, u"C:\\Users\\Me\\Documents");
    EXPECT_EQ(executed[0].parameters, u"");
    EXPECT_EQ(executed[0].directory, u"");
    EXPECT_EQ(executed[0].show, SW_SHOWNORMAL);
    EXPECT_TRUE(winplat::test::TakeStartedProcesses().empty());

    // Outside Wine a failing shell is the answer: Explorer is not started.
    for (DWORD failure : {SE_ERR_NOASSOC, SE_ERR_DLLNOTFOUND}) {
        // The failing ShellExecute is still recorded, so one execution appears per round while the
        // started-process record stays empty: the failure is simply returned as false.
        winplat::test::FailShellExecute(failure);
        EXPECT_FALSE(LExploreFolder(u"C:\\Missing"));
        EXPECT_EQ(winplat::test::TakeShellExecutions().size(), 1u);
        EXPECT_TRUE(winplat::test::TakeStartedProcesses().empty());
    }
}

// LSelectInExplorer starts explorer.exe through CreateProcess rather than the shell. The path is
// quoted after "/select," so the space in "a b.pdf" stays inside one argument.
TEST(ShellHelpers, SelectInExplorerStartsExplorer)
{
    // The handle count is taken before the call so the equality afterwards shows that both handles
    // CreateProcess returns were closed.
    size_t open_before = winplat::test::CountOpenKernelHandles();
    EXPECT_TRUE(LSelectInExplorer(u"C:\\out\\a b.pdf"));
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), open_before) << "process and thread handles closed";
    std::vector<winplat::test::StartedProcess> started = winplat::test::TakeStartedProcesses();
    ASSERT_EQ(started.size(), 1u);
    const winplat::test::StartedProcess& s = started[0];
    EXPECT_EQ(s.application, u"");
    EXPECT_EQ(s.command_line, u"explorer.exe /select,\"C:\\out\\a b.pdf\"");
    EXPECT_EQ(s.current_directory, u"");
    EXPECT_FALSE(s.inherit_handles);
    EXPECT_EQ(s.creation_flags, static_cast<DWORD>(CREATE_NEW_CONSOLE));
    EXPECT_FALSE(s.has_environment);
    EXPECT_EQ(s.startup_size, 104u);
    EXPECT_EQ(s.startup_flags, static_cast<DWORD>(STARTF_USESHOWWINDOW));
    EXPECT_EQ(s.show_window, SW_SHOWNORMAL);
    EXPECT_TRUE(winplat::test::TakeShellExecutions().empty());

    // With CreateProcess failing, the helper returns false. The fault is then turned off with 0,
    // and the leftover record is drained so that a later test starts from an empty list.
    winplat::test::FailCreateProcess(ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(LSelectInExplorer(u"C:\\out\\a.pdf"));
    winplat::test::FailCreateProcess(0);
    winplat::test::TakeStartedProcesses();
}

// "explorer.exe /select,"" and the closing mark take 23 characters: a path
// of 236 gives the longest command line, 259 characters.
TEST(ShellHelpers, SelectInExplorerRefusesACommandLineItWouldHaveToCut)
{
    // The shortest case gives 3 + 233 = 236 characters, the limit named above. One more 'p' would
    // need 260 characters, so that path and every longer one start nothing instead of a cut
    // command line.
    struct Case {
        std::u16string path;
        bool started;
    };
    const Case cases[] = {
        {u"C:\\" + std::u16string(233, u'p'), true},
        {u"C:\\" + std::u16string(234, u'p'), false},
        {u"C:\\" + std::u16string(400, u'p'), false},
        {u"C:\\a\" /root,\"C:\\b", false},  // a quotation mark would end the path
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LSelectInExplorer(c.path.c_str()), c.started) << c.path.size();
        std::vector<winplat::test::StartedProcess> started = winplat::test::TakeStartedProcesses();
        // A refused path must start no process at all, not a truncated one.
        ASSERT_EQ(started.size(), c.started ? 1u : 0u) << c.path.size();
        if (c.started) {
            // An accepted path appears unchanged between the prefix and the closing quotation
            // mark.
            EXPECT_EQ(started[0].command_line, u"explorer.exe /select,\"" + c.path + u"\"");
        }
    }
}

// The shutdown privilege starts disabled, so its being enabled afterwards shows that LRebootNow
// turned it on in the process token before asking for the restart. The handle count then shows
// that the token was closed again.
TEST(ShellHelpers, RebootEnablesTheShutdownPrivilegeFirst)
{
    size_t open_before = winplat::test::CountOpenKernelHandles();
    EXPECT_FALSE(winplat::test::IsPrivilegeEnabled(SE_SHUTDOWN_NAME));
    EXPECT_TRUE(LRebootNow());
    EXPECT_TRUE(winplat::test::IsPrivilegeEnabled(SE_SHUTDOWN_NAME));
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), open_before) << "the token handle is closed";
    std::vector<winplat::test::ExitWindowsRequest> requests = winplat::test::TakeExitWindowsRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The request is a forced restart with reason 0, and the stub records that it accepted the
    // request.
    EXPECT_EQ(requests[0].flags, static_cast<UINT>(EWX_REBOOT | EWX_FORCE));
    EXPECT_EQ(requests[0].reason, 0u);
    EXPECT_TRUE(requests[0].accepted);

    // An ExitWindows failure with ERROR_ACCESS_DENIED must turn into false. Passing 0 removes the
    // fault again.
    winplat::test::FailExitWindows(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(LRebootNow());
    winplat::test::FailExitWindows(0);
}

// LIsUserAdministrator judges only by the account's privilege level. USER_PRIV_ADMIN gives true,
// and the user and guest levels give false. The last case shows that a name with a non-ASCII
// letter and a space still finds the admin level.
TEST(AccountHelpers, AdministratorByAccountPrivilege)
{
    struct Case {
        const WCHAR* user;
        DWORD privilege;
        bool administrator;
    };
    const Case cases[] = {
        {u"Me", USER_PRIV_ADMIN, true},
        {u"Me", USER_PRIV_USER, false},
        {u"Me", USER_PRIV_GUEST, false},
        {u"Ren\u00E9e Admin", USER_PRIV_ADMIN, true},
    };
    for (const Case& c : cases) {
        winplat::test::SetUserName(c.user);
        winplat::test::SetUserPrivilege(c.privilege);
        EXPECT_EQ(LIsUserAdministrator(), c.administrator) << c.privilege;
    }
    // The name set by the loop is cleared again.
    winplat::test::SetUserName(nullptr);
}

// LIsUserAnAdmin follows the shell's admin flag both ways. LAdminTestStub returns true even while
// that flag is false.
TEST(AccountHelpers, ShellAdminTestAndStub)
{
    winplat::test::SetUserIsAdmin(true);
    EXPECT_TRUE(LIsUserAnAdmin());
    winplat::test::SetUserIsAdmin(false);
    EXPECT_FALSE(LIsUserAnAdmin());
    EXPECT_TRUE(LAdminTestStub());
}
