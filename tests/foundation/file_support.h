#pragma once
// Helpers of the file tests: whole files written and read straight through
// the platform (never through the code under test), folders under C:, and
// long names.
#include <gtest/gtest.h>

#include <string>

#include "winplat/winplat.h"

namespace filetest {

// Writes a whole file (created or truncated); true when every byte went.
inline bool WriteBytes(const std::u16string& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// The whole content of a file; "<missing>" when it cannot be opened.
inline std::string ReadBytes(const std::u16string& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string bytes;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got > 0)
        bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

inline bool Exists(const std::u16string& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A fresh folder for one test.
inline std::u16string MakeFolder(const std::u16string& path)
{
    EXPECT_TRUE(CreateDirectoryW(path.c_str(), nullptr)) << GetLastError();
    return path;
}

// A name of count characters: "n0123456789012..." (digits after the 'n').
inline std::u16string Name(size_t count)
{
    std::u16string name;
    for (size_t i = 0; i < count; ++i)
        name += i == 0 ? u'n' : static_cast<char16_t>(u'0' + i % 10);
    return name;
}

// An open of the file that shares nothing but what is asked, for provoking
// sharing violations; closed when the holder goes.
class Holder
{
public:
    Holder(const std::u16string& path, DWORD access, DWORD share)
        : handle_(CreateFileW(path.c_str(), access, share, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
        EXPECT_NE(handle_, INVALID_HANDLE_VALUE) << GetLastError();
    }
    ~Holder() { Release(); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

    HANDLE Get() const { return handle_; }
    void Release()
    {
        if (handle_ != INVALID_HANDLE_VALUE)
            CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

}  // namespace filetest
