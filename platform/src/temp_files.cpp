// The temporary folder and unique temporary file names.
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "file_errors.h"
#include "path_map.h"
#include "winplat/errors.h"
#include "winplat/file.h"
#include "winplat/kernel.h"

namespace {

// "<folder>\<prefix><hex>.tmp", the hex digits in upper case without
// leading zeros.
std::u16string TempName(const std::u16string& folder, const std::u16string& prefix, unsigned number)
{
    static const char digits[] = "0123456789ABCDEF";
    std::u16string hex;
    do {
        hex.insert(hex.begin(), static_cast<WCHAR>(digits[number & 0xF]));
        number >>= 4;
    } while (number);
    return folder + prefix + hex + u".tmp";
}

}  // namespace

DWORD GetTempPathW(DWORD buffer_length, LPWSTR buffer)
{
    const char* env = getenv("TMPDIR");
    std::string host = env && env[0] == '/' ? env : "/tmp";
    while (host.size() > 1 && host.back() == '/')
        host.pop_back();
    std::u16string path = winplat::WindowsPathFromHost(host);
    if (path.back() != u'\\')
        path.push_back(u'\\');
    return winplat::CopyPathOut(path, buffer_length, buffer);
}

UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR name)
{
    if (!folder || !name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::u16string base(folder);
    if (!base.empty() && !winplat::IsPathSeparator(base.back()))
        base.push_back(u'\\');
    std::u16string start;
    for (size_t i = 0; prefix && prefix[i] && i < 3; ++i)
        start.push_back(prefix[i]);
    // The longest name, four hex digits, must fit in MAX_PATH.
    if (TempName(base, start, 0xFFFF).size() + 1 > MAX_PATH) {
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return 0;
    }
    auto put = [&](unsigned number) {
        std::u16string text = TempName(base, start, number);
        text.copy(name, text.size());
        name[text.size()] = 0;
    };
    if (unique != 0) {
        put(unique & 0xFFFF);
        return unique;
    }
    DWORD attributes = GetFileAttributesW(base.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    // Start from the clock, as Windows does, and the process, so that two
    // processes seldom try the same numbers.
    unsigned number = (GetTickCount() + static_cast<unsigned>(getpid()) * 40503u) & 0xFFFF;
    for (unsigned tries = 0; tries < 0xFFFF; ++tries, number = (number + 1) & 0xFFFF) {
        if (number == 0)
            number = 1;
        std::u16string text = TempName(base, start, number);
        HANDLE file = CreateFileW(text.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            put(number);
            SetLastError(ERROR_SUCCESS);
            return number;
        }
        // A taken name (also a folder of that name) moves on to the next
        // number; anything else, such as a folder we may not write, ends.
        DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS && !(error == ERROR_ACCESS_DENIED &&
                                             GetFileAttributesW(text.c_str()) != INVALID_FILE_ATTRIBUTES)) {
            SetLastError(error);
            return 0;
        }
    }
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}
