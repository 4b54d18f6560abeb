// Sections and values of the settings store: which values DeleteValue takes,
// enciphered values through a section, the existence tests, deleting a
// section, and the operating system's own per-user key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LRegistryCipher.h"
#include "foundation/LSharedSettings.h"
#include "foundation/LUserSettings.h"
#include "registry_support.h"
#include "winplat/registry.h"
#include "winplat/testing.h"

namespace {

using regtest::kKey;
using regtest::TextBytes;

class SettingsSections : public regtest::RegistryTest
{
protected:
    // Every test in this fixture ends by releasing the global cipher, and it does so before the
    // base teardown. A cipher set up by one test's enciphered values therefore never carries into
    // the next.
    void TearDown() override
    {
        LRegistryCipher::ReleaseGlobal();
        regtest::RegistryTest::TearDown();
    }
};

// One case of the deletion table: which of "Password" and "_Password" exist before DeleteValue
// runs, and which must exist after.
struct Deletion {
    const char* what;
    bool plain;      // present before
    bool companion;  // "_" + the name, present before
    bool plainAfter;
    bool companionAfter;
};

// The rule: when the plain value exists, only it is deleted and its companion stays. Only when it
// is absent does the companion go instead.
TEST_F(SettingsSections, DeleteValueTakesThePlainValueElseItsCompanion)
{
    const Deletion cases[] = {
        {"both: only the plain value goes", true, true, false, true},
        {"plain only", true, false, false, false},
        {"companion only: it goes instead", false, true, false, false},
        {"neither", false, false, false, false},
    };
    // Each hive's DeleteValue is taken by function pointer, so the same table runs once under the
    // user root and once under the machine root.
    const struct {
        HKEY root;
        void (*deleteValue)(const WCHAR*, const WCHAR*);
    } hives[] = {{HKEY_CURRENT_USER, LUserSettings::DeleteValue}, {HKEY_LOCAL_MACHINE, LSharedSettings::DeleteValue}};
    for (const auto& hive : hives) {
        for (const Deletion& c : cases) {
            SCOPED_TRACE(std::string(hive.root == HKEY_CURRENT_USER ? "user: " : "shared: ") + c.what);
            SHDeleteKeyW(hive.root, kKey);
            // "Other" is written in every case and checked after it, so DeleteValue never removes
            // an unrelated value.
            regtest::Put(hive.root, kKey, u"Other", REG_SZ, TextBytes(u"stays"));
            if (c.plain)
                regtest::Put(hive.root, kKey, u"Password", REG_SZ, TextBytes(u"plain"));
            if (c.companion)
                regtest::Put(hive.root, kKey, u"_Password", REG_BINARY, {1, 2, 3});
            hive.deleteValue(u"Settings", u"Password");
            EXPECT_EQ(regtest::Exists(hive.root, kKey, u"Password"), c.plainAfter);
            EXPECT_EQ(regtest::Exists(hive.root, kKey, u"_Password"), c.companionAfter);
            EXPECT_TRUE(regtest::Exists(hive.root, kKey, u"Other"));
        }
    }
}

// An enciphered string is stored only under "_" + name as REG_BINARY, never under the plain name.
// The matching Get reads it back as the original text in each hive.
TEST_F(SettingsSections, EncipheredValuesGoUnderTheCompanionName)
{
    LUserSettings::SetEncipheredString(u"Settings", u"Password", u"s3cr3t");
    LSharedSettings::SetEncipheredString(u"Settings", u"Password", u"m4chine");
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_FALSE(regtest::Exists(root, kKey, u"Password"));
        DWORD type = 0;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(regtest::Get(root, kKey, u"_Password", &type, &bytes));
        EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    }
    WCHAR buffer[260];
    LUserSettings::GetEncipheredString(u"Settings", u"Password", u"dflt", buffer);
    EXPECT_EQ(std::u16string(buffer), u"s3cr3t");
    LSharedSettings::GetEncipheredString(u"Settings", u"Password", u"dflt", buffer);
    EXPECT_EQ(std::u16string(buffer), u"m4chine");

    // Without a companion the plain value is read, then the default.
    regtest::Put(HKEY_CURRENT_USER, kKey, u"Old", REG_SZ, TextBytes(u"plain"));
    LUserSettings::GetEncipheredString(u"Settings", u"Old", u"dflt", buffer);
    EXPECT_EQ(std::u16string(buffer), u"plain");
    LUserSettings::GetEncipheredString(u"Settings", u"Missing", u"dflt", buffer);
    EXPECT_EQ(std::u16string(buffer), u"dflt");
    // An empty section addresses no key, so the read gives the default even though a "Password"
    // companion exists in Settings.
    LUserSettings::GetEncipheredString(u"", u"Password", u"dflt", buffer);
    EXPECT_EQ(std::u16string(buffer), u"dflt");
}

// ValueExists answers whatever the value holds. It ignores letter case in the name, counts a value
// too long for the bounded read, and counts a DWORD and an empty text.
TEST_F(SettingsSections, ExistenceOfSectionsAndValues)
{
    regtest::Put(HKEY_CURRENT_USER, kKey, u"FileName", REG_SZ, TextBytes(u"a.pdf"));
    regtest::Put(HKEY_CURRENT_USER, kKey, u"Long", REG_SZ, TextBytes(regtest::LongText(300)));
    regtest::Put(HKEY_CURRENT_USER, kKey, u"PaperSize", REG_DWORD, regtest::DwordBytes(9));
    regtest::Put(HKEY_CURRENT_USER, kKey, u"Empty", REG_SZ, {});
    const struct {
        const WCHAR* section;
        const WCHAR* name;
        bool exists;
    } values[] = {
        {u"Settings", u"FileName", true},
        {u"Settings", u"filename", true},
        {u"Settings", u"Long", true},  // longer than the bounded read
        {u"Settings", u"PaperSize", true},
        {u"Settings", u"Empty", true},
        {u"Settings", u"Missing", false},
        {u"Scheduler", u"FileName", false},
        {u"", u"FileName", false},
    };
    for (const auto& v : values) {
        SCOPED_TRACE(std::string(v.name, v.name + std::char_traits<char16_t>::length(v.name)));
        EXPECT_EQ(LUserSettings::ValueExists(v.section, v.name), v.exists);
    }
    EXPECT_TRUE(LUserSettings::SectionExists(u"Settings"));
    // SectionExists also ignores letter case. An empty name is false even though the product key
    // above the sections exists.
    EXPECT_TRUE(LUserSettings::SectionExists(u"SETTINGS"));
    EXPECT_FALSE(LUserSettings::SectionExists(u"Scheduler"));
    EXPECT_FALSE(LUserSettings::SectionExists(u""));
    // Nothing was written to the machine hive yet, so its Settings section does not exist.
    EXPECT_FALSE(LSharedSettings::SectionExists(u"Settings"));

    // A standard user still sees the machine's settings.
    regtest::Put(HKEY_LOCAL_MACHINE, kKey, u"InstallerPath", REG_SZ, TextBytes(u"C:\\Program Files\\ZizudeDEZ"));
    // With the machine hive read-only, existence checks still work, because they need only read
    // access.
    winplat::test::SetMachineHiveReadOnly(true);
    EXPECT_TRUE(LSharedSettings::SectionExists(u"Settings"));
    EXPECT_TRUE(LSharedSettings::ValueExists(u"Settings", u"InstallerPath"));
    EXPECT_FALSE(LSharedSettings::ValueExists(u"Settings", u"FileName"));
}

// DeleteSection removes the named key with all its nested subkeys, matching the name without
// regard to case. It leaves sibling sections alone, and a missing section is quietly ignored.
TEST_F(SettingsSections, DeleteSectionTakesItsWholeTreeAndNothingElse)
{
    const WCHAR scheduler[] = u"Software\\Wendrak Software\\ZizudeDEZ\\Scheduler";
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        regtest::Put(root, scheduler, u"Task1", REG_SZ, TextBytes(u"1"));
        regtest::Put(root, (std::u16string(scheduler) + u"\\Deeper\\Still").c_str(), u"x", REG_SZ, TextBytes(u"y"));
        regtest::Put(root, kKey, u"FileName", REG_SZ, TextBytes(u"a.pdf"));
    }
    // The user call spells the section in lower case while the key was made as "Scheduler"; both
    // are removed.
    LUserSettings::DeleteSection(u"scheduler");
    LSharedSettings::DeleteSection(u"Scheduler");
    LUserSettings::DeleteSection(u"NoSuchSection");
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_FALSE(regtest::KeyExists(root, scheduler));
        EXPECT_TRUE(regtest::Exists(root, kKey, u"FileName"));
    }
}

TEST_F(SettingsSections, TheWindowsKeyHoldsTheSystemsOwnUserSettings)
{
    const WCHAR explorer[] = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer";
    // The section argument here is a path below the operating system's own key under Software, so
    // this call writes to the explorer key above rather than under the product key.
    LUserSettings::SetWindowsString(u"Windows\\CurrentVersion\\Explorer", u"ShellState", u"on");
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, explorer, u"ShellState", &type, &bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, TextBytes(u"on"));
    WCHAR buffer[260];
    LUserSettings::GetWindowsString(u"Windows\\CurrentVersion\\Explorer", u"ShellState", u"dflt", buffer);
    EXPECT_EQ(std::u16string(buffer), u"on");
    LUserSettings::GetWindowsString(u"Windows\\CurrentVersion\\Explorer", u"Missing", u"dflt", buffer);
    EXPECT_EQ(std::u16string(buffer), u"dflt");
    // This test's keys lie outside the product key, so it deletes that tree itself.
    SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Microsoft");
}

}  // namespace
