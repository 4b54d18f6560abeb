// Processes sharing one registry: values handed over both ways, a reader
// that never sees half a value, several writers losing nothing; and a module
// still loaded when its process ends hears of it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "registry_support.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "winplat/registry_status.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

const WCHAR kSettings[] = u"Software\\Wendrak Software\\ZizudeDEZ\\Settings";
// The same key path as kSettings, in the form the winreg tool takes, wrapped in single quotes for
// the command line because the path holds spaces and backslashes.
const char kSettingsArg[] = "'HKCU\\Software\\Wendrak Software\\ZizudeDEZ\\Settings'";
const WCHAR kWriters[] = u"Software\\Wendrak Software\\ZizudeDEZ\\Writers";
// Each overwrite replaces 64 KiB at once, so a reader that caught a write half done would see two
// fillers mixed in one value.
constexpr DWORD kBigSize = 65536;
constexpr int kOverwrites = 150;
constexpr int kValuesPerWriter = 40;

// Runs the disabled ChildProcess test in a new process, which acts on mode and id; the result is
// the child's pid, and callers treat anything not above 0 as a failure.
pid_t StartChild(const std::string& mode, int id)
{
    return vtest::StartChildTest("ChildProcess.DISABLED_Run", mode, id);
}

int WaitChild(pid_t pid) { return vtest::WaitForChild(pid); }

// Distinct for each writer and index while the index stays below 1000, which kValuesPerWriter
// ensures; writer 3's value 12 is 3012.
DWORD WriterValue(int id, int i) { return static_cast<DWORD>(id * 1000 + i); }

void WriteValues(int id)
{
    for (int i = 0; i < kValuesPerWriter; ++i) {
        // The key is created or opened afresh for every value, so opening the key also happens
        // while the other writers are busy.
        HKEY key = rtest::CreateKey(HKEY_CURRENT_USER, kWriters, KEY_SET_VALUE);
        DWORD value = WriterValue(id, i);
        // Names run w<id>-<i>, so writer 2's eighth value is w2-7;
        // EveryWriteOfSeveralProcessesLands rebuilds the same names to check them.
        std::u16string name = u"w" + rtest::Ascii16(std::to_string(id) + "-" + std::to_string(i));
        ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4), ERROR_SUCCESS);
        RegCloseKey(key);
    }
}

// The child's side; run only by StartChild.
TEST(ChildProcess, DISABLED_Run)
{
    std::string mode;
    int id = 0;
    // Gets the mode and id StartChild passed; a mode matching none of the branches below does
    // nothing and the child passes.
    ASSERT_TRUE(vtest::ShareParentRoot(&mode, &id));
    if (mode == "overwrite") {
        HKEY key = rtest::CreateKey(HKEY_CURRENT_USER, kSettings, KEY_SET_VALUE);
        // Pass i fills all 65536 bytes with the byte i, so every complete value is one byte
        // repeated; pass 3 gives 65536 threes.
        for (int i = 0; i < kOverwrites; ++i)
            ASSERT_EQ(rtest::SetBytes(key, u"Big", REG_BINARY, std::vector<BYTE>(kBigSize, static_cast<BYTE>(i))),
                      ERROR_SUCCESS);
        RegCloseKey(key);
    } else if (mode == "values") {
        WriteValues(id);
    } else if (mode == "load-probe") {
        ASSERT_NE(LoadLibraryW(u"winplat_probe.dll"), nullptr);  // and never freed
    }
}

TEST(RegistryProcesses, HandValuesOverBothWays)
{
    HKEY key = rtest::CreateKey(HKEY_CURRENT_USER, kSettings);
    ASSERT_EQ(rtest::SetBytes(key, u"FileName", REG_SZ, rtest::TextBytes(u"C:\\Users\\ann\\Doc.pdf", true)),
              ERROR_SUCCESS);
    int status = 0;
    // The tool runs as another process and asks with a lowercase name; lookup ignores case and the
    // output shows the spelling stored here.
    std::string out = rtest::RunCommand(rtest::WinregTool() + " query " + kSettingsArg + " /v filename", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("    FileName    REG_SZ    C:\\Users\\ann\\Doc.pdf\n"), std::string::npos) << out;

    // Now the other way round: the tool writes, and the handle opened before that write must see
    // the new value, 42 as four little-endian bytes.
    rtest::RunCommand(rtest::WinregTool() + " add " + kSettingsArg + " /v JobID /t REG_DWORD /d 42 /f", &status);
    EXPECT_EQ(status, 0);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_EQ(rtest::ReadBytes(key, u"JobID", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(bytes, (std::vector<BYTE>{42, 0, 0, 0}));
    RegCloseKey(key);
}

// A program that reports what code it loaded handed over (the print host
// and its plug-ins) reads its own process's write: another process writing
// the same value since does not change it, a delete here forgets it.
TEST(RegistryProcesses, AValueThisProcessWroteReadsAsWrittenWhateverAnotherWroteSince)
{
    HKEY key = rtest::CreateKey(HKEY_CURRENT_USER, kSettings, KEY_ALL_ACCESS);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    // Before any write by this process the per-process query finds nothing.
    EXPECT_EQ(winplat::QueryValueThisProcessWrote(key, u"ActualFileName", &type, &bytes), ERROR_FILE_NOT_FOUND);
    const std::vector<BYTE> mine = rtest::TextBytes(u"C:\\mine.pdf", true);
    ASSERT_EQ(rtest::SetBytes(key, u"ActualFileName", REG_SZ, mine), ERROR_SUCCESS);
    int status = -1;
    // Another process overwrites the value under a different spelling of its name.
    rtest::RunCommand(rtest::WinregTool() + " add " + kSettingsArg + " /v actualfilename /d 'C:\\theirs.pdf' /f",
                      &status);
    ASSERT_EQ(status, 0);
    std::vector<BYTE> shared;
    rtest::ReadBytes(key, u"ActualFileName", &type, &shared);
    EXPECT_EQ(shared, rtest::TextBytes(u"C:\\theirs.pdf", true)) << "the other process wrote the value";
    // The per-process record still holds this process's bytes and is found under an uppercase name
    // too.
    ASSERT_EQ(winplat::QueryValueThisProcessWrote(key, u"ACTUALFILENAME", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, mine);
    ASSERT_EQ(RegDeleteValueW(key, u"ActualFileName"), ERROR_SUCCESS);
    EXPECT_EQ(winplat::QueryValueThisProcessWrote(key, u"ActualFileName", &type, &bytes), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    HKEY readOnly = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kSettings, 0, KEY_SET_VALUE, &readOnly), ERROR_SUCCESS);
    // A handle with only KEY_SET_VALUE lacks the right to query, and this query is refused like
    // any read.
    EXPECT_EQ(winplat::QueryValueThisProcessWrote(readOnly, u"ActualFileName", &type, &bytes), ERROR_ACCESS_DENIED);
    RegCloseKey(readOnly);
}

TEST(RegistryProcesses, AReaderNeverSeesAValueHalfWritten)
{
    pid_t writer = StartChild("overwrite", 0);
    ASSERT_GT(writer, 0);
    HKEY key = rtest::CreateKey(HKEY_CURRENT_USER, kSettings, KEY_QUERY_VALUE);
    int reads = 0;
    int status = -1;
    for (;;) {
        // Checked before the read and without blocking, so reads go on while the writer runs and
        // the last read happens after the writer has ended and been reaped.
        bool done = waitpid(writer, &status, WNOHANG) == writer;
        DWORD type = 0;
        std::vector<BYTE> bytes;
        LSTATUS read = rtest::ReadBytes(key, u"Big", &type, &bytes);
        if (read == ERROR_SUCCESS) {
            ++reads;
            ASSERT_EQ(bytes.size(), kBigSize);
            // A complete value is one byte repeated; a read mixing two passes, say threes and
            // fours, fails here.
            ASSERT_EQ(std::vector<BYTE>(kBigSize, bytes[0]), bytes) << "a torn value";
        } else {
            // The value may not exist yet if the child has not made its first write.
            ASSERT_EQ(read, ERROR_FILE_NOT_FOUND);
        }
        if (done)
            break;
    }
    RegCloseKey(key);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // At least one read must have found the value; the final read, made after the writer ended,
    // finds it once the child's writes have succeeded.
    EXPECT_GT(reads, 0);
}

TEST(RegistryProcesses, EveryWriteOfSeveralProcessesLands)
{
    constexpr int kWriterCount = 4;
    pid_t writers[kWriterCount];
    for (int id = 1; id <= kWriterCount; ++id) {
        writers[id - 1] = StartChild("values", id);
        ASSERT_GT(writers[id - 1], 0);
    }
    // This process writes its own 40 values as writer 0 while the four children write theirs.
    WriteValues(0);  // this process writes at the same time
    for (pid_t pid : writers)
        EXPECT_EQ(WaitChild(pid), 0);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kWriters, 0, KEY_READ, &key), ERROR_SUCCESS);
    DWORD count = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    // Five writers of 40 values each make 200 values, none lost and none doubled.
    EXPECT_EQ(count, static_cast<DWORD>((kWriterCount + 1) * kValuesPerWriter));
    for (int id = 0; id <= kWriterCount; ++id) {
        for (int i = 0; i < kValuesPerWriter; ++i) {
            std::u16string name = u"w" + rtest::Ascii16(std::to_string(id) + "-" + std::to_string(i));
            DWORD value = 0, size = 4;
            ASSERT_EQ(RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                      ERROR_SUCCESS);
            EXPECT_EQ(value, WriterValue(id, i));
        }
    }
    RegCloseKey(key);
}

TEST(ModulesAtProcessEnd, HearOfItWithANonNullReservedArgument)
{
    vtest::TempDir dir;
    std::string log = dir.Join("probe.log");
    // Set before the child starts, so the child inherits the log path from this process.
    setenv("WINPLAT_PROBE_LOG", log.c_str(), 1);
    EXPECT_EQ(WaitChild(StartChild("load-probe", 0)), 0);
    unsetenv("WINPLAT_PROBE_LOG");
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    // Exactly one attach line and one detach line, in that order; the detach comes from the
    // child's end, as the module is still loaded then.
    EXPECT_EQ(text.str(), "attach 0\ndetach 1\n");
}

}  // namespace
