// Registry values: exact types and byte counts, size queries, names,
// enumeration order and the rights of handles.
#include <gtest/gtest.h>

#include "registry_support.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

const WCHAR kKey[] = u"Software\\Wendrak Software\\ZizudeDEZ\\Settings";

// One stored value: a label for the trace, its type, and the exact bytes that must come back.
struct ValueCase {
    const char* what;
    DWORD type;
    std::vector<BYTE> bytes;
};

std::vector<ValueCase> ValueCases()
{
    std::vector<BYTE> large(1000);
    // Every seventh byte is zero and the rest count up modulo 256, so index 7 holds 0 and index
    // 300 holds 44; binary data must not be cut at a zero.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<BYTE>(i % 7 == 0 ? 0 : i);
    // The REG_SZ cases, including an odd byte count and no terminator, and the 3-byte REG_DWORD
    // expect their bytes stored untouched: no terminator added and no length rounded.
    return {
        {"REG_SZ stored without terminator", REG_SZ, rtest::TextBytes(u"abc", false)},
        {"REG_SZ stored with terminator", REG_SZ, rtest::TextBytes(u"abc", true)},
        {"REG_SZ of an odd byte count", REG_SZ, {'a', 0, 'b'}},
        {"REG_SZ that is empty", REG_SZ, {}},
        {"REG_EXPAND_SZ", REG_EXPAND_SZ, rtest::TextBytes(u"%TEMP%\\x", true)},
        {"REG_MULTI_SZ", REG_MULTI_SZ, rtest::TextBytes(std::u16string(u"a\0bc\0", 5), true)},
        {"REG_DWORD", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {"REG_DWORD of 3 bytes", REG_DWORD, {1, 2, 3}},
        {"REG_BINARY with zeros", REG_BINARY, large},
        {"a type Windows does not name", 0x1234, {9}},
    };
}

class RegistryValues : public testing::Test
{
protected:
    void SetUp() override
    {
        // Deletes the key with its values, so each test starts empty; the counts and enumeration
        // orders below depend on that.
        SHDeleteKeyW(HKEY_CURRENT_USER, kKey);
        key_ = rtest::CreateKey(HKEY_CURRENT_USER, kKey);
    }
    void TearDown() override { RegCloseKey(key_); }
    HKEY key_ = nullptr;
};

TEST_F(RegistryValues, KeepTheirTypeAndExactBytes)
{
    // The same name is reused, so each case overwrites the previous case's type and size.
    for (const ValueCase& c : ValueCases()) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(rtest::SetBytes(key_, u"Value", c.type, c.bytes), ERROR_SUCCESS);
        // The size-only query.
        DWORD type = 0, size = 0;
        ASSERT_EQ(RegQueryValueExW(key_, u"Value", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(size, c.bytes.size());
        // Into a larger buffer: the bytes after the value stay as they were.
        std::vector<BYTE> buffer(c.bytes.size() + 4, 0xCC);
        // The buffer is four bytes larger than the value and filled with 0xCC; for abc without
        // terminator that is 6 bytes of value in 10.
        size = static_cast<DWORD>(buffer.size());
        ASSERT_EQ(RegQueryValueExW(key_, u"Value", nullptr, &type, buffer.data(), &size), ERROR_SUCCESS);
        // On success the size comes back as the value's length, not the buffer's.
        EXPECT_EQ(size, c.bytes.size());
        EXPECT_EQ(std::vector<BYTE>(buffer.begin(), buffer.begin() + size), c.bytes);
        EXPECT_EQ(std::vector<BYTE>(buffer.begin() + size, buffer.end()), std::vector<BYTE>(4, 0xCC));
    }
}

TEST_F(RegistryValues, TooSmallBufferGivesMoreDataAndTheNeededSize)
{
    std::vector<BYTE> text = rtest::TextBytes(u"Untitled.pdf", true);
    ASSERT_EQ(rtest::SetBytes(key_, u"FileName", REG_SZ, text), ERROR_SUCCESS);
    // Untitled.pdf with its terminator is 26 bytes; the buffer holds 25.
    std::vector<BYTE> buffer(text.size() - 1, 0xCC);
    DWORD type = 0, size = static_cast<DWORD>(buffer.size());
    EXPECT_EQ(RegQueryValueExW(key_, u"FileName", nullptr, &type, buffer.data(), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // On ERROR_MORE_DATA nothing is copied, so the buffer keeps its filler.
    EXPECT_EQ(buffer, std::vector<BYTE>(text.size() - 1, 0xCC));
}

TEST_F(RegistryValues, MissingValuesAndTheDefaultValue)
{
    // Preset to other values; only the status is checked on a miss.
    DWORD size = 7, type = 99;
    EXPECT_EQ(RegQueryValueExW(key_, u"Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteValueW(key_, u"Missing"), ERROR_FILE_NOT_FOUND);
    // A null name and an empty name both mean the default value.
    ASSERT_EQ(rtest::SetBytes(key_, nullptr, REG_SZ, rtest::TextBytes(u"d", true)), ERROR_SUCCESS);
    std::vector<BYTE> read;
    ASSERT_EQ(rtest::ReadBytes(key_, u"", &type, &read), ERROR_SUCCESS);
    EXPECT_EQ(read, rtest::TextBytes(u"d", true));
    EXPECT_EQ(RegDeleteValueW(key_, u""), ERROR_SUCCESS);
    // After the delete through the empty name, the null name finds nothing either, so both name
    // the same value.
    EXPECT_EQ(RegQueryValueExW(key_, nullptr, nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryValues, NamesIgnoreCaseAndKeepTheirSpelling)
{
    struct NameCase {
        const WCHAR* set;
        const WCHAR* other_case;
    } cases[] = {
        {u"ActualFileName", u"ACTUALFILENAME"},
        {u"\u00e9t\u00e9", u"\u00c9T\u00c9"},   // Latin-1
        {u"\u0434\u043e\u043c", u"\u0414\u041e\u041c"},  // Cyrillic
    };
    for (const NameCase& c : cases) {
        // The second write, spelled in the other case, lands on the same value; reading by the
        // first spelling gives its bytes {2}.
        ASSERT_EQ(rtest::SetBytes(key_, c.set, REG_BINARY, {1}), ERROR_SUCCESS);
        ASSERT_EQ(rtest::SetBytes(key_, c.other_case, REG_BINARY, {2}), ERROR_SUCCESS);
        DWORD type = 0;
        std::vector<BYTE> read;
        ASSERT_EQ(rtest::ReadBytes(key_, c.set, &type, &read), ERROR_SUCCESS);
        EXPECT_EQ(read, std::vector<BYTE>{2});
    }
    DWORD count = 0;
    ASSERT_EQ(RegQueryInfoKeyW(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // One value per case, so case folding covered the Latin-1 and Cyrillic letters too.
    ASSERT_EQ(count, 3u);
    for (DWORD i = 0; i < count; ++i) {
        WCHAR name[32];
        DWORD name_count = 32;
        ASSERT_EQ(RegEnumValueW(key_, i, name, &name_count, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
        // Enumeration gives the first spelling, in the order the names were first set.
        EXPECT_EQ(std::u16string(name, name_count), std::u16string(cases[i].set));
    }
}

TEST_F(RegistryValues, EnumerateInTheOrderFirstSet)
{
    for (const WCHAR* name : {u"c", u"a", u"b"})
        ASSERT_EQ(rtest::SetBytes(key_, name, REG_BINARY, {1, 2, 3}), ERROR_SUCCESS);
    ASSERT_EQ(rtest::SetBytes(key_, u"a", REG_BINARY, {4}), ERROR_SUCCESS);  // keeps its place
    ASSERT_EQ(RegDeleteValueW(key_, u"c"), ERROR_SUCCESS);
    ASSERT_EQ(rtest::SetBytes(key_, u"c", REG_DWORD, {5, 0, 0, 0}), ERROR_SUCCESS);  // now last
    std::u16string order;
    for (DWORD i = 0;; ++i) {
        WCHAR name[8];
        DWORD name_count = 8, type = 0, size = 0;
        LSTATUS status = RegEnumValueW(key_, i, name, &name_count, nullptr, &type, nullptr, &size);
        if (status == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(status, ERROR_SUCCESS);
        order.append(name, name_count);
        // Each name is followed by its data size as a digit: a has 1 byte, b 3 and the new c 4,
        // giving a1b3c4.
        order += static_cast<WCHAR>(u'0' + size);
    }
    EXPECT_EQ(order, u"a1b3c4");

    // Buffers too small for the name or for the data.
    WCHAR name[8];
    DWORD name_count = 1;
    // name_count counts characters including the terminator, so room for one character cannot hold
    // a and its terminator.
    EXPECT_EQ(RegEnumValueW(key_, 0, name, &name_count, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    BYTE data[2];
    DWORD size = sizeof data;
    name_count = 8;
    // Index 1 is b with 3 bytes of data, more than the 2-byte buffer holds; size reports the 3
    // needed.
    EXPECT_EQ(RegEnumValueW(key_, 1, name, &name_count, nullptr, nullptr, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
}

TEST_F(RegistryValues, HandlesRefuseWhatTheirRightsDoNotCover)
{
    ASSERT_EQ(rtest::SetBytes(key_, u"v", REG_BINARY, {1}), ERROR_SUCCESS);
    struct AccessCase {
        const char* what;
        REGSAM access;
        bool may_read;
        bool may_write;
        bool may_enumerate;
    } cases[] = {
        {"KEY_READ", KEY_READ, true, false, true},
        {"KEY_READ in the 64-bit view", KEY_READ | KEY_WOW64_64KEY, true, false, true},
        {"GENERIC_READ", GENERIC_READ, true, false, true},
        {"KEY_SET_VALUE", KEY_SET_VALUE, false, true, false},
        {"KEY_QUERY_VALUE", KEY_QUERY_VALUE, true, false, false},
        {"KEY_ALL_ACCESS", KEY_ALL_ACCESS, true, true, true},
    };
    for (const AccessCase& c : cases) {
        SCOPED_TRACE(c.what);
        HKEY key = nullptr;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, c.access, &key), ERROR_SUCCESS);
        DWORD size = 0;
        // Querying only the size is enough to test the read right.
        EXPECT_EQ(RegQueryValueExW(key, u"v", nullptr, nullptr, nullptr, &size),
                  c.may_read ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
        EXPECT_EQ(rtest::SetBytes(key, u"w", REG_BINARY, {2}), c.may_write ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
        // When writing is allowed, w was just written, so the delete succeeds.
        EXPECT_EQ(RegDeleteValueW(key, u"w"), c.may_write ? ERROR_SUCCESS : ERROR_ACCESS_DENIED);
        WCHAR name[8];
        DWORD name_count = 8;
        // The key has no subkeys, so an allowed enumeration ends at once with ERROR_NO_MORE_ITEMS.
        EXPECT_EQ(RegEnumKeyExW(key, 0, name, &name_count, nullptr, nullptr, nullptr, nullptr),
                  c.may_enumerate ? ERROR_NO_MORE_ITEMS : ERROR_ACCESS_DENIED);
        RegCloseKey(key);
    }
}

TEST_F(RegistryValues, BadArgumentsAndHandles)
{
    BYTE data[4];
    // A data buffer without a size pointer gives ERROR_INVALID_PARAMETER even though v does not
    // exist, so this check comes before the lookup.
    EXPECT_EQ(RegQueryValueExW(key_, u"v", nullptr, nullptr, data, nullptr), ERROR_INVALID_PARAMETER);
    // Null data with a nonzero size is refused with ERROR_NOACCESS.
    EXPECT_EQ(RegSetValueExW(key_, u"v", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
    DWORD size = 4;
    // A made-up handle value and HKEY_CLASSES_ROOT both give ERROR_INVALID_HANDLE here.
    EXPECT_EQ(RegQueryValueExW(reinterpret_cast<HKEY>(0x1234), u"v", nullptr, nullptr, data, &size),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegQueryValueExW(HKEY_CLASSES_ROOT, u"v", nullptr, nullptr, data, &size), ERROR_INVALID_HANDLE);
    HKEY closed = rtest::CreateKey(HKEY_CURRENT_USER, u"Software\\Closed");
    ASSERT_EQ(RegCloseKey(closed), ERROR_SUCCESS);
    // A handle is gone after its first close, so closing it again fails.
    EXPECT_EQ(RegCloseKey(closed), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryValues, AFailedWriteLeavesTheOldValue)
{
    ASSERT_EQ(rtest::SetBytes(key_, u"v", REG_BINARY, {1}), ERROR_SUCCESS);
    // Value writes fail with this code until it is set back to 0; both overwriting and creating a
    // value are covered.
    winplat::test::FailRegistryValueWrites(ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(rtest::SetBytes(key_, u"v", REG_BINARY, {2, 3}), ERROR_REGISTRY_IO_FAILED);
    EXPECT_EQ(rtest::SetBytes(key_, u"new", REG_BINARY, {4}), ERROR_REGISTRY_IO_FAILED);
    winplat::test::FailRegistryValueWrites(0);
    DWORD type = 0;
    std::vector<BYTE> bytes;
    ASSERT_EQ(rtest::ReadBytes(key_, u"v", &type, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(bytes, std::vector<BYTE>{1});
    // The failed creation left no value behind, and once writes work again the same creation
    // succeeds.
    EXPECT_EQ(rtest::ReadBytes(key_, u"new", &type, &bytes), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(rtest::SetBytes(key_, u"new", REG_BINARY, {4}), ERROR_SUCCESS);
}

}  // namespace
