// The settings store's values in both hives: numbers and booleans kept as
// text and read back by their rules, the bounded and the long text reads,
// the keys that writes create, and section names that address no key.
// Every test ends with no key handle open.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/LSharedSettings.h"
#include "foundation/LString.h"
#include "foundation/LUserSettings.h"
#include "registry_support.h"
#include "winplat/registry.h"
#include "winplat/testing.h"

namespace {

using regtest::kKey;
using regtest::LongText;
using regtest::TextBytes;

using regtest::kProduct;

// The operations both hives offer, so that one table runs through each.
struct Hive {
    const char* what;
    HKEY root;
    void (*getString)(const WCHAR*, const WCHAR*, const WCHAR*, WCHAR*);
    WCHAR* (*readString)(const WCHAR*, const WCHAR*, const WCHAR*, WCHAR*);
    void (*getLString)(const WCHAR*, const WCHAR*, const WCHAR*, LString&);
    void (*setString)(const WCHAR*, const WCHAR*, const WCHAR*);
    int32_t (*readInt)(const WCHAR*, const WCHAR*, int32_t);
    void (*writeInt)(const WCHAR*, const WCHAR*, int32_t);
    void (*writeBool)(const WCHAR*, const WCHAR*, bool);
};

// Both hives give the same operations, so each table-driven test runs once per hive. ReadBool is
// not in the table, which is why it is checked only for the user side.
const Hive kHives[] = {
    {"user", HKEY_CURRENT_USER, LUserSettings::GetString, LUserSettings::ReadString, LUserSettings::GetLString,
     LUserSettings::SetString, LUserSettings::ReadInt, LUserSettings::WriteInt, LUserSettings::WriteBool},
    {"shared", HKEY_LOCAL_MACHINE, LSharedSettings::GetString, LSharedSettings::ReadString,
     LSharedSettings::GetLString, LSharedSettings::SetString, LSharedSettings::ReadInt, LSharedSettings::WriteInt,
     LSharedSettings::WriteBool},
};

class Settings : public regtest::RegistryTest
{
};

struct StoredNumber {
    const char* what;
    bool present;
    DWORD type;
    std::vector<BYTE> bytes;
    int32_t number;    // ReadInt with the default 42
    bool whenTrue;     // ReadBool with the default true
    bool whenFalse;    // ReadBool with the default false
};

// ReadInt gives the default when the value is missing, empty or too long for the bounded read.
// Otherwise it reads a leading decimal: blanks are skipped, reading stops at the first non-digit,
// the result is clamped to the 32-bit range, and hex is not read ("0x10" stops at the 'x', giving
// 0). ReadBool is false when the first character is '0' ("0", "07", "0x10"), true for any other
// readable text ("abc", "-5", " 7"), and the default otherwise.
TEST_F(Settings, NumbersAndBooleansReadByTheirTextRules)
{
    const StoredNumber cases[] = {
        {"missing", false, REG_SZ, {}, 42, true, false},
        {"empty", true, REG_SZ, TextBytes(u""), 42, true, false},
        {"-5", true, REG_SZ, TextBytes(u"-5"), -5, true, true},
        {"abc", true, REG_SZ, TextBytes(u"abc"), 0, true, true},
        {"above the 32-bit range", true, REG_SZ, TextBytes(u"2147483648"), INT32_MAX, true, true},
        {"below the 32-bit range", true, REG_SZ, TextBytes(u"-99999999999"), INT32_MIN, true, true},
        {"0", true, REG_SZ, TextBytes(u"0"), 0, false, false},
        {"1", true, REG_SZ, TextBytes(u"1"), 1, true, true},
        {"yes", true, REG_SZ, TextBytes(u"yes"), 0, true, true},
        {"leading zero", true, REG_SZ, TextBytes(u"07"), 7, false, false},
        {"leading blank", true, REG_SZ, TextBytes(u" 7"), 7, true, true},
        {"digits then letters", true, REG_SZ, TextBytes(u"12ab"), 12, true, true},
        {"hexadecimal is not read", true, REG_SZ, TextBytes(u"0x10"), 0, false, false},
        {"too long to read", true, REG_SZ, TextBytes(std::u16string(300, u'1')), 42, true, false},
        // The type is not examined: a DWORD's bytes read as the text "\x05".
        {"a DWORD is not decimal text", true, REG_DWORD, regtest::DwordBytes(5), 0, true, true},
    };
    for (const Hive& hive : kHives) {
        for (const StoredNumber& c : cases) {
            SCOPED_TRACE(std::string(hive.what) + ": " + c.what);
            // The key is removed before each case, so a missing value is really missing and
            // nothing remains from the case before.
            SHDeleteKeyW(hive.root, kKey);
            if (c.present)
                regtest::Put(hive.root, kKey, u"Landscape", c.type, c.bytes);
            EXPECT_EQ(hive.readInt(u"Settings", u"Landscape", 42), c.number);
            if (hive.root == HKEY_CURRENT_USER) {
                EXPECT_EQ(LUserSettings::ReadBool(u"Settings", u"Landscape", true), c.whenTrue);
                EXPECT_EQ(LUserSettings::ReadBool(u"Settings", u"Landscape", false), c.whenFalse);
            }
        }
    }
}

// Numbers are stored as REG_SZ decimal text, down to "-2147483648" and up to "2147483647", and
// read back to the same value. Booleans are stored as "1" or "0".
TEST_F(Settings, WritesKeepNumbersAndBooleansAsDecimalText)
{
    const struct {
        int32_t value;
        std::u16string text;
    } numbers[] = {{-5, u"-5"}, {0, u"0"}, {288, u"288"}, {INT32_MIN, u"-2147483648"}, {INT32_MAX, u"2147483647"}};
    for (const Hive& hive : kHives) {
        for (const auto& n : numbers) {
            SCOPED_TRACE(std::string(hive.what) + ": " + std::to_string(n.value));
            hive.writeInt(u"Settings", u"Tcf", n.value);
            DWORD type = 0;
            std::vector<BYTE> bytes;
            ASSERT_TRUE(regtest::Get(hive.root, kKey, u"Tcf", &type, &bytes));
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(bytes, TextBytes(n.text));
            EXPECT_EQ(hive.readInt(u"Settings", u"Tcf", 42), n.value);
        }
        for (bool value : {true, false}) {
            SCOPED_TRACE(std::string(hive.what) + (value ? ": true" : ": false"));
            hive.writeBool(u"Settings", u"LayoutLock", value);
            DWORD type = 0;
            std::vector<BYTE> bytes;
            ASSERT_TRUE(regtest::Get(hive.root, kKey, u"LayoutLock", &type, &bytes));
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            EXPECT_EQ(bytes, TextBytes(value ? u"1" : u"0"));
        }
    }
    // A missing boolean gives its default; a written true reads true even when the default is
    // false.
    EXPECT_TRUE(LUserSettings::ReadBool(u"Settings", u"Missing", true));
    LUserSettings::WriteBool(u"Settings", u"LayoutLock", true);
    EXPECT_TRUE(LUserSettings::ReadBool(u"Settings", u"LayoutLock", false));
}

struct StoredSetting {
    const char* what;
    std::vector<BYTE> bytes;
    std::u16string bounded;  // GetString with the default "dflt"
    std::u16string whole;    // GetLString with the default "dflt"
};

// The bounded read fills a 260-character buffer. A stored text of up to 259 characters plus
// terminator reads whole. A 260-character text stored without a terminator reads as its first 259
// characters, since the last one gives way to the terminator. Anything longer gives the default.
// GetLString reads any length whole.
TEST_F(Settings, TextReadsByLength)
{
    std::u16string t259 = LongText(259);
    std::u16string t260 = LongText(260);
    std::u16string t300 = LongText(300);
    const StoredSetting cases[] = {
        {"short", TextBytes(u"C:\\Users\\ann\\Doc.pdf"), u"C:\\Users\\ann\\Doc.pdf", u"C:\\Users\\ann\\Doc.pdf"},
        {"empty", TextBytes(u""), u"", u""},
        {"259 characters with the terminator", TextBytes(t259), t259, t259},
        {"260 characters without terminator", TextBytes(t260, 0), t259, t260},
        {"260 characters with the terminator", TextBytes(t260), u"dflt", t260},
        {"300 characters", TextBytes(t300), u"dflt", t300},
    };
    for (const Hive& hive : kHives) {
        for (const StoredSetting& c : cases) {
            SCOPED_TRACE(std::string(hive.what) + ": " + c.what);
            regtest::Put(hive.root, kKey, u"FileName", REG_SZ, c.bytes);
            WCHAR buffer[260];
            hive.getString(u"Settings", u"FileName", u"dflt", buffer);
            EXPECT_EQ(std::u16string(buffer), c.bounded);
            WCHAR other[260];
            // ReadString fills the caller's buffer and returns that same pointer, so its result
            // can be used directly.
            EXPECT_EQ(hive.readString(u"Settings", u"FileName", u"dflt", other), other);
            EXPECT_EQ(std::u16string(other), c.bounded);
            // The LString starts with text, so the checks show that the read replaces its contents
            // rather than appending, and that the length matches the stored text.
            LString whole(u"old text");
            hive.getLString(u"Settings", u"FileName", u"dflt", whole);
            EXPECT_EQ(std::u16string(whole.GetText()), c.whole);
            EXPECT_EQ(whole.GetLength(), c.whole.size());
        }
    }
}

TEST_F(Settings, MissingTextsGiveTheirDefaults)
{
    for (const Hive& hive : kHives) {
        SCOPED_TRACE(hive.what);
        // The buffer starts as "old", so the check shows that a missing value overwrites it with
        // the default instead of leaving it as it was.
        WCHAR buffer[260] = u"old";
        hive.getString(u"Settings", u"FileName", u"Untitled.pdf", buffer);
        EXPECT_EQ(std::u16string(buffer), u"Untitled.pdf");
        // A null default gives an empty string, never the old buffer contents.
        hive.getString(u"Settings", u"FileName", nullptr, buffer);
        EXPECT_EQ(std::u16string(buffer), u"");
        LString whole(u"old");
        hive.getLString(u"NoSuchSection", u"FileName", nullptr, whole);
        EXPECT_EQ(std::u16string(whole.GetText()), u"");
    }
    WCHAR buffer[260] = u"old";
    LUserSettings::GetStringOrEmpty(u"Settings", u"FileName", buffer);
    EXPECT_EQ(std::u16string(buffer), u"");
    // ReadStringValue, like ReadString, returns the buffer it filled.
    EXPECT_EQ(LUserSettings::ReadStringValue(u"Settings", u"InstallerPath", u"C:\\x", buffer), buffer);
    EXPECT_EQ(std::u16string(buffer), u"C:\\x");
}

// A write creates a missing section key, as with "Scheduler" here. The stored bytes include the
// terminator.
TEST_F(Settings, WritesCreateTheSectionAndStoreTheTerminator)
{
    for (const Hive& hive : kHives) {
        SCOPED_TRACE(hive.what);
        hive.setString(u"Settings", u"FileName", u"C:\\out\\a b.pdf");
        hive.setString(u"Scheduler", u"QorvelSaveAsPrompt1", u"1");
        DWORD type = 0;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(regtest::Get(hive.root, kKey, u"FileName", &type, &bytes));
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        EXPECT_EQ(bytes, TextBytes(u"C:\\out\\a b.pdf"));
        ASSERT_TRUE(regtest::Get(hive.root, u"Software\\Wendrak Software\\ZizudeDEZ\\Scheduler",
                                 u"QorvelSaveAsPrompt1", &type, &bytes));
        EXPECT_EQ(bytes, TextBytes(u"1"));
    }
    // Writing an empty string stores a value holding only the terminator; it does not delete the
    // value or skip the write.
    LUserSettings::WriteString(u"Settings", u"DeleteFile", u"");
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, u"DeleteFile", &type, &bytes));
    EXPECT_EQ(bytes, TextBytes(u""));
}

// An empty section name would address the product key itself (so deleting
// it would take every section), and one too long for the key path would be
// cut into the name of another key: neither addresses a key.
TEST_F(Settings, ASectionNameThatAddressesNoKeyReadsDefaultsAndChangesNothing)
{
    // The product key and its separator take 36 characters: a section of 224
    // makes a path of 260, one more than fits.
    const std::u16string names[] = {u"", LongText(224), LongText(300)};
    for (const Hive& hive : kHives) {
        // A real value is written first, so the checks after the loop can tell that the bad names
        // reached no key.
        hive.setString(u"Settings", u"FileName", u"kept");
        for (const std::u16string& name : names) {
            SCOPED_TRACE(std::string(hive.what) + ": " + std::to_string(name.size()));
            hive.setString(name.c_str(), u"FileName", u"lost");
            hive.writeInt(name.c_str(), u"Tcf", 1);
            WCHAR buffer[260];
            hive.getString(name.c_str(), u"FileName", u"dflt", buffer);
            EXPECT_EQ(std::u16string(buffer), u"dflt");
            EXPECT_EQ(hive.readInt(name.c_str(), u"Tcf", 42), 42);
        }
        // In the end the product key must hold no values and only the Settings subkey. No write
        // landed on the product key itself or on a key named by a cut-down name.
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(hive.root, kProduct, 0, KEY_READ, &key), ERROR_SUCCESS);
        DWORD subkeys = 0, values = 0;
        EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                   nullptr, nullptr, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
        EXPECT_EQ(values, 0u);
        EXPECT_EQ(subkeys, 1u);  // Settings only
    }
    // Deleting an empty section must not take the product key and every section with it.
    LUserSettings::DeleteSection(u"");
    LSharedSettings::DeleteSection(u"");
    EXPECT_TRUE(regtest::Exists(HKEY_CURRENT_USER, kKey, u"FileName"));
    EXPECT_TRUE(regtest::Exists(HKEY_LOCAL_MACHINE, kKey, u"FileName"));

    // 36 + 223 gives a path of 259 characters, the longest that fits, so this section is read and
    // written normally.
    std::u16string longest = LongText(223);  // a path of 259 characters
    LUserSettings::WriteInt(longest.c_str(), u"Tcf", 7);
    EXPECT_EQ(LUserSettings::ReadInt(longest.c_str(), u"Tcf", 42), 7);
    EXPECT_TRUE(regtest::Exists(HKEY_CURRENT_USER, (std::u16string(kProduct) + u"\\" + longest).c_str(), u"Tcf"));
}

TEST_F(Settings, RefusedWritesChangeNothingAndLeaveNoKeyOpen)
{
    LSharedSettings::SetString(u"Settings", u"FileName", u"old");
    winplat::test::SetMachineHiveReadOnly(true);
    // With the machine hive read-only, none of these writes changes anything: the old text stays,
    // Tcf is not added, and no Scheduler key is created.
    LSharedSettings::SetString(u"Settings", u"FileName", u"new");
    LSharedSettings::WriteInt(u"Settings", u"Tcf", 1);
    LSharedSettings::WriteBool(u"Scheduler", u"Task", true);
    WCHAR buffer[260];
    EXPECT_EQ(std::u16string(LSharedSettings::ReadString(u"Settings", u"FileName", u"", buffer)), u"old");
    EXPECT_FALSE(regtest::Exists(HKEY_LOCAL_MACHINE, kKey, u"Tcf"));
    EXPECT_FALSE(regtest::KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\ZizudeDEZ\\Scheduler"));
    winplat::test::SetMachineHiveReadOnly(false);

    // This time the user hive refuses value writes with ERROR_DISK_FULL. Neither write stores a
    // value, so FileName is absent and Tcf reads its default.
    winplat::test::FailRegistryValueWrites(ERROR_DISK_FULL);
    LUserSettings::SetString(u"Settings", u"FileName", u"new");
    LUserSettings::WriteInt(u"Settings", u"Tcf", 1);
    winplat::test::FailRegistryValueWrites(0);
    EXPECT_FALSE(regtest::Exists(HKEY_CURRENT_USER, kKey, u"FileName"));
    EXPECT_EQ(LUserSettings::ReadInt(u"Settings", u"Tcf", 42), 42);
}

}  // namespace
