#pragma once
// Small helpers for the file tests: files made and read through the
// platform, and the host paths behind Windows paths.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "path_map.h"
#include "winplat/winplat.h"

namespace filetest {

inline std::string Host(const std::u16string& path)
{
    std::string host;
    EXPECT_EQ(winplat::MapWindowsPath(path.c_str(), &host), static_cast<DWORD>(ERROR_SUCCESS));
    return host;
}

inline HANDLE Open(const std::u16string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags = 0)
{
    return CreateFileW(path.c_str(), access, share, nullptr, disposition, flags, nullptr);
}

// Writes a whole file (created or truncated); true when every byte went.
inline bool WriteText(const std::u16string& path, const std::string& text)
{
    HANDLE file = Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == text.size();
}

// The whole content of a file, read through the platform; "<missing>" when
// it cannot be opened.
inline std::string ReadText(const std::u16string& path)
{
    HANDLE file = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(file);
    return text;
}

inline bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A fresh folder under C: for one test.
inline std::u16string MakeFolder(const std::u16string& path)
{
    EXPECT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << GetLastError();
    return path;
}

}  // namespace filetest
