// What vellumdrv exposes as a shared library: its exports and nothing
// else, the user-mode driver query, and the file it deletes when the
// process lets it go.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "render_plugin/OemUnloadFile.h"
#include "tests/render_plugin/render_fixture.h"
#include "winplat/environment.h"
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/testing.h"

namespace {

using vtest::RenderModule;

// The names `nm -D --defined-only` lists for a shared library.
std::set<std::string> DefinedDynamicSymbols(const std::string& library)
{
    // The set stays empty when the pipe cannot be opened, so the export test then fails on its
    // comparison instead of crashing.
    std::set<std::string> names;
    // The single quotes let the shell take a library path that contains spaces as one argument.
    std::string command = "nm -D --defined-only '" + library + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return names;
    char line[512];
    while (fgets(line, sizeof line, pipe)) {
        std::string text(line);
        // The trailing newline, and any carriage return, is stripped so that the last word
        // compares exactly against the expected names.
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        // Each line of nm's output ends in the symbol name, so the text after the last space is
        // taken: "0000000000001a20 T EnableDriver" yields "EnableDriver". Lines without a space
        // are skipped.
        size_t space = text.rfind(' ');
        if (space == std::string::npos)
            continue;
        std::string name = text.substr(space + 1);
        // The linker's bounds of the fuzzer's coverage sections, in a build
        // made for fuzzing: not the library's own.
        if (name.rfind("__start___sancov", 0) == 0 || name.rfind("__stop___sancov", 0) == 0)
            continue;
        names.insert(name);
    }
    pclose(pipe);
    return names;
}

TEST(PluginExports, TheSharedLibraryExportsItsEntryPointsOnly)
{
    std::set<std::string> names = DefinedDynamicSymbols(VELLUM_BINARY_DIR "/lib/libvellumdrv.so");
    // This compares whole sets, so any extra exported symbol fails as surely as a missing one, and
    // order does not matter.
    EXPECT_EQ(names, (std::set<std::string>{"DisableDriver", "DllCanUnloadNow", "DllGetClassObject", "DllMain",
                                            "DrvQueryDriverInfo", "EnableDriver"}));
}

TEST(PluginExports, DrvQueryDriverInfoReportsAUserModeDriver)
{
    // The fields result, needed, value and lastError are the expected return, the expected
    // contents of the size output, the expected contents of the buffer and the expected last
    // error.
    struct Case {
        const char* name;
        DWORD mode;
        DWORD bufferSize;  // 0: a null buffer
        bool withNeeded;
        BOOL result;
        DWORD needed;
        DWORD value;
        DWORD lastError;
    } const cases[] = {
        {"user mode", DRVQUERY_USERMODE, 4, true, TRUE, 4, 1, 0},
        {"user mode, 8 bytes", DRVQUERY_USERMODE, 8, true, TRUE, 4, 1, 0},
        {"user mode, 3 bytes", DRVQUERY_USERMODE, 3, true, FALSE, 4, 0xCCCCCCCCu, ERROR_INSUFFICIENT_BUFFER},
        {"user mode, no buffer", DRVQUERY_USERMODE, 0, true, FALSE, 4, 0xCCCCCCCCu, ERROR_INSUFFICIENT_BUFFER},
        {"no size out", DRVQUERY_USERMODE, 4, false, FALSE, 0xCCCCCCCCu, 0xCCCCCCCCu, ERROR_INVALID_PARAMETER},
        {"another query", 2, 4, true, FALSE, 0xCCCCCCCCu, 0xCCCCCCCCu, ERROR_INVALID_PARAMETER},
    };
    RenderModule module;
    ASSERT_TRUE(module.IsLoaded());
    auto query = module.Export<PFN_DrvQueryDriverInfo>("DrvQueryDriverInfo");
    ASSERT_NE(query, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both outputs start as 0xCCCCCCCC, so a case that expects that value says the call left
        // the output unwritten. For example, "user mode, 3 bytes" expects needed to be 4 while the
        // buffer stays untouched.
        DWORD buffer = 0xCCCCCCCCu;
        DWORD needed = 0xCCCCCCCCu;
        // Clearing the last error first means an expected 0 proves that the successful calls set
        // no error.
        SetLastError(0);
        EXPECT_EQ(query(c.mode, c.bufferSize ? &buffer : nullptr, c.bufferSize, c.withNeeded ? &needed : nullptr),
                  c.result);
        EXPECT_EQ(needed, c.needed);
        EXPECT_EQ(buffer, c.value);
        EXPECT_EQ(GetLastError(), c.lastError);
    }
}

struct PathCase {
    const char* name;
    DWORD major, minor;
    const WCHAR* variable;  // set before the call
    const WCHAR* value;     // null: the variable is removed
    const WCHAR* path;      // "" when nothing is to be deleted
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

// The Windows version and the variables go back to the platform's own.
class SessionRestored
{
protected:
    // Each parameterized test object is destroyed after its test, even one stopped by a failed
    // ASSERT. So the next case starts from version 10.0 and a WINDIR of C:\Windows.
    ~SessionRestored()
    {
        winplat::test::SetWindowsVersion(10, 0);
        winplat::test::SetUserName(nullptr);
        SetEnvironmentVariableW(u"WINDIR", u"C:\\Windows");
    }
};

class UnloadFilePath : public testing::TestWithParam<PathCase>, SessionRestored
{
};

TEST_P(UnloadFilePath, NamesTheFileInTheUsersDocumentsOrTheSystemFolder)
{
    const PathCase& c = GetParam();
    // The version picks the folder: per the cases, 10.0 and 6.0 give c:\Users\<USERNAME>\My
    // Documents, and 5.1 gives <WINDIR>\System32.
    winplat::test::SetWindowsVersion(c.major, c.minor);
    ASSERT_TRUE(SetEnvironmentVariableW(c.variable, c.value));
    // The buffer starts as "junk" so the failing cases prove that the call empties it rather than
    // leaving the old text.
    WCHAR path[MAX_PATH] = u"junk";
    // The call is expected to return true exactly when a non-empty path is expected.
    EXPECT_EQ(OemGetUnloadFilePath(path), *c.path != 0);
    EXPECT_EQ(std::u16string(path), c.path);
}

const std::u16string kLongName(231, u'n');  // "c:\Users\" + 231 + "\My Documents\ZizudeDEZ" is 263

// The cases show that USERNAME is refused when it holds a backslash, a slash or a colon, or is
// "..". Periods inside a name, as in "a.b.", pass. A 231-character name gives 9 + 231 + 23 = 263
// characters, which exceeds MAX_PATH (260), so the path comes out empty.
INSTANTIATE_TEST_SUITE_P(
    Windows, UnloadFilePath,
    testing::Values(PathCase{"Windows10", 10, 0, u"USERNAME", u"Ada", u"c:\\Users\\Ada\\My Documents\\ZizudeDEZ"},
                    PathCase{"Vista", 6, 0, u"USERNAME", u"Ada", u"c:\\Users\\Ada\\My Documents\\ZizudeDEZ"},
                    PathCase{"XP", 5, 1, u"WINDIR", u"C:\\Windows", u"C:\\Windows\\System32\\ZizudeDEZ"},
                    PathCase{"NoUserName", 10, 0, u"USERNAME", nullptr, u""},
                    PathCase{"EmptyUserName", 10, 0, u"USERNAME", u"", u""},
                    PathCase{"NoWindir", 5, 1, u"WINDIR", nullptr, u""},
                    PathCase{"UserNameIntoAnotherFolder", 10, 0, u"USERNAME", u"..\\Public", u""},
                    PathCase{"UserNameWithASlash", 10, 0, u"USERNAME", u"a/b", u""},
                    PathCase{"UserNameOfADrive", 10, 0, u"USERNAME", u"D:", u""},
                    PathCase{"UserNameOfPeriods", 10, 0, u"USERNAME", u"..", u""},
                    PathCase{"UserNameWithPeriods", 10, 0, u"USERNAME", u"a.b.", u"c:\\Users\\a.b.\\My Documents\\ZizudeDEZ"},
                    PathCase{"PathTooLong", 10, 0, u"USERNAME", kLongName.c_str(), u""}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

bool FileExists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

struct UnloadCase {
    const char* name;
    bool held;                       // another handle holds the file without sharing
    const WCHAR* userName;           // null: no USERNAME variable
    std::vector<DWORD> sleeps;       // the waits of the deletion
    bool remains;
};

void PrintTo(const UnloadCase& c, std::ostream* os) { *os << c.name; }

class UnloadFile : public testing::TestWithParam<UnloadCase>, SessionRestored
{
};

TEST_P(UnloadFile, TheModulesUnloadDeletesTheFileRetryingWhileItIsHeld)
{
    const UnloadCase& c = GetParam();
    // The folder belongs to Grace, so only the cases whose USERNAME is "Grace" point the unload at
    // this file.
    const std::u16string folder = u"C:\\Users\\Grace\\My Documents";
    const std::u16string file = folder + u"\\ZizudeDEZ";
    vtest::MakeFolders(folder);
    // A share mode of 0 stops any other open of the file while this handle lives. CREATE_ALWAYS
    // truncates a file left over from an earlier case.
    HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    if (!c.held)
        CloseHandle(handle);
    // A null userName removes the USERNAME variable.
    ASSERT_TRUE(SetEnvironmentVariableW(u"USERNAME", c.userName));

    RenderModule module;
    ASSERT_TRUE(module.IsLoaded());
    // With the fake clock, waits are recorded rather than slept, so the retries on a held file
    // cost no real time.
    winplat::test::UseFakeClock(true);
    // This first take discards the waits recorded so far, so the take after Free holds only the
    // waits of the unload.
    winplat::test::TakeRecordedSleeps();
    EXPECT_TRUE(module.Free());
    // In the held case six waits are expected, doubling from 8 to 256 (504 in all), and the file
    // then remains. A free file goes without any wait.
    EXPECT_EQ(winplat::test::TakeRecordedSleeps(), c.sleeps);
    winplat::test::UseFakeClock(false);
    // The handle is closed only after the unload, so that every retry found the file held.
    if (c.held)
        CloseHandle(handle);
    EXPECT_EQ(FileExists(file), c.remains);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnloadFile,
    testing::Values(UnloadCase{"Deleted", false, u"Grace", {}, false},
                    UnloadCase{"HeldByAnotherHandle", true, u"Grace", {8, 16, 32, 64, 128, 256}, true},
                    UnloadCase{"AnotherUsers", false, u"Ada", {}, true},
                    UnloadCase{"NoUserName", false, nullptr, {}, true}),
    [](const testing::TestParamInfo<UnloadCase>& info) { return info.param.name; });

}  // namespace
