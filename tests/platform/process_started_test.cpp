// Starting programs and opening files: recorded, never carried out.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

// Starts a program as the library's process helpers do.
BOOL Start(const WCHAR* command, DWORD flags, PROCESS_INFORMATION* info, const WCHAR* directory = nullptr)
{
    // Copies at most 4095 characters into a writable buffer and always terminates it, so longer
    // commands are cut short. The window is asked to be hidden, and the info struct is zeroed so a
    // failure leaves null handles.
    WCHAR line[4096];
    crt::wcsncpy(line, command, 4095);
    line[4095] = 0;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    *info = PROCESS_INFORMATION{};
    return CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, flags, nullptr, directory, &startup, info);
}

void CloseProcess(const PROCESS_INFORMATION& info)
{
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
}

}  // namespace

TEST(StartedProcess, IsRecordedAndHasEndedWithCodeZero)
{
    size_t open_before = winplat::test::CountOpenKernelHandles();
    PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(u"explorer.exe /select,\"C:\\out\\a.pdf\"", CREATE_NEW_CONSOLE | BELOW_NORMAL_PRIORITY_CLASS,
                      &info, u"C:\\out"));
    EXPECT_NE(info.dwProcessId, 0u);
    EXPECT_NE(info.dwThreadId, info.dwProcessId);
    // By default a recorded process has already ended, so both handles are signalled at once.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(info.hThread, 0), WAIT_OBJECT_0);
    DWORD code = 12345;
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 0u);

    std::vector<winplat::test::StartedProcess> started = winplat::test::TakeStartedProcesses();
    ASSERT_EQ(started.size(), 1u);
    const winplat::test::StartedProcess& s = started[0];
    EXPECT_EQ(s.command_line, u"explorer.exe /select,\"C:\\out\\a.pdf\"");
    // The application name was passed as null, so it is recorded as empty.
    EXPECT_EQ(s.application, u"");
    EXPECT_EQ(s.current_directory, u"C:\\out");
    EXPECT_EQ(s.creation_flags, static_cast<DWORD>(CREATE_NEW_CONSOLE | BELOW_NORMAL_PRIORITY_CLASS));
    // This is the cb value Start stored, sizeof STARTUPINFOW, which is 104 bytes in a 64-bit
    // build.
    EXPECT_EQ(s.startup_size, 104u);
    EXPECT_EQ(s.startup_flags, static_cast<DWORD>(STARTF_USESHOWWINDOW));
    EXPECT_EQ(s.show_window, SW_HIDE);
    EXPECT_FALSE(s.inherit_handles);
    EXPECT_FALSE(s.has_environment);
    EXPECT_EQ(s.process_id, info.dwProcessId);

    PROCESS_INFORMATION second;
    // A second start must receive a different process id.
    ASSERT_TRUE(Start(u"b.exe", 0, &second));
    EXPECT_NE(second.dwProcessId, info.dwProcessId);
    CloseProcess(info);
    CloseProcess(second);
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), open_before);
}

TEST(StartedProcess, KeepsRunningUntilATestEndsIt)
{
    winplat::test::UseFakeClock(true);
    // true keeps started processes running until EndStartedProcess ends them; the later call with
    // (false, 9) makes them end at once with code 9, and the final call with false restores the
    // default end with code 0.
    winplat::test::SetStartedProcessOutcome(true);
    PROCESS_INFORMATION info;
    ASSERT_TRUE(Start(u"zizudedez.exe -saveasdialog", CREATE_NEW_CONSOLE, &info));
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 5000), static_cast<DWORD>(WAIT_TIMEOUT));

    DWORD id = info.dwProcessId;
    // Another thread ends the process with code 3 while this thread waits on both handles with
    // wait-all. The wait returns WAIT_OBJECT_0 only when both are signalled.
    std::thread ender([id] { winplat::test::EndStartedProcess(id, 3); });
    HANDLE both[2] = {info.hProcess, info.hThread};
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, INFINITE), WAIT_OBJECT_0);
    ender.join();
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 3u);
    // Ending a process that has already ended returns false and leaves its exit code at 3.
    EXPECT_FALSE(winplat::test::EndStartedProcess(id, 4)) << "it has ended already";
    CloseProcess(info);

    winplat::test::SetStartedProcessOutcome(false, 9);
    ASSERT_TRUE(Start(u"c.exe", 0, &info));
    GetExitCodeProcess(info.hProcess, &code);
    EXPECT_EQ(code, 9u);
    CloseProcess(info);
    winplat::test::SetStartedProcessOutcome(false);
    winplat::test::UseFakeClock(false);
}

TEST(StartedProcess, FailuresOpenNoHandles)
{
    size_t open_before = winplat::test::CountOpenKernelHandles();
    // Earlier records are discarded, so the count below covers only this test's starts.
    winplat::test::TakeStartedProcesses();
    struct Case {
        const WCHAR* command;
        DWORD forced;
        DWORD error;
    } cases[] = {
        {u"", 0, ERROR_FILE_NOT_FOUND},
        {u"   ", 0, ERROR_FILE_NOT_FOUND},
        {u"\"\" -x", 0, ERROR_FILE_NOT_FOUND},
        {u"prog.exe", ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED},
    };
    for (const Case& c : cases) {
        // 0 means no forced failure; a nonzero value makes the start fail with that error.
        winplat::test::FailCreateProcess(c.forced);
        PROCESS_INFORMATION info;
        SetLastError(0);
        EXPECT_FALSE(Start(c.command, 0, &info)) << c.error;
        EXPECT_EQ(GetLastError(), c.error);
        EXPECT_EQ(info.hProcess, nullptr);
    }
    winplat::test::FailCreateProcess(0);
    STARTUPINFOW startup{};
    PROCESS_INFORMATION info{};
    SetLastError(0);
    // A null command line with a null application name is refused as an invalid parameter.
    EXPECT_FALSE(CreateProcessW(nullptr, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), open_before);

    std::vector<winplat::test::StartedProcess> failed = winplat::test::TakeStartedProcesses();
    // Five records: the four cases and the null-command call. None of them has a process id, and
    // index 3 is the forced access-denied start.
    ASSERT_EQ(failed.size(), 5u) << "each failed start is recorded too";
    EXPECT_EQ(failed[3].command_line, u"prog.exe");
    for (const winplat::test::StartedProcess& s : failed)
        EXPECT_EQ(s.process_id, 0u);
}

TEST(StartedProcess, ExitCodeNeedsAProcessHandle)
{
    DWORD code = 0;
    // The current-process pseudo-handle works and reports a process still running.
    ASSERT_TRUE(GetExitCodeProcess(GetCurrentProcess(), &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    // A signalled event, null and the current thread's handle are all refused: only process
    // handles carry an exit code.
    for (HANDLE h : {event, static_cast<HANDLE>(nullptr), GetCurrentThread()}) {
        SetLastError(0);
        EXPECT_FALSE(GetExitCodeProcess(h, &code));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
    CloseHandle(event);
}

TEST(ShellExecute, IsRecordedAndAnswersDoneOrTheAskedFailure)
{
    HINSTANCE result = ShellExecuteW(nullptr, u"explore", u"C:\\out", nullptr, nullptr, SW_SHOWNORMAL);
    // Values above 32 mean success.
    EXPECT_GT(reinterpret_cast<INT_PTR>(result), 32);
    winplat::test::FailShellExecute(SE_ERR_NOASSOC);
    SetLastError(0);
    // With the forced failure set, the error code comes back as the result and is also set as the
    // last error.
    result = ShellExecuteW(reinterpret_cast<HWND>(0x40), nullptr, u"test.pdf", u"-p", u"C:\\", SW_SHOW);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(result), SE_ERR_NOASSOC);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(SE_ERR_NOASSOC));
    winplat::test::FailShellExecute(0);

    std::vector<winplat::test::ShellExecution> calls = winplat::test::TakeShellExecutions();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].verb, u"explore");
    EXPECT_EQ(calls[0].file, u"C:\\out");
    EXPECT_EQ(calls[0].parameters, u"");
    EXPECT_EQ(calls[0].show, SW_SHOWNORMAL);
    EXPECT_EQ(calls[1].window, reinterpret_cast<HWND>(0x40));
    // The null verb is recorded as an empty string.
    EXPECT_EQ(calls[1].verb, u"");
    EXPECT_EQ(calls[1].file, u"test.pdf");
    EXPECT_EQ(calls[1].parameters, u"-p");
    EXPECT_EQ(calls[1].directory, u"C:\\");
    // Taking the records empties them, so a second take returns nothing.
    EXPECT_TRUE(winplat::test::TakeShellExecutions().empty());
}
