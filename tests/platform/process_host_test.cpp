// Host programs started by CreateProcessW: real processes whose handles
// wait like any other, in the folder asked for, holding none of the
// platform's descriptors.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>

#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

// Widens each char by value, which is correct only for ASCII text such as these paths.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Copies the command into a writable string because CreateProcessW may modify its command line.
// The info struct is zeroed first, so a failed start leaves null handles. Returns the last error
// on failure and ERROR_SUCCESS otherwise.
DWORD Start(const std::u16string& command, PROCESS_INFORMATION* info, const WCHAR* folder = nullptr)
{
    std::u16string line = command;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    *info = PROCESS_INFORMATION{};
    // Cleared so that a failure reports this call's own error code.
    SetLastError(0);
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, folder, &startup,
                        info))
        return GetLastError();
    return ERROR_SUCCESS;
}

void Close(const PROCESS_INFORMATION& info)
{
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
}

}  // namespace

TEST(HostProcess, WaitsWithOtherObjectsAndGivesItsExitCode)
{
    // Recorded so the test can show at the end that both processes' handles were closed.
    size_t open_before = winplat::test::CountOpenKernelHandles();
    PROCESS_INFORMATION info;
    ASSERT_EQ(Start(u"sleep 0.2", &info), ERROR_SUCCESS);
    EXPECT_NE(info.dwProcessId, 0u);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    // A zero timeout only polls; the sleeping child has not ended yet.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE handles[2] = {never, info.hProcess};
    // The manual-reset event is never set, so with wait-any only the process can wake the wait,
    // and it does so at index 1.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 10000), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForSingleObject(info.hThread, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 0u);
    Close(info);
    CloseHandle(never);

    // The shell kills itself with signal 9.
    ASSERT_EQ(Start(u"Z:/bin/sh -c \"kill -9 $$\"", &info), ERROR_SUCCESS);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    ASSERT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    // A death by signal is reported as 128 plus the signal number, so 137 here.
    EXPECT_EQ(code, 128u + 9u) << "ended by a signal";
    Close(info);
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), open_before);
    // Discards the record of processes started in this test.
    winplat::test::TakeStartedProcesses();
}

TEST(HostProcess, RefusesWhatCannotRun)
{
    std::string root = getenv("WINPLAT_ROOT");
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Tools", nullptr));
    std::ofstream(root + "/drive_c/plain.txt") << "not a program";
    struct Case {
        const char16_t* command;
        const WCHAR* folder;
        DWORD error;
    } cases[] = {
        {u"no-such-program-of-vellum", nullptr, ERROR_FILE_NOT_FOUND},
        {u"C:\\Tools\\missing", nullptr, ERROR_FILE_NOT_FOUND},
        {u"C:\\Tools", nullptr, ERROR_FILE_NOT_FOUND},
        {u"C:\\plain.txt", nullptr, ERROR_ACCESS_DENIED},
        {u"true", u"C:\\NoSuchFolder", ERROR_DIRECTORY},
        {u"true", u"C:\\plain.txt", ERROR_DIRECTORY},
    };
    size_t open_before = winplat::test::CountOpenKernelHandles();
    for (const Case& c : cases) {
        PROCESS_INFORMATION info;
        // The case's index, taken by pointer difference, identifies a failing row.
        EXPECT_EQ(Start(c.command, &info, c.folder), c.error) << (&c - cases);
        // Zeroing in Start plus a failed CreateProcessW must leave no process handle.
        EXPECT_EQ(info.hProcess, nullptr);
    }
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), open_before);
    winplat::test::TakeStartedProcesses();
}

TEST(HostProcess, RunsInTheFolderAskedFor)
{
    std::string root = getenv("WINPLAT_ROOT");
    std::string file = root + "/arguments";
    // The helper program writes its working folder and arguments, each followed by a NUL, into the
    // file named by this variable.
    setenv("VTEST_ARGUMENTS_FILE", file.c_str(), 1);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Work", nullptr));
    PROCESS_INFORMATION info;
    // The folder is given as c:\work although it was created as C:\Work, so the path must resolve
    // regardless of case.
    ASSERT_EQ(Start(u"Z:" + Wide(VELLUM_BINARY_DIR "/bin/print_arguments") + u" one", &info, u"c:\\work"), ERROR_SUCCESS);
    ASSERT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    Close(info);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    char real[4096];
    // realpath resolves links so the text matches the folder the child actually saw.
    ASSERT_NE(realpath((root + "/drive_c/Work").c_str(), real), nullptr);
    EXPECT_EQ(bytes, std::string(real) + '\0' + "one" + '\0');
    winplat::test::TakeStartedProcesses();
}

// A child that kept a descriptor of an open file would keep its share lock:
// the file could not be opened alone again while the child runs.
TEST(HostProcess, ChildrenKeepNoShareLock)
{
    // Share mode 0 opens the file exclusively.
    HANDLE file = CreateFileW(u"C:\\locked.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    PROCESS_INFORMATION info;
    // The child starts while the exclusive handle is still open.
    ASSERT_EQ(Start(u"sleep 1", &info), ERROR_SUCCESS);
    ASSERT_TRUE(CloseHandle(file));
    // This exclusive reopen succeeds only if the child holds no copy of the first handle's
    // descriptor.
    file = CreateFileW(u"C:\\locked.bin", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << GetLastError();
    // Confirms the reopen happened while the child was still alive, which is what gives the check
    // its meaning.
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the child still runs";
    CloseHandle(file);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 10000), WAIT_OBJECT_0);
    Close(info);
    winplat::test::TakeStartedProcesses();
}
