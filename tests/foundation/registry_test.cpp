// The registry functions: exact bytes written, the bounded and the long text
// reads, numbers, key tests, deletions of values, keys and trees, the
// substring test, appending and multi-strings, and the read-only machine
// hive. Every test ends with no key handle open.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/LRegistry.h"
#include "foundation/LString.h"
#include "registry_support.h"
#include "winplat/registry.h"
#include "winplat/testing.h"

namespace {

using regtest::kKey;
using regtest::LongText;
using regtest::TextBytes;

// Each test starts with no Wendrak Software key in either hive. It ends with the machine hive
// writable, no injected failures, and a check that no key handle is left open, so an assertion
// that stops a test early cannot leak state into the next one.
class RegistryFunctions : public regtest::RegistryTest
{
};

TEST_F(RegistryFunctions, SetStringWritesTheTextAndItsTerminator)
{
    // The cases are: the empty text; one character; a path; a text whose second character takes a
    // surrogate pair, so its size is 3 units and it is written as 8 bytes; and two texts on either
    // side of the bounded read's 259-character limit.
    const std::u16string texts[] = {u"", u"a", u"C:\\Users\\x\\Documents\\Untitled.pdf", u"\u00e9\U0001D11E",
                                    LongText(259), LongText(300)};
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(text.size());
        // Each text overwrites the same value, so the read below sees only the latest write.
        LRegSetString(HKEY_CURRENT_USER, kKey, u"FileName", 0, text.c_str());
        DWORD type = 0;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, u"FileName", &type, &bytes));
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        // The size counts the terminator. For example, "a" is written as 4 bytes: two for the
        // character and two for the NUL.
        EXPECT_EQ(bytes.size(), (text.size() + 1) * 2);
        EXPECT_EQ(bytes, TextBytes(text));
        // LWideByteSize leaves the terminator out, so "a" gives 2, which is 2 bytes less than the
        // stored size checked above.
        EXPECT_EQ(LWideByteSize(text.c_str()), text.size() * 2);
    }
}

// Describes one stored value and what each of the two text reads should return for it. When
// present is false, the key exists but this value does not.
struct StoredText {
    const char* what;
    bool present;
    DWORD type;
    std::vector<BYTE> bytes;
    bool read;            // LRegGetString's answer
    std::u16string text;  // what it reads (the default when not read)
    std::u16string whole; // what LRegGetLString reads (the default when missing)
};

std::vector<StoredText> StoredTexts()
{
    const std::u16string d = u"default";
    std::u16string t259 = LongText(259);
    std::u16string t260 = LongText(260);
    std::u16string t300 = LongText(300);
    // The bounded read stops at 520 bytes. A 259-character text with its terminator fits and reads
    // whole. 260 characters without a terminator also fill 520 bytes, so the last character gives
    // way to the NUL. 260 characters with a terminator make 522 bytes, which fails and yields the
    // default. An odd third byte is dropped. LRegGetLString has no limit.
    return {
        {"missing value", false, REG_SZ, {}, false, d, d},
        {"no bytes", true, REG_SZ, {}, true, u"", u""},
        {"empty with terminator", true, REG_SZ, TextBytes(u""), true, u"", u""},
        {"short with terminator", true, REG_SZ, TextBytes(u"abc"), true, u"abc", u"abc"},
        {"short without terminator", true, REG_SZ, TextBytes(u"abc", 0), true, u"abc", u"abc"},
        {"odd byte count", true, REG_SZ, {'a', 0, 'b'}, true, u"a", u"a"},
        {"259 characters and the terminator", true, REG_SZ, TextBytes(t259), true, t259, t259},
        {"260 characters without terminator", true, REG_SZ, TextBytes(t260, 0), true, t260.substr(0, 259), t260},
        {"260 characters and the terminator", true, REG_SZ, TextBytes(t260), false, d, t260},
        {"300 characters", true, REG_SZ, TextBytes(t300), false, d, t300},
        {"a list: up to its first NUL", true, REG_MULTI_SZ, TextBytes(std::u16string(u"ab\0cd", 5), 2), true,
         u"ab", u"ab"},
        {"the type is not examined", true, REG_BINARY, TextBytes(u"xy", 0), true, u"xy", u"xy"},
    };
}

TEST_F(RegistryFunctions, TextReadsByLength)
{
    for (const StoredText& c : StoredTexts()) {
        SCOPED_TRACE(c.what);
        // The fixture clears keys only at the start of a test, so each case removes what the
        // previous case left.
        SHDeleteKeyW(HKEY_CURRENT_USER, kKey);
        // For a missing value another value is written, so the key opens and only the lookup of
        // "v" fails.
        if (c.present)
            regtest::Put(HKEY_CURRENT_USER, kKey, u"v", c.type, c.bytes);
        else
            regtest::Put(HKEY_CURRENT_USER, kKey, u"other", REG_SZ, TextBytes(u"x"));

        // Room past the 260 characters shows that nothing is written there.
        WCHAR buffer[kLRegTextSize + 8];
        // The '#' fill means a read that does not write its own terminator, or that writes past
        // its limit, shows up in the checks below.
        for (WCHAR& unit : buffer)
            unit = u'#';
        EXPECT_EQ(LRegGetString(HKEY_CURRENT_USER, kKey, u"v", u"default", buffer), c.read);
        EXPECT_EQ(std::u16string(buffer), c.text);
        // The kLRegTextSize units belong to the read. The eight after them must still hold '#'.
        for (int i = kLRegTextSize; i < kLRegTextSize + 8; ++i)
            EXPECT_EQ(buffer[i], u'#');

        // The LString starts as "old", so a read that left it unchanged would not pass for a read
        // of the default.
        LString value(u"old");
        // Returns true whenever the value exists, including the 260- and 300-character cases where
        // the bounded read above gave false.
        EXPECT_EQ(LRegGetLString(HKEY_CURRENT_USER, kKey, u"v", u"default", value), c.present);
        EXPECT_EQ(std::u16string(value.GetText()), c.whole);
        // The length must match the text, so an odd byte or a missing terminator adds no stray
        // unit.
        EXPECT_EQ(value.GetLength(), c.whole.size());
    }
}

// The fixture deleted the whole key, so every read here fails at opening it.
TEST_F(RegistryFunctions, TextReadsOfAMissingKeyAndTheirDefaults)
{
    WCHAR buffer[kLRegTextSize];
    // This overload takes the access rights before the default, here 0.
    EXPECT_FALSE(LRegGetString(HKEY_CURRENT_USER, kKey, u"v", 0, u"d", buffer));
    EXPECT_EQ(std::u16string(buffer), u"d");
    // A null default reads as "", a long one is cut to 259 characters.
    EXPECT_FALSE(LRegGetString(HKEY_CURRENT_USER, kKey, u"v", nullptr, buffer));
    EXPECT_EQ(std::u16string(buffer), u"");
    std::u16string long_default = LongText(400);
    // The 400-character default is cut so that 259 characters and a terminator fit the buffer.
    EXPECT_FALSE(LRegGetString(HKEY_CURRENT_USER, kKey, u"v", long_default.c_str(), buffer));
    EXPECT_EQ(std::u16string(buffer), long_default.substr(0, 259));

    LString value(u"old");
    // The unbounded read keeps the whole default, not the 259-character cut.
    EXPECT_FALSE(LRegGetLString(HKEY_CURRENT_USER, kKey, u"v", long_default.c_str(), value));
    EXPECT_EQ(std::u16string(value.GetText()), long_default);
    EXPECT_FALSE(LRegGetLString(HKEY_CURRENT_USER, kKey, u"v", nullptr, value));
    EXPECT_EQ(std::u16string(value.GetText()), u"");
}

// Only a REG_DWORD of exactly 4 bytes is read. A REG_SZ "1" or a REG_BINARY also has 4 bytes but
// is refused for its type, and wrong sizes are refused too. Every refusal stores the default 77,
// so the starting 12 never survives.
TEST_F(RegistryFunctions, DwordReadsOnlyAFourByteDword)
{
    struct Case {
        const char* what;
        bool present;
        DWORD type;
        std::vector<BYTE> bytes;
        bool read;
        int32_t value;
    } cases[] = {
        {"REG_DWORD", true, REG_DWORD, regtest::DwordBytes(0x12345678), true, 0x12345678},
        {"REG_DWORD of -5", true, REG_DWORD, regtest::DwordBytes(0xFFFFFFFBu), true, -5},
        {"REG_DWORD of 0", true, REG_DWORD, regtest::DwordBytes(0), true, 0},
        {"missing", false, REG_DWORD, {}, false, 77},
        {"REG_SZ \"1\": four bytes with its terminator", true, REG_SZ, TextBytes(u"1"), false, 77},
        {"REG_BINARY of four bytes", true, REG_BINARY, regtest::DwordBytes(1), false, 77},
        {"REG_DWORD of two bytes", true, REG_DWORD, {1, 2}, false, 77},
        {"REG_DWORD of eight bytes", true, REG_DWORD, {1, 2, 3, 4, 5, 6, 7, 8}, false, 77},
        {"REG_QWORD", true, REG_QWORD, {1, 0, 0, 0, 0, 0, 0, 0}, false, 77},
        {"REG_DWORD_BIG_ENDIAN", true, REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, false, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHDeleteKeyW(HKEY_CURRENT_USER, kKey);
        if (c.present)
            regtest::Put(HKEY_CURRENT_USER, kKey, u"PaperSize", c.type, c.bytes);
        // Starting at 12, neither the value read nor the default 77, shows that every case writes
        // the output.
        int32_t value = 12;
        EXPECT_EQ(LRegGetDword(HKEY_CURRENT_USER, kKey, u"PaperSize", 77, value), c.read);
        EXPECT_EQ(value, c.value);
    }
}

TEST_F(RegistryFunctions, KeyExistsWithTheRightsAsked)
{
    EXPECT_FALSE(LRegKeyExists(HKEY_CURRENT_USER, kKey, 0));
    LRegSetString(HKEY_CURRENT_USER, kKey, u"v", 0, u"x");
    EXPECT_TRUE(LRegKeyExists(HKEY_CURRENT_USER, kKey, 0));
    // Creating kKey also created its parents, so this one opens too.
    EXPECT_TRUE(LRegKeyExists(HKEY_CURRENT_USER, u"Software\\Wendrak Software", 0));
    EXPECT_FALSE(LRegKeyExists(HKEY_CURRENT_USER, u"Software\\Wendrak Software\\Other", 0));

    LRegSetString(HKEY_LOCAL_MACHINE, kKey, u"v", 0, u"x");
    winplat::test::SetMachineHiveReadOnly(true);
    // With the machine hive read-only, opening for 0 rights still succeeds, while asking for
    // KEY_SET_VALUE fails. This shows the third argument is the access requested when opening.
    EXPECT_TRUE(LRegKeyExists(HKEY_LOCAL_MACHINE, kKey, 0));
    EXPECT_FALSE(LRegKeyExists(HKEY_LOCAL_MACHINE, kKey, KEY_SET_VALUE));
}

// The "_" companion is removed only when the plain value is absent. The unrelated "keep" value
// survives every case.
TEST_F(RegistryFunctions, DeleteValueTakesThePlainValueElseItsCompanion)
{
    struct Case {
        const char* what;
        bool plain;
        bool companion;
        bool plain_after;
        bool companion_after;
    } cases[] = {
        {"both: only the plain value goes", true, true, false, true},
        {"plain only", true, false, false, false},
        {"companion only", false, true, false, false},
        {"neither", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHDeleteKeyW(HKEY_CURRENT_USER, kKey);
        regtest::Put(HKEY_CURRENT_USER, kKey, u"keep", REG_SZ, TextBytes(u"k"));
        if (c.plain)
            regtest::Put(HKEY_CURRENT_USER, kKey, u"FileName", REG_SZ, TextBytes(u"p"));
        if (c.companion)
            regtest::Put(HKEY_CURRENT_USER, kKey, u"_FileName", REG_BINARY, {1, 2, 3});
        LRegDeleteValue(HKEY_CURRENT_USER, kKey, u"FileName", 0);
        EXPECT_EQ(regtest::Exists(HKEY_CURRENT_USER, kKey, u"FileName"), c.plain_after);
        EXPECT_EQ(regtest::Exists(HKEY_CURRENT_USER, kKey, u"_FileName"), c.companion_after);
        EXPECT_TRUE(regtest::Exists(HKEY_CURRENT_USER, kKey, u"keep"));
    }
    // A missing key is no error.
    LRegDeleteValue(HKEY_CURRENT_USER, u"Software\\Wendrak Software\\Missing", u"FileName", 0);
}

TEST_F(RegistryFunctions, ALongNameHasNoCompanionToDelete)
{
    // "_" and the first 258 characters of the name would be another value.
    std::u16string name = LongText(259);
    std::u16string cut = u"_" + name.substr(0, 258);
    // This value is what cutting the companion name short would produce. It must survive the
    // delete.
    regtest::Put(HKEY_CURRENT_USER, kKey, cut.c_str(), REG_SZ, TextBytes(u"other"));
    LRegDeleteValue(HKEY_CURRENT_USER, kKey, name.c_str(), 0);
    EXPECT_TRUE(regtest::Exists(HKEY_CURRENT_USER, kKey, cut.c_str()));

    WCHAR companion[kLRegTextSize];
    // Too long a name gives false and an empty buffer rather than a truncated name.
    EXPECT_FALSE(LRegCompanionName(name.c_str(), companion));
    EXPECT_EQ(std::u16string(companion), u"");
    // 258 characters plus "_" make 259, which just fits.
    std::u16string fits = name.substr(0, 258);
    EXPECT_TRUE(LRegCompanionName(fits.c_str(), companion));
    EXPECT_EQ(std::u16string(companion), u"_" + fits);
    EXPECT_TRUE(LRegCompanionName(u"FileName", companion));
    EXPECT_EQ(std::u16string(companion), u"_FileName");
}

// Builds root\path with three subkeys, each with two subkeys and values.
void MakeTree(HKEY root, const std::u16string& path)
{
    // The tree has six leaf keys with a value "v": One\A, One\B\Deep and the same under Two and
    // Three. The B keys themselves hold no values.
    for (const char16_t* child : {u"One", u"Two", u"Three"}) {
        for (const char16_t* grandchild : {u"A", u"B\\Deep"}) {
            std::u16string key = path + u"\\" + child + u"\\" + grandchild;
            regtest::Put(root, key.c_str(), u"v", REG_SZ, TextBytes(u"x"));
        }
    }
    // The root of the tree also gets a value, so a delete that spares the key can be told apart
    // from one that empties it.
    regtest::Put(root, path.c_str(), u"top", REG_DWORD, regtest::DwordBytes(1));
}

const WCHAR kTree[] = u"Software\\Wendrak Software\\ZizudeDEZ\\Tree";
// A sibling of kTree under the same product key shows that deleting the tree goes no higher and no
// wider.
const WCHAR kSibling[] = u"Software\\Wendrak Software\\ZizudeDEZ\\Sibling";

TEST_F(RegistryFunctions, DeleteTreeRemovesEverythingBelow)
{
    MakeTree(HKEY_CURRENT_USER, kTree);
    regtest::Put(HKEY_CURRENT_USER, kSibling, u"v", REG_SZ, TextBytes(u"x"));
    LRegDeleteTree(HKEY_CURRENT_USER, kTree);
    EXPECT_FALSE(regtest::KeyExists(HKEY_CURRENT_USER, kTree));
    EXPECT_TRUE(regtest::KeyExists(HKEY_CURRENT_USER, kSibling));
    // An empty path does nothing, a missing key is no error.
    LRegDeleteTree(HKEY_CURRENT_USER, u"");
    // A null path, like an empty one, must not reach the root key. Deleting the tree again covers
    // a missing key.
    LRegDeleteTree(HKEY_CURRENT_USER, nullptr);
    LRegDeleteTree(HKEY_CURRENT_USER, kTree);
    EXPECT_TRUE(regtest::KeyExists(HKEY_CURRENT_USER, kSibling));
}

TEST_F(RegistryFunctions, DeleteEmptyKeyOnlyWhenEmpty)
{
    const WCHAR empty[] = u"Software\\Wendrak Software\\Empty";
    HKEY key = nullptr;
    // This key is created with neither values nor subkeys and is closed at once, since the fixture
    // counts open handles.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, empty, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
    regtest::Put(HKEY_CURRENT_USER, kSibling, u"v", REG_SZ, TextBytes(u"x"));
    MakeTree(HKEY_CURRENT_USER, kTree);

    EXPECT_TRUE(LRegDeleteEmptyKey(HKEY_CURRENT_USER, empty));
    EXPECT_FALSE(regtest::KeyExists(HKEY_CURRENT_USER, empty));
    EXPECT_FALSE(LRegDeleteEmptyKey(HKEY_CURRENT_USER, empty));    // gone already
    EXPECT_FALSE(LRegDeleteEmptyKey(HKEY_CURRENT_USER, kSibling));  // holds a value
    EXPECT_FALSE(LRegDeleteEmptyKey(HKEY_CURRENT_USER, kTree));     // holds subkeys
    // An empty path is refused, so the call never works on the root key itself.
    EXPECT_FALSE(LRegDeleteEmptyKey(HKEY_CURRENT_USER, u""));
    EXPECT_TRUE(regtest::KeyExists(HKEY_CURRENT_USER, kSibling));
    EXPECT_TRUE(regtest::KeyExists(HKEY_CURRENT_USER, kTree));
}

TEST_F(RegistryFunctions, DeleteKey64LeavesAKeyWithSubkeys)
{
    MakeTree(HKEY_CURRENT_USER, kTree);
    regtest::Put(HKEY_CURRENT_USER, kSibling, u"v", REG_SZ, TextBytes(u"x"));
    // This call does not remove a key that has subkeys. The key and its "top" value stay.
    LRegDeleteKey64(HKEY_CURRENT_USER, kTree);
    EXPECT_TRUE(regtest::Exists(HKEY_CURRENT_USER, kTree, u"top"));
    LRegDeleteKey64(HKEY_CURRENT_USER, kSibling);  // values go with their key
    EXPECT_FALSE(regtest::KeyExists(HKEY_CURRENT_USER, kSibling));
    // An empty path and an already deleted key are both tolerated. The fixture still checks that
    // no handle stays open.
    LRegDeleteKey64(HKEY_CURRENT_USER, u"");
    LRegDeleteKey64(HKEY_CURRENT_USER, kSibling);
}

TEST_F(RegistryFunctions, DeleteKeyTree64RemovesSubkeysDepthFirst)
{
    MakeTree(HKEY_CURRENT_USER, kTree);
    regtest::Put(HKEY_CURRENT_USER, kSibling, u"v", REG_SZ, TextBytes(u"x"));
    // Unlike the delete calls above, this one reports the outcome: true only when a key was
    // removed.
    EXPECT_TRUE(LRegDeleteKeyTree64(HKEY_CURRENT_USER, kTree));
    EXPECT_FALSE(regtest::KeyExists(HKEY_CURRENT_USER, kTree));
    EXPECT_TRUE(regtest::KeyExists(HKEY_CURRENT_USER, kSibling));
    EXPECT_FALSE(LRegDeleteKeyTree64(HKEY_CURRENT_USER, kTree));  // missing
    EXPECT_FALSE(LRegDeleteKeyTree64(HKEY_CURRENT_USER, u""));
    EXPECT_FALSE(LRegDeleteKeyTree64(HKEY_CURRENT_USER, nullptr));
    EXPECT_TRUE(LRegDeleteKeyTree64(HKEY_CURRENT_USER, kSibling));  // a key without subkeys
}

TEST_F(RegistryFunctions, ValueContainsIsACaseSensitiveSubstringTest)
{
    // "needle" starts at character 300, beyond anything a bounded read returns, so finding it
    // requires the whole value.
    std::u16string long_value = LongText(300) + u"needle";
    regtest::Put(HKEY_CURRENT_USER, kKey, u"long", REG_SZ, TextBytes(long_value));
    regtest::Put(HKEY_CURRENT_USER, kKey, u"v", REG_SZ, TextBytes(u"hello world"));
    struct Case {
        const WCHAR* name;
        const WCHAR* text;
        bool contains;
    } cases[] = {
        {u"v", u"lo w", true},
        {u"v", u"hello world", true},
        {u"v", u"Hello", false},
        {u"v", u"hello world!", false},
        {u"v", u"", true},
        {u"missing", u"x", false},
        {u"missing", u"", true},
        {u"long", u"needle", true},  // found past the 259 characters of a bounded read
        {u"long", u"haystack", false},
    };
    for (const Case& c : cases) {
        // Each UTF-16 unit is narrowed to a char for the trace, which is enough for these ASCII
        // texts.
        SCOPED_TRACE(std::string(c.text, c.text + std::u16string(c.text).size()));
        EXPECT_EQ(LRegValueContains(HKEY_CURRENT_USER, kKey, c.name, c.text), c.contains);
    }
}

// The whole-value read asks for the size, then for the data: a value that
// grew in between, or a read that failed, leaves the buffer undefined. The
// substring test then answers as for a missing value, never from the
// buffer's leftovers.
TEST_F(RegistryFunctions, ValueContainsReadsNothingFromAFailedRead)
{
    regtest::Put(HKEY_CURRENT_USER, kKey, u"v", REG_SZ, TextBytes(u"hello world"));
    // The needle equals what the injected fill would leave in the buffer. A true result here would
    // therefore mean the leftovers were searched.
    const WCHAR leftovers[] = {0x4141, 0};  // what a buffer of 0x41 bytes holds
    for (DWORD error : {DWORD(ERROR_MORE_DATA), DWORD(ERROR_FILE_NOT_FOUND), DWORD(ERROR_ACCESS_DENIED)}) {
        SCOPED_TRACE(error);
        // The failure is armed again before each of the three calls, because each call makes its
        // own data read.
        winplat::test::FailNextRegistryDataRead(error, 0x41);
        EXPECT_FALSE(LRegValueContains(HKEY_CURRENT_USER, kKey, u"v", leftovers));
        winplat::test::FailNextRegistryDataRead(error, 0x41);
        EXPECT_FALSE(LRegValueContains(HKEY_CURRENT_USER, kKey, u"v", u"hello"));
        winplat::test::FailNextRegistryDataRead(error, 0x41);
        LString whole;
        // Even though the value exists, a failed data read returns false and stores the default,
        // unlike the plain missing-value cases above.
        EXPECT_FALSE(LRegGetLString(HKEY_CURRENT_USER, kKey, u"v", u"default", whole));
        EXPECT_EQ(std::u16string(whole.GetText()), u"default");
    }
    // With nothing armed, the same search succeeds, which shows the injected failures alone caused
    // the false results above.
    EXPECT_TRUE(LRegValueContains(HKEY_CURRENT_USER, kKey, u"v", u"hello"));
}

TEST_F(RegistryFunctions, AppendStringKeepsTheWholeOldText)
{
    struct Case {
        const char* what;
        bool present;
        std::vector<BYTE> old;
        std::u16string result;
    } cases[] = {
        {"missing: a leading space", false, {}, u" added"},
        {"empty", true, TextBytes(u""), u" added"},
        {"short", true, TextBytes(u"abc"), u"abc added"},
        {"259 characters", true, TextBytes(LongText(259)), LongText(259) + u" added"},
        {"260 characters", true, TextBytes(LongText(260)), LongText(260) + u" added"},
        {"600 characters", true, TextBytes(LongText(600)), LongText(600) + u" added"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SHDeleteKeyW(HKEY_CURRENT_USER, kKey);
        if (c.present)
            regtest::Put(HKEY_CURRENT_USER, kKey, u"v", REG_SZ, c.old);
        LRegAppendString(HKEY_CURRENT_USER, kKey, u"v", u"added");
        DWORD type = 0;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, u"v", &type, &bytes));
        EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
        // The result is rewritten as a REG_MULTI_SZ holding one string and two terminators.
        EXPECT_EQ(bytes, TextBytes(c.result, 2));
    }
    // Appending again reads the list's one string.
    LRegAppendString(HKEY_CURRENT_USER, kKey, u"v", u"more");
    LString value;
    EXPECT_TRUE(LRegGetLString(HKEY_CURRENT_USER, kKey, u"v", u"", value));
    EXPECT_EQ(std::u16string(value.GetText()), LongText(600) + u" added more");
}

TEST_F(RegistryFunctions, MultiStringEndsWithTwoTerminators)
{
    const std::u16string texts[] = {u"", u"a b", LongText(300)};
    for (const std::u16string& text : texts) {
        SCOPED_TRACE(text.size());
        LRegSetMultiString(HKEY_CURRENT_USER, kKey, u"v", text.c_str());
        DWORD type = 0;
        std::vector<BYTE> bytes;
        ASSERT_TRUE(regtest::Get(HKEY_CURRENT_USER, kKey, u"v", &type, &bytes));
        EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
        // A list of one string ends with two NULs, so "" is 4 bytes and "a b" is 10. The space
        // does not split the string.
        EXPECT_EQ(bytes.size(), (text.size() + 2) * 2);
        EXPECT_EQ(bytes, TextBytes(text, 2));
    }
}

TEST_F(RegistryFunctions, ReadOnlyMachineHiveReadsAndRefusesWrites)
{
    LRegSetString(HKEY_LOCAL_MACHINE, kKey, u"InstallerPath", 0, u"C:\\Program Files\\ZizudeDEZ");
    // Because "Secret" itself is absent, the delete below would normally remove this companion.
    regtest::Put(HKEY_LOCAL_MACHINE, kKey, u"_Secret", REG_BINARY, {1});
    regtest::Put(HKEY_LOCAL_MACHINE, kKey, u"n", REG_DWORD, regtest::DwordBytes(3));
    MakeTree(HKEY_LOCAL_MACHINE, kTree);
    // From here on every write to the machine hive fails.
    winplat::test::SetMachineHiveReadOnly(true);

    WCHAR buffer[kLRegTextSize];
    EXPECT_TRUE(LRegGetString(HKEY_LOCAL_MACHINE, kKey, u"InstallerPath", u"", buffer));
    EXPECT_EQ(std::u16string(buffer), u"C:\\Program Files\\ZizudeDEZ");
    // Asking write rights for a read fails like a missing value.
    EXPECT_FALSE(LRegGetString(HKEY_LOCAL_MACHINE, kKey, u"InstallerPath", KEY_SET_VALUE, u"d", buffer));
    EXPECT_EQ(std::u16string(buffer), u"d");
    int32_t n = 0;
    EXPECT_TRUE(LRegGetDword(HKEY_LOCAL_MACHINE, kKey, u"n", 0, n));
    EXPECT_EQ(n, 3);

    // Each of these writes and deletes fails without reporting anything. The checks after the hive
    // is made writable again show that each one changed nothing.
    LRegSetString(HKEY_LOCAL_MACHINE, kKey, u"InstallerPath", 0, u"changed");
    LRegSetString(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\New", u"v", 0, u"x");
    LRegSetMultiString(HKEY_LOCAL_MACHINE, kKey, u"list", u"x");
    LRegAppendString(HKEY_LOCAL_MACHINE, kKey, u"InstallerPath", u"more");
    LRegDeleteValue(HKEY_LOCAL_MACHINE, kKey, u"Secret", 0);
    LRegDeleteTree(HKEY_LOCAL_MACHINE, kTree);
    // kKey has values but no subkeys, so on a writable hive this call would remove it.
    LRegDeleteKey64(HKEY_LOCAL_MACHINE, kKey);
    EXPECT_FALSE(LRegDeleteKeyTree64(HKEY_LOCAL_MACHINE, kTree));
    EXPECT_FALSE(LRegDeleteEmptyKey(HKEY_LOCAL_MACHINE, kTree));

    // The hive is made writable again before checking the stored values directly.
    winplat::test::SetMachineHiveReadOnly(false);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_TRUE(regtest::Get(HKEY_LOCAL_MACHINE, kKey, u"InstallerPath", &type, &bytes));
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, TextBytes(u"C:\\Program Files\\ZizudeDEZ"));
    EXPECT_FALSE(regtest::KeyExists(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\New"));
    EXPECT_FALSE(regtest::Exists(HKEY_LOCAL_MACHINE, kKey, u"list"));
    // The companion survives even though "Secret" itself was absent.
    EXPECT_TRUE(regtest::Exists(HKEY_LOCAL_MACHINE, kKey, u"_Secret"));
    EXPECT_TRUE(regtest::Exists(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software\\ZizudeDEZ\\Tree\\One\\A", u"v"));
}

TEST_F(RegistryFunctions, FailedWritesLeaveTheOldValue)
{
    LRegSetString(HKEY_CURRENT_USER, kKey, u"v", 0, u"old");
    // From here on every value write fails with this error. Creating keys is not affected, so only
    // the values are checked.
    winplat::test::FailRegistryValueWrites(ERROR_REGISTRY_IO_FAILED);
    LRegSetString(HKEY_CURRENT_USER, kKey, u"v", 0, u"new");
    LRegAppendString(HKEY_CURRENT_USER, kKey, u"v", u"more");
    LRegSetMultiString(HKEY_CURRENT_USER, kKey, u"w", u"x");
    // Writes are restored before reading back. The fixture also restores them if a check stops the
    // test early.
    winplat::test::FailRegistryValueWrites(0);
    WCHAR buffer[kLRegTextSize];
    EXPECT_TRUE(LRegGetString(HKEY_CURRENT_USER, kKey, u"v", u"", buffer));
    EXPECT_EQ(std::u16string(buffer), u"old");
    // The failed multi-string write leaves no "w" at all, not even an empty one.
    EXPECT_FALSE(regtest::Exists(HKEY_CURRENT_USER, kKey, u"w"));
}

}  // namespace
