// The component lookup: which hive's path is taken, when the user's value
// may stand in for the machine's, and what a stored path of a missing file
// answers.
#include <gtest/gtest.h>

#include <string>

#include "file_support.h"
#include "foundation/LComponentPath.h"
#include "registry_support.h"
#include "tests/support/child_process.h"
#include "winplat/registry.h"

namespace {

using regtest::TextBytes;

// Each lookup case deletes and then rewrites the Path value under this key in both hives. The
// lookup name zlib1x64 is the key's last part.
const WCHAR kZlibKey[] = u"Software\\Wendrak Software\\Components\\zlib1x64";

class ComponentPath : public regtest::RegistryTest
{
protected:
    // Both folders and both files are created before every test, so the cases that expect a file
    // to be there find a real one.
    void SetUp() override
    {
        regtest::RegistryTest::SetUp();
        CreateDirectoryW(u"C:\\machine", nullptr);  // kept from an earlier test of the process
        CreateDirectoryW(u"C:\\user", nullptr);
        ASSERT_TRUE(filetest::WriteBytes(kMachineDll, "dll"));
        ASSERT_TRUE(filetest::WriteBytes(kUserDll, "dll"));
    }

    static constexpr const WCHAR* kMachineDll = u"C:\\machine\\zlib1.dll";
    static constexpr const WCHAR* kUserDll = u"C:\\user\\zlib1.dll";
};

struct Lookup {
    const char* what;
    const WCHAR* machine;  // the machine's Path value; null: none
    const WCHAR* user;     // the user's Path value; null: none
    bool found;
    // This is the text the buffer must hold afterwards. Several cases expect it to hold the stored
    // path even when the answer is false, because the file that path names is missing.
    std::u16string path;
};

TEST_F(ComponentPath, TheMachineValueComesFirstAndTheUserOnlyStandsInForNone)
{
    // The 280 characters after the folder prefix make a value longer than the 260-character
    // buffers below, so reading it fails and the buffer ends empty.
    std::u16string tooLong = u"C:\\machine\\" + regtest::LongText(280);
    const Lookup cases[] = {
        {"no value anywhere", nullptr, nullptr, false, u""},
        {"machine only", u"C:\\machine\\zlib1.dll", nullptr, true, u"C:\\machine\\zlib1.dll"},
        {"user only", nullptr, u"C:\\user\\zlib1.dll", true, u"C:\\user\\zlib1.dll"},
        {"both: the machine's wins", u"C:\\machine\\zlib1.dll", u"C:\\user\\zlib1.dll", true,
         u"C:\\machine\\zlib1.dll"},
        {"the machine's file is gone: the user's does not stand in", u"C:\\machine\\gone.dll", u"C:\\user\\zlib1.dll",
         false, u"C:\\machine\\gone.dll"},
        {"the machine's value is empty", u"", u"C:\\user\\zlib1.dll", false, u""},
        {"the machine's value is too long to read", tooLong.c_str(), u"C:\\user\\zlib1.dll", false, u""},
        {"the user's file is gone", nullptr, u"C:\\user\\gone.dll", false, u"C:\\user\\gone.dll"},
        {"a folder counts as there", u"C:\\machine", nullptr, true, u"C:\\machine"},
    };
    for (const Lookup& c : cases) {
        SCOPED_TRACE(c.what);
        // Both hives are cleared at the start of each case, so no value carries over from the case
        // before.
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, kZlibKey);
        SHDeleteKeyW(HKEY_CURRENT_USER, kZlibKey);
        if (c.machine)
            regtest::Put(HKEY_LOCAL_MACHINE, kZlibKey, u"Path", REG_SZ, TextBytes(c.machine));
        if (c.user)
            regtest::Put(HKEY_CURRENT_USER, kZlibKey, u"Path", REG_SZ, TextBytes(c.user));
        // The buffer is prefilled with "old" to show that every case overwrites it, with empty
        // text when nothing could be read.
        WCHAR buffer[260] = u"old";
        EXPECT_EQ(LGetComponentPath(u"zlib1x64", buffer), c.found);
        EXPECT_EQ(std::u16string(buffer), c.path);
        WCHAR again[260] = u"old";
        // The install check gives the same answer and leaves the same path as the plain lookup in
        // every case here, with version 1.2.8 and a last argument of 0.
        EXPECT_EQ(LIsComponentInstalled(u"zlib1x64", u"1.2.8", again, 0), c.found);
        EXPECT_EQ(std::u16string(again), c.path);
    }
}

TEST_F(ComponentPath, AMachineKeyWithoutThePathValueLetsTheUserValueStandIn)
{
    // The machine key exists but holds only a Version value, so the user's Path stands in. The
    // name given in capitals still finds the key.
    regtest::Put(HKEY_LOCAL_MACHINE, kZlibKey, u"Version", REG_SZ, TextBytes(u"1.2.8"));
    regtest::Put(HKEY_CURRENT_USER, kZlibKey, u"Path", REG_SZ, TextBytes(kUserDll));
    WCHAR buffer[260];
    EXPECT_TRUE(LGetComponentPath(u"ZLIB1X64", buffer));
    EXPECT_EQ(std::u16string(buffer), kUserDll);
}

TEST_F(ComponentPath, NamesThatAddressNoComponentKeyFindNothing)
{
    // The Path value sits on the parent key. Neither an empty name nor an over-long one reaches
    // it, and both leave the buffer emptied.
    regtest::Put(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\Components", u"Path", REG_SZ,
                 TextBytes(kMachineDll));
    WCHAR buffer[260] = u"old";
    EXPECT_FALSE(LGetComponentPath(u"", buffer));
    EXPECT_EQ(std::u16string(buffer), u"");
    EXPECT_FALSE(LGetComponentPath(regtest::LongText(300).c_str(), buffer));
    EXPECT_EQ(std::u16string(buffer), u"");
}

TEST_F(ComponentPath, FindsTheZlibThatSetupRegisters)
{
    int status = -1;
    // Runs the setup script with the built registry tool. Standard error is merged into the
    // output, so a failing status prints the script's messages.
    std::string out = vtest::RunCommand(std::string("bash ") + VELLUM_SOURCE_DIR + "/scripts/register-zlib.sh --winreg " +
                                            VELLUM_BINARY_DIR + "/bin/winreg 2>&1",
                                        &status);
    ASSERT_EQ(status, 0) << out;
    WCHAR buffer[260];
    EXPECT_TRUE(LGetComponentPath(u"zlib1x64", buffer));
    // The path that setup registers starts with the Z: drive.
    EXPECT_EQ(std::u16string(buffer).compare(0, 3, u"Z:\\"), 0);
}

TEST_F(ComponentPath, TheChecksAnswerTrueWithoutLooking)
{
    WCHAR buffer[260] = u"old";
    // Both checks answer true and leave the buffer's old text in place, with a null second
    // argument and 0 as the last.
    EXPECT_TRUE(LComponentCheckA(u"zlib1x64", nullptr, buffer, 0));
    EXPECT_TRUE(LComponentCheckB(u"zlib1x64", nullptr, buffer, 0));
    EXPECT_EQ(std::u16string(buffer), u"old");
}

}  // namespace
