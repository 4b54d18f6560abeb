// Settings locations: the records each constructor makes, renaming a
// section with its whole tree, the renames that must do nothing, and the
// copy of a user section to the machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LSettingsLocation.h"
#include "registry_support.h"
#include "winplat/registry.h"
#include "winplat/testing.h"

namespace {

using regtest::TextBytes;

using regtest::kProduct;

// Joins a section name to the product key with one backslash, giving the key path a record must
// hold. The empty-name and too-long cases below expect an empty keyPath, not Section(u""), because
// such a name addresses no key at all.
std::u16string Section(const std::u16string& name) { return std::u16string(kProduct) + u"\\" + name; }

// MakeSection and ExpectSection are a pair. The tree one builds is the tree the other checks, so a
// rename test can build the tree under the old name and check it under the new one.
class SettingsLocations : public regtest::RegistryTest
{
protected:
    // A section with a value and a subkey with a value of its own.
    static void MakeSection(HKEY root, const std::u16string& name)
    {
        regtest::Put(root, Section(name).c_str(), u"FileName", REG_SZ, TextBytes(u"a.pdf"));
        // The value in Sub makes a rename that moved only the top key's own values fail the check.
        // The whole subtree has to travel.
        regtest::Put(root, (Section(name) + u"\\Sub").c_str(), u"x", REG_SZ, TextBytes(u"y"));
    }
    static void ExpectSection(HKEY root, const std::u16string& name)
    {
        EXPECT_TRUE(regtest::Exists(root, Section(name).c_str(), u"FileName"));
        EXPECT_TRUE(regtest::Exists(root, (Section(name) + u"\\Sub").c_str(), u"x"));
    }
};

// Each case pairs a constructor with the record it must make: the root, the last name component,
// and the full key path. An empty or too-long name leaves keyPath empty, so no key is addressed,
// while name still keeps the text.
TEST_F(SettingsLocations, RecordsNameTheirKeys)
{
    // 300 characters is longer than name can hold, so its cut to the first 259 characters shows in
    // the record.
    const std::u16string longName = regtest::LongText(300);
    const struct {
        const char* what;
        LSettingsLocation location;
        HKEY root;
        std::u16string name;
        std::u16string keyPath;
    } cases[] = {
        {"user section", LSettingsLocation::UserSection(u"Settings"), HKEY_CURRENT_USER, u"Settings",
         Section(u"Settings")},
        {"shared section", LSettingsLocation::SharedSection(u"Scheduler"), HKEY_LOCAL_MACHINE, u"Scheduler",
         Section(u"Scheduler")},
        {"root and section", LSettingsLocation(HKEY_CURRENT_USER, u"JPEGQuality"), HKEY_CURRENT_USER,
         u"JPEGQuality", Section(u"JPEGQuality")},
        {"shared subkey", LSettingsLocation::SharedSubkey(u"Settings", u"Printer"), HKEY_LOCAL_MACHINE, u"Printer",
         Section(u"Settings\\Printer")},
        {"shared leaf", LSettingsLocation::SharedSubkey(u"Settings", u"Printer", u"Tray"), HKEY_LOCAL_MACHINE,
         u"Tray", Section(u"Settings\\Printer\\Tray")},
        {"empty section: no key", LSettingsLocation::UserSection(u""), HKEY_CURRENT_USER, u"", u""},
        {"empty subkey: no key", LSettingsLocation::SharedSubkey(u"Settings", u""), HKEY_LOCAL_MACHINE, u"", u""},
        {"too long: no key, the name cut", LSettingsLocation::UserSection(longName.c_str()), HKEY_CURRENT_USER,
         longName.substr(0, 259), u""},
        {"a leaf that does not fit", LSettingsLocation::SharedSubkey(u"Settings", u"Printer", longName.c_str()),
         HKEY_LOCAL_MACHINE, longName.substr(0, 259), u""},
    };
    // SCOPED_TRACE labels every failure with the case's description, since all cases share one set
    // of checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.location.root, c.root);
        EXPECT_EQ(std::u16string(c.location.name), c.name);
        EXPECT_EQ(std::u16string(c.location.keyPath), c.keyPath);
    }
}

// After a rename, the record must name and address the new key. The new key must hold the old
// tree, and the old key must be gone entirely, not merely emptied.
TEST_F(SettingsLocations, RenameMovesTheWholeTree)
{
    // Each hive gets its own "Old" tree, so the same steps show that the rename works below either
    // root.
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        MakeSection(root, u"Old");
        LSettingsLocation location(root, u"Old");
        location.Rename(u"New");
        EXPECT_EQ(std::u16string(location.name), u"New");
        EXPECT_EQ(std::u16string(location.keyPath), Section(u"New"));
        ExpectSection(root, u"New");
        EXPECT_FALSE(regtest::KeyExists(root, Section(u"Old").c_str()));
    }
    regtest::Put(HKEY_LOCAL_MACHINE, Section(u"Settings\\Printer\\Tray").c_str(), u"Paper", REG_SZ, TextBytes(u"9"));
    // The leaf record addresses Settings\Printer\Tray, so Rename replaces only that last component
    // and keeps the parent path.
    LSettingsLocation leaf = LSettingsLocation::SharedSubkey(u"Settings", u"Printer", u"Tray");
    leaf.Rename(u"Tray2");
    EXPECT_EQ(std::u16string(leaf.keyPath), Section(u"Settings\\Printer\\Tray2"));
    // The value written under the old leaf must now be found through the record's new keyPath.
    EXPECT_TRUE(regtest::Exists(HKEY_LOCAL_MACHINE, leaf.keyPath, u"Paper"));

    // '/' is part of a key's name: the parent is found by '\' alone.
    MakeSection(HKEY_CURRENT_USER, u"A/B");
    // "A/B" is a single key name. Were '/' taken as a separator, the parent would be looked up as
    // "A" and the rename would misplace the tree; the absence of key "A" afterwards proves it
    // never was.
    LSettingsLocation slashed = LSettingsLocation::UserSection(u"A/B");
    slashed.Rename(u"C");
    EXPECT_EQ(std::u16string(slashed.keyPath), Section(u"C"));
    ExpectSection(HKEY_CURRENT_USER, u"C");
    EXPECT_FALSE(regtest::KeyExists(HKEY_CURRENT_USER, Section(u"A").c_str()));
}

// Each of these would lose or mix up data if it went ahead, or asks for
// what cannot be: the record and both keys stay as they were.
TEST_F(SettingsLocations, RenamesThatDoNothing)
{
    // 36 + 230 gives 266 characters, more than the 259 a key path may have.
    const std::u16string tooLong = regtest::LongText(230);  // 36 + 230 characters do not fit
    // The new names here clash with, repeat or exceed what a section may be. The existing field
    // names a second section created beforehand, to show that a rename never merges into it.
    const struct {
        const char* what;
        std::u16string section;
        const WCHAR* newName;
        const WCHAR* existing;  // another section that is there; null: none
    } cases[] = {
        {"the same name in other ASCII letter case", u"Settings", u"SETTINGS", nullptr},
        {"the same key spelt with other accented letters", u"R\u00e9glages", u"R\u00c9GLAGES", nullptr},
        {"onto another section that is there", u"Settings", u"Scheduler", u"Scheduler"},
        {"an empty name", u"Settings", u"", nullptr},
        {"a name of two keys", u"Settings", u"Settings\\Inner", nullptr},
        {"a name too long for the path", u"Settings", tooLong.c_str(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Deleting the whole product tree first keeps one case's keys, such as "Scheduler", from
        // showing up in the next.
        SHDeleteKeyW(HKEY_CURRENT_USER, kProduct);
        MakeSection(HKEY_CURRENT_USER, c.section);
        if (c.existing)
            regtest::Put(HKEY_CURRENT_USER, Section(c.existing).c_str(), u"Task", REG_SZ, TextBytes(u"1"));
        // Key names compare without regard to letter case, so "SETTINGS" and the accented pair
        // name the key that already holds the data. Copying onto it and then deleting the old one
        // would lose the section.
        LSettingsLocation location = LSettingsLocation::UserSection(c.section.c_str());
        location.Rename(c.newName);
        EXPECT_EQ(std::u16string(location.name), c.section);
        EXPECT_EQ(std::u16string(location.keyPath), Section(c.section));
        ExpectSection(HKEY_CURRENT_USER, c.section);
        if (c.existing) {
            EXPECT_TRUE(regtest::Exists(HKEY_CURRENT_USER, Section(c.existing).c_str(), u"Task"));
            // The existing section keeps its own value and gains none of the Settings values, so
            // no partial copy happened before the rename was refused.
            EXPECT_FALSE(regtest::Exists(HKEY_CURRENT_USER, Section(c.existing).c_str(), u"FileName"));
        }
        // "Settings\\Inner" is checked in every case, not just the two-key one, so no case creates
        // it as a side effect.
        EXPECT_FALSE(regtest::KeyExists(HKEY_CURRENT_USER, Section(u"Settings\\Inner").c_str()));
    }
    // A record with an empty name has an empty keyPath. Renaming it has nothing to move and must
    // not create a key under the new name.
    LSettingsLocation none = LSettingsLocation::UserSection(u"");
    none.Rename(u"Anything");
    EXPECT_FALSE(regtest::KeyExists(HKEY_CURRENT_USER, Section(u"Anything").c_str()));
}

// Both failures happen at the copy step. The record must keep its old name and path, and no
// half-made new key may remain.
TEST_F(SettingsLocations, ARenameThatCannotCopyLeavesTheRecordAndNoNewKey)
{
    // Nothing to copy: the old section is not there.
    LSettingsLocation missing = LSettingsLocation::UserSection(u"Missing");
    // With no "Missing" key in the hive there is nothing to copy, so the record stays and "New" is
    // never created.
    missing.Rename(u"New");
    EXPECT_EQ(std::u16string(missing.name), u"Missing");
    EXPECT_EQ(std::u16string(missing.keyPath), Section(u"Missing"));
    EXPECT_FALSE(regtest::KeyExists(HKEY_CURRENT_USER, Section(u"New").c_str()));

    // A standard user cannot create the new key in the machine hive.
    MakeSection(HKEY_LOCAL_MACHINE, u"Old");
    // The machine hive is read-only only for the Rename call. The setup before it and the checks
    // after it run with normal access.
    winplat::test::SetMachineHiveReadOnly(true);
    LSettingsLocation shared = LSettingsLocation::SharedSection(u"Old");
    shared.Rename(u"New");
    winplat::test::SetMachineHiveReadOnly(false);
    // The old tree must be intact, so the old key is never deleted when the new one could not be
    // made.
    EXPECT_EQ(std::u16string(shared.keyPath), Section(u"Old"));
    ExpectSection(HKEY_LOCAL_MACHINE, u"Old");
    EXPECT_FALSE(regtest::KeyExists(HKEY_LOCAL_MACHINE, Section(u"New").c_str()));
}

// The user's section is copied onto the machine's. Values of the same name are replaced, values
// and subkeys the machine lacks are added, and values only the machine has, such as InstallerPath,
// stay.
TEST_F(SettingsLocations, CopyToTheMachineAddsAndReplacesButKeepsTheRest)
{
    regtest::Put(HKEY_CURRENT_USER, Section(u"Settings").c_str(), u"FileName", REG_SZ, TextBytes(u"user.pdf"));
    regtest::Put(HKEY_CURRENT_USER, Section(u"Settings").c_str(), u"PaperSize", REG_DWORD, regtest::DwordBytes(9));
    regtest::Put(HKEY_CURRENT_USER, Section(u"Settings\\Sub").c_str(), u"x", REG_SZ, TextBytes(u"y"));
    regtest::Put(HKEY_LOCAL_MACHINE, Section(u"Settings").c_str(), u"FileName", REG_SZ, TextBytes(u"machine.pdf"));
    regtest::Put(HKEY_LOCAL_MACHINE, Section(u"Settings").c_str(), u"InstallerPath", REG_SZ, TextBytes(u"C:\\P"));

    // A copy into a read-only machine hive must change nothing: FileName still reads "machine.pdf"
    // afterwards.
    winplat::test::SetMachineHiveReadOnly(true);
    LCopyUserSectionToShared(u"Settings");
    winplat::test::SetMachineHiveReadOnly(false);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(regtest::Get(HKEY_LOCAL_MACHINE, Section(u"Settings").c_str(), u"FileName", &type, &bytes));
    EXPECT_EQ(bytes, TextBytes(u"machine.pdf"));

    // The second call runs with normal access, so the full result can be checked.
    LCopyUserSectionToShared(u"Settings");
    const struct {
        std::u16string key;
        const WCHAR* name;
        DWORD type;
        std::vector<BYTE> bytes;
    } expected[] = {
        {Section(u"Settings"), u"FileName", REG_SZ, TextBytes(u"user.pdf")},
        {Section(u"Settings"), u"PaperSize", REG_DWORD, regtest::DwordBytes(9)},
        {Section(u"Settings"), u"InstallerPath", REG_SZ, TextBytes(u"C:\\P")},
        {Section(u"Settings\\Sub"), u"x", REG_SZ, TextBytes(u"y")},
    };
    // Each entry checks the type as well as the bytes, so PaperSize must arrive as REG_DWORD and
    // not as text.
    for (const auto& e : expected) {
        // Each char16_t of the ASCII value name is narrowed to one char to label the trace.
        SCOPED_TRACE(std::string(e.name, e.name + std::char_traits<char16_t>::length(e.name)));
        ASSERT_TRUE(regtest::Get(HKEY_LOCAL_MACHINE, e.key.c_str(), e.name, &type, &bytes));
        EXPECT_EQ(type, e.type);
        EXPECT_EQ(bytes, e.bytes);
    }
    // The copy leaves the user's own section in place.
    EXPECT_TRUE(regtest::Exists(HKEY_CURRENT_USER, Section(u"Settings").c_str(), u"FileName"));
    // An empty section name addresses no key, so nothing is copied to the product key itself.
    LCopyUserSectionToShared(u"");
    EXPECT_FALSE(regtest::Exists(HKEY_LOCAL_MACHINE, kProduct, u"FileName"));
}

}  // namespace
