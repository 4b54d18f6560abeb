// The process's command line and how it splits into arguments.
#include <gtest/gtest.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "command_line.h"
#include "text_utf.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

using Args = std::vector<std::u16string>;

Args ShellSplit(const WCHAR* line)
{
    // CommandLineToArgvW writes the entry count into count and returns one block that LocalFree
    // releases.
    int count = -1;
    LPWSTR* argv = CommandLineToArgvW(line, &count);
    Args args;
    // A null result gives an empty list, which can never equal an expected argument list.
    if (!argv)
        return args;
    for (int i = 0; i < count; ++i)
        args.emplace_back(argv[i]);
    // The array must carry a null entry after its count entries.
    EXPECT_EQ(argv[count], nullptr);
    // LocalFree returns null on success.
    EXPECT_EQ(LocalFree(argv), nullptr);
    return args;
}

// Reads __argc and __wargv, which must reflect whatever command line is current.
Args RuntimeArgs()
{
    Args args;
    for (int i = 0; i < __argc; ++i)
        args.emplace_back(__wargv[i]);
    EXPECT_EQ(__wargv[__argc], nullptr);
    return args;
}

}  // namespace

TEST(CommandLine, SplitsByTheShellAndRuntimeRules)
{
    struct Case {
        const WCHAR* line;
        Args shell;
        // An empty runtime list means the runtime's rules give the same split as the shell's.
        Args runtime;  // empty: as shell
    } cases[] = {
        {u"prog a b", {u"prog", u"a", u"b"}, {}},
        {u"\"C:\\Program Files\\x.exe\" \"hello there.txt\"", {u"C:\\Program Files\\x.exe", u"hello there.txt"}, {}},
        {u"prog \"hello\\\"there\"", {u"prog", u"hello\"there"}, {}},
        {u"prog \"hello\\\\\"", {u"prog", u"hello\\"}, {}},
        {u"prog a\\\\b d\"e f\"g h", {u"prog", u"a\\\\b", u"de fg", u"h"}, {}},
        {u"prog a\\\\\\\"b c d", {u"prog", u"a\\\"b", u"c", u"d"}, {}},
        {u"prog a\\\\\\\\\"b c\" d e", {u"prog", u"a\\\\b c", u"d", u"e"}, {}},
        {u"prog \"\" x", {u"prog", u"", u"x"}, {}},
        {u"prog \t a\t\t b  ", {u"prog", u"a", u"b"}, {}},
        {u"\"C:\\dir\\\" x", {u"C:\\dir\\", u"x"}, {}},
        // Two marks in a quoted part: the shell ends the part, the runtime goes on.
        {u"prog a\"b\"\" c d", {u"prog", u"ab\"", u"c", u"d"}, {u"prog", u"ab\" c d"}},
        // A quoted program name: the shell ends it at the mark.
        {u"\"a b\"c d", {u"a b", u"c", u"d"}, {u"a bc", u"d"}},
    };
    for (const Case& c : cases) {
        // The UTF-8 copy is used only to label failures.
        std::string line = winplat::ToUtf8(c.line);
        EXPECT_EQ(ShellSplit(c.line), c.shell) << line;
        // SetCommandLine replaces the process command line; GetCommandLineW must return it
        // verbatim and __wargv must be rebuilt from it.
        winplat::test::SetCommandLine(c.line);
        EXPECT_EQ(std::u16string(GetCommandLineW()), c.line);
        EXPECT_EQ(RuntimeArgs(), c.runtime.empty() ? c.shell : c.runtime) << line;
    }
}

TEST(CommandLine, EmptyLineGivesTheProgramPath)
{
    // Empty and null lines both give a single argument, the program path.
    for (const WCHAR* line : {u"", static_cast<const WCHAR*>(nullptr)}) {
        Args args = ShellSplit(line);
        ASSERT_EQ(args.size(), 1u);
        // rfind equal to size - 14 means the path ends with the 14 units of "\test_platform".
        EXPECT_EQ(args[0].rfind(u"\\test_platform"), args[0].size() - 14) << winplat::ToUtf8(args[0]);
    }
    SetLastError(0);
    // A null count pointer makes the call fail with ERROR_INVALID_PARAMETER.
    EXPECT_EQ(CommandLineToArgvW(u"a b", nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CommandLine, JoinedArgumentsSplitBackUnchanged)
{
    // The list covers empty arguments, embedded quotes, trailing backslashes, backslashes before a
    // quote, a tab, and doubled quotes.
    Args tricky = {u"C:\\Program Files\\prog.exe", u"plain", u"", u"two words", u"quote\"inside",
                   u"trailing\\", u"spaced trailing\\", u"\\\\\"", u"tab\there", u"a\"\"b"};
    // The joined line must survive both splitting rules, so JoinCommandLine has to quote and
    // escape for both.
    std::u16string line = winplat::JoinCommandLine(tricky);
    EXPECT_EQ(ShellSplit(line.c_str()), tricky) << winplat::ToUtf8(line);
    winplat::test::SetCommandLine(line.c_str());
    // Called after SetCommandLine so that __wargv is built from the joined line.
    EXPECT_EQ(RuntimeArgs(), tricky) << winplat::ToUtf8(line);
}

TEST(CommandLine, DefaultsToTheHostArguments)
{
    Args host;
    // Each argument in /proc/self/cmdline ends with a NUL. The last one does too, so the loop
    // pushes every argument.
    FILE* file = fopen("/proc/self/cmdline", "rb");
    ASSERT_NE(file, nullptr);
    std::string arg;
    for (int c; (c = fgetc(file)) != EOF;) {
        if (c) {
            arg += static_cast<char>(c);
        } else {
            host.push_back(winplat::FromUtf8(arg));
            arg.clear();
        }
    }
    fclose(file);

    Args args = RuntimeArgs();
    ASSERT_EQ(args.size(), host.size());
    // The program name becomes a Windows path on drive Z:, so only the arguments after it are
    // compared text for text.
    EXPECT_EQ(args[0].substr(0, 3), u"Z:\\") << "the program as a Windows path";
    for (size_t i = 1; i < host.size(); ++i)
        EXPECT_EQ(args[i], host[i]);
    // The default command line must split back to the same arguments under the shell rules.
    EXPECT_EQ(ShellSplit(GetCommandLineW()), args);
}

TEST(CommandLine, TextsHandedOutStayValidWhenATestReplacesThem)
{
    winplat::test::SetCommandLine(u"prog -first");
    // Pointers taken before the second SetCommandLine must still read the old texts afterwards.
    LPWSTR before = GetCommandLineW();
    WCHAR** argv_before = __wargv;
    winplat::test::SetCommandLine(u"prog -second value");
    EXPECT_EQ(std::u16string(before), u"prog -first");
    EXPECT_EQ(std::u16string(argv_before[1]), u"-first");
    // The new line "prog -second value" splits into three arguments.
    EXPECT_EQ(__argc, 3);
    EXPECT_EQ(std::u16string(__wargv[2]), u"value");
}
