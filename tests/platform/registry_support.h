#pragma once
// Small helpers of the registry, loader and winreg tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "winplat/registry.h"

namespace rtest {

// Creates (or opens) root\path with the given rights; fails the test when
// that does not work.
inline HKEY CreateKey(HKEY root, const WCHAR* path, REGSAM access = KEY_ALL_ACCESS)
{
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    return key;
}

// The UTF-16 bytes of a text, with or without its terminator.
inline std::vector<BYTE> TextBytes(const std::u16string& text, bool terminated)
{
    std::vector<BYTE> bytes;
    for (WCHAR c : text + (terminated ? std::u16string(1, u'\0') : std::u16string())) {
        bytes.push_back(static_cast<BYTE>(c & 0xFF));
        bytes.push_back(static_cast<BYTE>(c >> 8));
    }
    return bytes;
}

// An ASCII text as UTF-16.
inline std::u16string Ascii16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// An ASCII text from UTF-16 (ASCII only).
inline std::string Utf8Of(const std::u16string& text) { return std::string(text.begin(), text.end()); }

inline LSTATUS SetBytes(HKEY key, const WCHAR* name, DWORD type, const std::vector<BYTE>& bytes)
{
    return RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
}

// Reads a whole value; the status of the query.
inline LSTATUS ReadBytes(HKEY key, const WCHAR* name, DWORD* type, std::vector<BYTE>* bytes)
{
    DWORD size = 0;
    LSTATUS status = RegQueryValueExW(key, name, nullptr, type, nullptr, &size);
    if (status != ERROR_SUCCESS)
        return status;
    bytes->assign(size, 0);
    return RegQueryValueExW(key, name, nullptr, type, bytes->data(), &size);
}

inline std::string WinregTool() { return std::string(VELLUM_BINARY_DIR) + "/bin/winreg"; }

inline std::string RunCommand(const std::string& command, int* status)
{
    return vtest::RunCommand(command, status);
}

}  // namespace rtest
