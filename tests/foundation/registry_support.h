#pragma once
// Helpers of the registry function tests: raw values in and out, texts as
// UTF-16 bytes, and a fixture that finds handles left open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winplat/registry.h"
#include "winplat/testing.h"

namespace regtest {

// The product's key, above its settings key.
const WCHAR kProduct[] = u"Software\\Wendrak Software\\ZizudeDEZ";
const WCHAR kKey[] = u"Software\\Wendrak Software\\ZizudeDEZ\\Settings";

// Writes a value's raw bytes, creating the key.
inline void Put(HKEY root, const WCHAR* key_path, const WCHAR* name, DWORD type, const std::vector<BYTE>& bytes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(root, key_path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
    RegCloseKey(key);
}

// Reads a value's type and raw bytes; false when the key or value is missing.
inline bool Get(HKEY root, const WCHAR* key_path, const WCHAR* name, DWORD* type, std::vector<BYTE>* bytes)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, key_path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    DWORD size = 0;
    bool found = RegQueryValueExW(key, name, nullptr, type, nullptr, &size) == ERROR_SUCCESS;
    if (found) {
        bytes->assign(size, 0);
        found = RegQueryValueExW(key, name, nullptr, type, bytes->data(), &size) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return found;
}

inline bool Exists(HKEY root, const WCHAR* key_path, const WCHAR* name)
{
    DWORD type = 0;
    std::vector<BYTE> bytes;
    return Get(root, key_path, name, &type, &bytes);
}

inline bool KeyExists(HKEY root, const WCHAR* key_path)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, key_path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The UTF-16 bytes of a text followed by `terminators` NULs.
inline std::vector<BYTE> TextBytes(const std::u16string& text, int terminators = 1)
{
    std::vector<BYTE> bytes;
    for (WCHAR c : text) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    bytes.insert(bytes.end(), static_cast<size_t>(terminators) * 2, 0);
    return bytes;
}

inline std::vector<BYTE> DwordBytes(DWORD value)
{
    return {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
            static_cast<BYTE>(value >> 24)};
}

// count characters of a repeating pattern that names each position's tens.
inline std::u16string LongText(size_t count)
{
    std::u16string text;
    for (size_t i = 0; i < count; ++i)
        text.push_back(static_cast<WCHAR>(i % 10 == 0 ? u'A' + (i / 10) % 26 : u'0' + i % 10));
    return text;
}

// Starts each test with no settings key and ends it by checking that every
// key handle was closed, whatever the test made fail.
class RegistryTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SHDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Wendrak Software");
        SHDeleteKeyW(HKEY_LOCAL_MACHINE, u"Software\\Wendrak Software");
    }
    void TearDown() override
    {
        winplat::test::SetMachineHiveReadOnly(false);
        winplat::test::FailRegistryValueWrites(0);
        winplat::test::FailNextRegistryDataRead(0, 0);
        EXPECT_EQ(winplat::test::CountOpenRegistryKeys(), 0u);
    }
};

}  // namespace regtest
