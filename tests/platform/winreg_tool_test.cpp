// The winreg tool: each command, its exit status and refusals, the export
// format, its --root option, and the zlib registration script built on it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "registry_support.h"
#include "tests/support/temp_dir.h"
#include "winplat/winplat.h"

namespace {

// The key in winreg's command-line form, single-quoted so the shell passes the space and
// backslashes as one argument; kToolKey is the same key below HKCU for the API.
const char kKeyArg[] = "'HKCU\\Software\\Wendrak Software\\Tool'";
const WCHAR kToolKey[] = u"Software\\Wendrak Software\\Tool";

// Runs the tool through the shell with standard input from /dev/null, so it has no terminal to ask
// for confirmation, and with standard error merged into the captured text; returns the exit
// status.
int Winreg(const std::string& arguments, std::string* output = nullptr)
{
    int status = 0;
    std::string out = rtest::RunCommand(rtest::WinregTool() + " " + arguments + " </dev/null 2>&1", &status);
    if (output)
        *output = out;
    return status;
}

// Reads a value of the tool's key through the API; if the key cannot be opened, the result is
// empty and *type keeps the caller's value.
std::vector<BYTE> ReadValue(const WCHAR* name, DWORD* type)
{
    std::vector<BYTE> bytes;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kToolKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
        rtest::ReadBytes(key, name, type, &bytes);
        RegCloseKey(key);
    }
    return bytes;
}

// Each case adds one value, checks the stored type and bytes, then queries it and looks for the
// line as shown; for example, REG_QWORD 4294967296 is 2^32, stored little-endian as 00 00 00 00 01
// 00 00 00 and shown as 0x100000000.
TEST(WinregTool, AddStoresEachTypeAsRegExeDoes)
{
    struct AddCase {
        const char* arguments;
        const WCHAR* name;
        DWORD type;
        std::vector<BYTE> bytes;
        const char* shown;
    } cases[] = {
        {"/v Text /d 'a b'", u"Text", REG_SZ, rtest::TextBytes(u"a b", true), "Text    REG_SZ    a b"},
        {"/v Exp /t REG_EXPAND_SZ /d %TEMP%", u"Exp", REG_EXPAND_SZ, rtest::TextBytes(u"%TEMP%", true),
         "Exp    REG_EXPAND_SZ    %TEMP%"},
        {"/v Multi /t REG_MULTI_SZ /d 'a\\0bc'", u"Multi", REG_MULTI_SZ,
         rtest::TextBytes(std::u16string(u"a\0bc\0", 5), true), "Multi    REG_MULTI_SZ    a\\0bc"},
        {"/v Dw /t REG_DWORD /d 0x1F", u"Dw", REG_DWORD, {0x1F, 0, 0, 0}, "Dw    REG_DWORD    0x1f"},
        {"/v Q /t REG_QWORD /d 4294967296", u"Q", REG_QWORD, {0, 0, 0, 0, 1, 0, 0, 0}, "Q    REG_QWORD    0x100000000"},
        {"/v Bin /t REG_BINARY /d 00ff10", u"Bin", REG_BINARY, {0x00, 0xFF, 0x10}, "Bin    REG_BINARY    00FF10"},
        {"/ve /d default", u"", REG_SZ, rtest::TextBytes(u"default", true), "(Default)    REG_SZ    default"},
    };
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.arguments);
        ASSERT_EQ(Winreg(std::string("add ") + kKeyArg + " " + c.arguments), 0);
        DWORD type = 0;
        EXPECT_EQ(ReadValue(c.name, &type), c.bytes);
        EXPECT_EQ(type, c.type);
        std::string out;
        // An empty name stands for the default value, which is queried with /ve instead of /v.
        std::string which = *c.name ? " /v " + rtest::Utf8Of(c.name) : " /ve";
        EXPECT_EQ(Winreg(std::string("query ") + kKeyArg + which, &out), 0);
        // Requiring the four leading spaces and the newline keeps the match from landing inside a
        // longer line.
        EXPECT_NE(out.find(std::string("    ") + c.shown + "\n"), std::string::npos) << out;
    }
}

TEST(WinregTool, RefusesBadInputAndUnconfirmedChanges)
{
    // Keep is written first so the test can show afterwards that no refusal changed it.
    ASSERT_EQ(Winreg(std::string("add ") + kKeyArg + " /v Keep /d old"), 0);
    struct Refusal {
        std::string arguments;
        int status;
    } refusals[] = {
        {std::string("add ") + kKeyArg + " /v Keep /d new", 1},  // exists; no /f and no terminal
        {std::string("delete ") + kKeyArg, 1},                   // no /f and no terminal
        {std::string("query ") + kKeyArg + " /v Missing", 1},
        {"query 'HKCU\\Software\\Missing'", 1},
        {std::string("add ") + kKeyArg + " /v D /t REG_DWORD /d 4294967296", 2},
        {std::string("add ") + kKeyArg + " /v B /t REG_BINARY /d 0g", 2},
        {std::string("add ") + kKeyArg + " /v T /t REG_WHATEVER /d 1", 2},
        {"query 'HKXX\\Software'", 2},
        {"frobnicate 'HKCU\\Software'", 2},
        {"delete HKCU /f", 2},
        {"", 2},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.arguments);
        std::string out;
        EXPECT_EQ(Winreg(r.arguments, &out), r.status);
        // Every refusal must explain itself in the merged output.
        EXPECT_FALSE(out.empty());
    }
    DWORD type = 0;
    EXPECT_EQ(ReadValue(u"Keep", &type), rtest::TextBytes(u"old", true));
    ASSERT_EQ(Winreg(std::string("add ") + kKeyArg + " /v Keep /d new /f"), 0);
    EXPECT_EQ(ReadValue(u"Keep", &type), rtest::TextBytes(u"new", true));
    // Deleting "keep" removes "Keep", so value names match without regard to case.
    ASSERT_EQ(Winreg(std::string("delete ") + kKeyArg + " /v keep /f"), 0);
    EXPECT_TRUE(ReadValue(u"Keep", &type).empty());
    // A subkey is made so that deleting the key with /f shows its subkeys go with it, after which
    // opening the key fails.
    ASSERT_EQ(Winreg("add 'HKCU\\Software\\Wendrak Software\\Tool\\Sub' /v x /d y"), 0);
    ASSERT_EQ(Winreg(std::string("delete ") + kKeyArg + " /f"), 0);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kToolKey, 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

TEST(WinregTool, HelpShowsTheUsageOnTheStandardOutput)
{
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        int status = -1;
        std::string out = rtest::RunCommand(rtest::WinregTool() + " " + option + " </dev/null 2>/dev/null", &status);
        EXPECT_EQ(status, 0);
        // Only standard output is captured here, so the usage must go there; emptiness is asserted
        // before out.back() is read.
        EXPECT_EQ(out.compare(0, 14, "usage: winreg "), 0) << out;
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), '\n');
    }
}

// Values are set through the API and then exported. The expected text shows REG_SZ quotes and
// backslashes escaped, REG_SZ without a terminator exported as raw hex(1) bytes, a DWORD as eight
// hex digits, the default value as @, and each key block followed by a blank line, with the subkey
// after its parent.
TEST(WinregTool, ExportsARegistryEditorText)
{
    HKEY key = rtest::CreateKey(HKEY_CURRENT_USER, kToolKey);
    ASSERT_EQ(rtest::SetBytes(key, u"Path", REG_SZ, rtest::TextBytes(u"C:\\a \"b\"", true)), ERROR_SUCCESS);
    ASSERT_EQ(rtest::SetBytes(key, u"Raw", REG_SZ, rtest::TextBytes(u"ab", false)), ERROR_SUCCESS);
    ASSERT_EQ(rtest::SetBytes(key, u"PaperSize", REG_DWORD, {5, 0, 0, 0}), ERROR_SUCCESS);
    ASSERT_EQ(rtest::SetBytes(key, u"", REG_BINARY, {1, 0xAB}), ERROR_SUCCESS);
    RegCloseKey(rtest::CreateKey(key, u"Sub"));
    RegCloseKey(key);
    vtest::TempDir dir;
    std::string file = dir.Join("tool.reg");
    ASSERT_EQ(Winreg(std::string("export ") + kKeyArg + " " + file), 0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(),
              "Windows Registry Editor Version 5.00\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Wendrak Software\\Tool]\n"
              "\"Path\"=\"C:\\\\a \\\"b\\\"\"\n"
              "\"Raw\"=hex(1):61,00,62,00\n"
              "\"PaperSize\"=dword:00000005\n"
              "@=hex:01,ab\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Wendrak Software\\Tool\\Sub]\n"
              "\n");
    // A second export to the same file fails with status 1, while /y overwrites it.
    EXPECT_EQ(Winreg(std::string("export ") + kKeyArg + " " + file), 1);  // exists; no /y
    EXPECT_EQ(Winreg(std::string("export ") + kKeyArg + " " + file + " /y"), 0);
}

TEST(WinregTool, RootOptionChoosesTheRegistry)
{
    vtest::TempDir other;
    // The value is written under another root, so the test's own registry must not see it.
    ASSERT_EQ(Winreg("--root " + other.Path() + " add " + kKeyArg + " /v Where /d other"), 0);
    DWORD type = 0;
    EXPECT_TRUE(ReadValue(u"Where", &type).empty());
    std::string own = getenv("WINPLAT_ROOT");
    // WINPLAT_ROOT is pointed at the other root only while ReadValue runs, and is restored before
    // the check.
    setenv("WINPLAT_ROOT", other.Path().c_str(), 1);
    std::vector<BYTE> seen = ReadValue(u"Where", &type);
    setenv("WINPLAT_ROOT", own.c_str(), 1);
    EXPECT_EQ(seen, rtest::TextBytes(u"other", true));
}

TEST(WinregTool, ReadOnlyMachineHiveFromTheEnvironment)
{
    int status = 0;
    // The variable is set for this one command; the write to HKLM is refused with status 1, while
    // the same command without it succeeds.
    std::string out = rtest::RunCommand("WINPLAT_HKLM_READONLY=1 " + rtest::WinregTool() +
                                            " add 'HKLM\\Software\\Wendrak Software' /v x /d y 2>&1",
                                        &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("Access is denied"), std::string::npos) << out;
    EXPECT_EQ(Winreg("add 'HKLM\\Software\\Wendrak Software' /v x /d y"), 0);
}

TEST(RegisterZlibScript, RecordsTheHostZlibWhereTheWriterLooks)
{
    int status = 0;
    // The script is given this tool's path; the component's Path value it records is then read
    // back through the API.
    std::string out = rtest::RunCommand(std::string("bash ") + VELLUM_SOURCE_DIR + "/scripts/register-zlib.sh --winreg " +
                                            rtest::WinregTool() + " 2>&1",
                                        &status);
    ASSERT_EQ(status, 0) << out;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\Components\\zlib1x64", 0,
                            KEY_QUERY_VALUE, &key),
              ERROR_SUCCESS);
    WCHAR path[260];
    // size is in bytes, so size/2 - 1 indexes the last WCHAR; for example, 20 bytes hold 10
    // characters, and index 9 must be the terminator.
    DWORD size = sizeof path, type = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"Path", nullptr, &type, reinterpret_cast<BYTE*>(path), &size), ERROR_SUCCESS);
    RegCloseKey(key);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    ASSERT_GE(size, 4u);
    EXPECT_EQ(path[size / 2 - 1], 0);  // stored with its terminator
    std::u16string text(path);
    EXPECT_EQ(text.compare(0, 3, u"Z:\\"), 0);
    EXPECT_EQ(text.substr(text.size() - 9), u"libz.so.1");
    HMODULE zlib = LoadLibraryW(path);
    ASSERT_NE(zlib, nullptr);
    for (const char* name : {"deflateInit_", "deflate", "deflateEnd", "inflateInit_", "inflate", "inflateEnd"})
        EXPECT_NE(GetProcAddress(zlib, name), nullptr) << name;
    EXPECT_TRUE(FreeLibrary(zlib));
}

}  // namespace
