// The process starters run real host programs: exit codes, waits, missing
// programs, and command lines that reach the program's arguments literally.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/LNullProgress.h"
#include "foundation/LProcessRun.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

// Each byte becomes one UTF-16 unit, so the text must be ASCII, as the build folder path joined at
// the command line below is taken to be.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The starters in their two priority families.
struct Family {
    // Appears only in failure messages, to tell which row of the table failed.
    const char* name;
    // Takes the progress, the command line and the wait in milliseconds; the tests expect code 0
    // when the start succeeded and code 2 when it failed or the wait ran out.
    LResult (*run)(LProgress&, const WCHAR*, DWORD);
    // Returns 0 when the process started and 2 when it did not, and writes the handle, or null on
    // failure, through the second argument; a null second argument means the caller wants no
    // handle.
    int (*async)(const WCHAR*, HANDLE*);
    // Writes the exit code only when the wait ended with the process; in every other case the
    // caller's value is left as it was.
    LResult (*withExitCode)(LProgress&, const WCHAR*, DWORD, DWORD*);
    // The creation flags that every process this family starts must carry, compared with what the
    // platform recorded.
    DWORD flags;
};

// Every test loops over both rows, so each rule is checked once at normal priority and once at
// below-normal priority.
const Family kFamilies[] = {
    {"normal", ProcessRunCommandLineProcess, ProcessRunCommandLineProcessAsyc,
     ProcessRunCommandLineProcessWithExitCode, CREATE_NEW_CONSOLE},
    {"low", ProcessRunCommandLineProcessLowPriority, ProcessRunCommandLineProcessLowPriorityAsyc,
     ProcessRunCommandLineProcessLowPriorityWithExitCode, CREATE_NEW_CONSOLE | BELOW_NORMAL_PRIORITY_CLASS},
};

// The arguments print_arguments wrote, its folder first.
std::vector<std::string> ReadArguments(const std::string& file)
{
    // Binary mode lets the NUL separators and every other byte through unchanged.
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> parts;
    size_t start = 0;
    // Splits at each NUL, and text after the last NUL is dropped: "a\0b\0" gives {"a", "b"}, and
    // an empty file gives an empty vector.
    for (size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1)
        parts.push_back(bytes.substr(start, end - start));
    return parts;
}

}  // namespace

TEST(ProcessRun, ExitCodesWaitsAndFailures)
{
    struct Case {
        const char16_t* command;
        DWORD wait;
        int32_t result;
        // Starts at 77 in every case, so a 77 after the call shows that the starter never wrote
        // it.
        DWORD exitCode;  // kept at 77 unless the wait gave 0
    } cases[] = {
        {u"true", INFINITE, 0, 0},
        {u"false", INFINITE, 0, 1},
        {u"Z:\\bin\\false", 5000, 0, 1},
        {u"sleep 0.3", 0, 2, 77},  // the child still runs at 0 ms
        {u"no-such-program-of-vellum -x", INFINITE, 2, 77},
        {u"C:\\Tools\\missing", INFINITE, 2, 77},
        {u"", INFINITE, 2, 77},
        {u"\"\" true", INFINITE, 2, 77},
    };
    LNullProgress progress;
    for (const Family& family : kFamilies) {
        for (const Case& c : cases) {
            // Seeded with 77 so that a call that leaves the exit code alone is visible.
            DWORD code = 77;
            LResult result = family.withExitCode(progress, c.command, c.wait, &code);
            // The case's index, worked out from its address in the array, goes into the failure
            // message.
            EXPECT_EQ(result.GetCode(), c.result) << family.name << " case " << (&c - cases);
            EXPECT_EQ(code, c.exitCode) << family.name;
        }
        // One record for each attempted start since the last take, so the count equals the number
        // of cases even where the program is missing or the line is empty.
        std::vector<winplat::test::StartedProcess> started = winplat::test::TakeStartedProcesses();
        ASSERT_EQ(started.size(), std::size(cases));
        for (const winplat::test::StartedProcess& s : started) {
            EXPECT_EQ(s.creation_flags, family.flags);
            EXPECT_EQ(s.startup_size, 104u);
            // The child's window is hidden: STARTF_USESHOWWINDOW makes Windows honour the SW_HIDE
            // checked next.
            EXPECT_EQ(s.startup_flags, static_cast<DWORD>(STARTF_USESHOWWINDOW));
            EXPECT_EQ(s.show_window, SW_HIDE);
            EXPECT_FALSE(s.inherit_handles);
            // No environment block is passed, so the child gets the parent's environment.
            EXPECT_FALSE(s.has_environment);
        }
        EXPECT_NE(started[0].process_id, 0u);
        // Index 4 is the missing program in the table above.
        EXPECT_EQ(started[4].process_id, 0u) << "a missing program never ran";
    }
}

TEST(ProcessRun, WaitZeroReturnsAtOnceAndAFiniteWaitTimesOut)
{
    LNullProgress progress;
    for (const Family& family : kFamilies) {
        DWORD before = GetTickCount();
        // With a wait of 0 the call reports done while the child is still sleeping.
        EXPECT_EQ(family.run(progress, u"sleep 0.3", 0).GetCode(), 0) << family.name;
        // 250 ms stays under the child's 300 ms, so a starter that waited for the child would fail
        // here.
        EXPECT_LT(GetTickCount() - before, 250u) << "no wait at 0 ms";
        // A 20 ms wait ends before the 300 ms child does, and the timeout gives code 2.
        EXPECT_EQ(family.run(progress, u"sleep 0.3", 20).GetCode(), 2) << "timed out";
        EXPECT_EQ(family.run(progress, u"true", INFINITE).GetCode(), 0);
        EXPECT_EQ(family.run(progress, u"no-such-program-of-vellum", 0).GetCode(), 2);
    }
    // Discards this test's records, so the next test counts only its own starts.
    winplat::test::TakeStartedProcesses();
}

TEST(ProcessRun, AsyncHandsTheProcessOver)
{
    for (const Family& family : kFamilies) {
        // Seeded with a value that is not null, so the null written at the failed start below is
        // shown to come from the starter.
        HANDLE process = reinterpret_cast<HANDLE>(1);
        ASSERT_EQ(family.async(u"sleep 0.2", &process), 0) << family.name;
        ASSERT_NE(process, nullptr);
        DWORD code = 0;
        ASSERT_TRUE(GetExitCodeProcess(process, &code));
        // Read straight after the start, while the 0.2 s child is still running.
        EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
        EXPECT_EQ(WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
        ASSERT_TRUE(GetExitCodeProcess(process, &code));
        EXPECT_EQ(code, 0u);
        // The handle now belongs to the caller, which must close it.
        EXPECT_TRUE(CloseHandle(process));

        process = reinterpret_cast<HANDLE>(1);
        EXPECT_EQ(family.async(u"no-such-program-of-vellum", &process), 2);
        EXPECT_EQ(process, nullptr);
    }
    winplat::test::TakeStartedProcesses();
}

// A caller that does not want the handle passes no place for it: the
// process still starts and its handle is closed, not written through null
// nor left open.
TEST(ProcessRun, AsyncWithoutAPlaceForTheHandleClosesIt)
{
    for (const Family& family : kFamilies) {
        // Counted before the call; an equal count after it shows that the handle of the process
        // was closed.
        const size_t open = winplat::test::CountOpenKernelHandles();
        EXPECT_EQ(family.async(u"true", nullptr), 0) << family.name;
        EXPECT_EQ(winplat::test::CountOpenKernelHandles(), open) << family.name;
        EXPECT_EQ(family.async(u"no-such-program-of-vellum", nullptr), 2) << family.name;
        std::vector<winplat::test::StartedProcess> started = winplat::test::TakeStartedProcesses();
        // One record for the program that ran and one for the missing program.
        ASSERT_EQ(started.size(), 2u);
        EXPECT_NE(started[0].process_id, 0u) << "the process was started";
    }
}

// A command line reaches the program's arguments as the Windows rules split
// it; no shell ever sees it, so nothing in it is a command or a pipe.
TEST(ProcessRun, ShellCharactersReachTheArgumentsLiterally)
{
    std::string file = std::string(getenv("WINPLAT_ROOT")) + "/arguments";
    // The third argument 1 replaces any value the variable already had.
    setenv("VTEST_ARGUMENTS_FILE", file.c_str(), 1);
    // Quoted, so that a space anywhere in the build folder keeps the program path as one argument.
    std::u16string program = u"\"Z:" + Wide(VELLUM_BINARY_DIR "/bin/print_arguments") + u"\"";
    // Each piece tests one splitting rule: a backslash before a quote gives a literal quote, a
    // pair of quotes gives an empty argument, and the shell characters are plain text.
    std::u16string line = program + u" a;b $(id) `id` x|y \"two words\" say\\\"hi\\\" >out & 'q' \"\" %PATH%";
    DWORD code = 0;
    LNullProgress progress;
    ASSERT_EQ(ProcessRunCommandLineProcessWithExitCode(progress, line.c_str(), 10000, &code).GetCode(), 0);
    std::vector<std::string> expected = {"a;b", "$(id)", "`id`", "x|y", "two words", "say\"hi\"", ">out", "&",
                                         "'q'", "", "%PATH%"};
    std::vector<std::string> got = ReadArguments(file);
    ASSERT_FALSE(got.empty());
    // The first entry is the program's folder, so it is left out of the comparison.
    EXPECT_EQ(std::vector<std::string>(got.begin() + 1, got.end()), expected);
    // The exit code the test expects equals the number of arguments, which is 11 here.
    EXPECT_EQ(code, expected.size());
    // A shell would have created "out" in the current folder because of the ">out" in the line.
    std::ifstream out("out");
    EXPECT_FALSE(out.good()) << "nothing was redirected";
    winplat::test::TakeStartedProcesses();
}

// The starters copy the line into 4096 characters: a longer one is refused
// before anything starts, never run cut.
TEST(ProcessRun, CommandLineOver4095CharactersFailsAndRunsNothing)
{
    LNullProgress progress;
    for (const Family& family : kFamilies) {
        // 4 + 4091 = 4095 characters, which together with the terminator fill the 4096.
        std::u16string fits = u"true" + std::u16string(4091, u' ');
        ASSERT_EQ(fits.size(), 4095u);
        EXPECT_EQ(family.run(progress, fits.c_str(), INFINITE).GetCode(), 0) << family.name;
        // 4096 characters leave no room for the terminator.
        std::u16string over = u"true" + std::u16string(4091, u' ') + u"x";
        EXPECT_EQ(family.run(progress, over.c_str(), INFINITE).GetCode(), 2);
        DWORD code = 77;
        EXPECT_EQ(family.withExitCode(progress, over.c_str(), INFINITE, &code).GetCode(), 2);
        EXPECT_EQ(code, 77u);
        HANDLE process = reinterpret_cast<HANDLE>(1);
        EXPECT_EQ(family.async(over.c_str(), &process), 2);
        EXPECT_EQ(process, nullptr);
        // Four calls were made, but only the one with the line that fits reached the recorded
        // process creation.
        EXPECT_EQ(winplat::test::TakeStartedProcesses().size(), 1u) << "only the line that fits started";
    }
}

// Windows' own programs are recorded, not run, as before.
TEST(ProcessRun, WindowsProgramsAreRecordedNotRun)
{
    LNullProgress progress;
    DWORD code = 77;
    // The call reports done and exit code 0 even though no program ran.
    EXPECT_EQ(ProcessRunCommandLineProcessWithExitCode(progress, u"explorer.exe C:\\out", INFINITE, &code).GetCode(),
              0);
    EXPECT_EQ(code, 0u);
    std::vector<winplat::test::StartedProcess> started = winplat::test::TakeStartedProcesses();
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].command_line, u"explorer.exe C:\\out");
}
