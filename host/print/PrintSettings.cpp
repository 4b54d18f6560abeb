/*
 * Writes the plug-in settings as values under one HKEY_CURRENT_USER key and reads them back. It
 * also converts paths and text between the host's UTF-8 form and Windows UTF-16. Every Put goes
 * through PutValue, which opens the key for that write alone and records its status in
 * g_lastStatus for GetPrintRegistryStatus. PutPrintRasterPages reads flags before rewriting it.
 * Host paths become Windows paths in PrintWindowsPath, are measured by PrintWindowsPathLength with
 * PrintFullPath's help, and go back to host form in PrintHostPath.
 */
#include "host/print/PrintSettings.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "winplat/crt.h"
#include "winplat/file.h"
#include "winplat/registry.h"
#include "winplat/registry_status.h"

namespace {

constexpr const WCHAR* kSettingsKey = u"Software\\Wendrak Software\\ZizudeDEZ\\Settings";

// Holds the status of the latest PutValue, and is success until one runs.
LSTATUS g_lastStatus = ERROR_SUCCESS;

bool PutValue(const WCHAR* name, DWORD type, const void* bytes, DWORD size)
{
    HKEY key = nullptr;
    // The key is created when missing, so a first write to an empty registry can succeed.
    LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status == ERROR_SUCCESS) {
        status = RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(bytes), size);
        RegCloseKey(key);
    }
    g_lastStatus = status;
    return status == ERROR_SUCCESS;
}

bool PutText(const WCHAR* name, const std::u16string& text)
{
    // The size counts the terminator: "ab" is (2 + 1) * 2 = 6 bytes.
    return PutValue(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

// A REG_SZ value's text without its terminator; "" when missing. With
// ownWrite, the text this process last wrote there (none: ""), whatever a
// job beside it wrote since.
std::u16string GetText(const WCHAR* name, bool ownWrite = false)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return std::u16string();
    DWORD type = 0, size = 0;
    std::vector<BYTE> bytes;
    if (ownWrite) {
        if (winplat::QueryValueThisProcessWrote(key, name, &type, &bytes) != ERROR_SUCCESS || type != REG_SZ)
            bytes.clear();
    } else if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ) {
        // The first query gave only the size; this buffer receives the bytes.
        bytes.assign(size, 0);
        if (RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS)
            bytes.clear();
    }
    RegCloseKey(key);
    std::u16string text;
    // Bytes pair into little-endian units up to the first NUL. An odd last byte is dropped, and a
    // value of another type gives "".
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char16_t unit = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (!unit)
            break;
        text.push_back(unit);
    }
    return text;
}

}  // namespace

std::u16string PrintUtf16(const std::string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the number of continuation bytes, and a byte below 0xC0 stands for
        // itself. The mask keeps the lead's payload: "é" (C3 A9) gives 0x03 & 0x1F = 0x03, then
        // 0x03 << 6 | 0x29 = 0xE9.
        size_t extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t code = extra ? (c & (0x3F >> extra)) : c;
        for (size_t k = 1; k <= extra && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        // A code point above 0xFFFF becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600,
        // which gives 0xD83D and then 0xDE00.
        if (code >= 0x10000) {
            code -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

namespace {

bool IsWindowsPath(const std::string& path)
{
    bool drive = path.size() >= 2 && path[1] == ':' &&
                 ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    return drive || path.compare(0, 2, "\\\\") == 0;
}

}  // namespace

std::u16string PrintWindowsPath(const std::string& path)
{
    if (IsWindowsPath(path))
        return PrintUtf16(path);
    std::string host = path;
    if (host.empty() || host[0] != '/') {
        char* here = getcwd(nullptr, 0);
        host = std::string(here ? here : "") + "/" + host;
        std::free(here);
    }
    std::u16string windows = u"Z:";
    for (char16_t c : PrintUtf16(host))
        windows.push_back(c == u'/' ? u'\\' : c);
    return windows;
}

std::u16string PrintFullPath(const std::u16string& path)
{
    if (path.empty())
        return path;
    // The size GetFullPathNameW asks for when the buffer is short.
    std::u16string full(MAX_PATH, u'\0');
    // The first call gets MAX_PATH units. A longer name makes the call return the size it needs,
    // terminator included. The buffer grows to that size, and the second call returns one less,
    // which fits. A result of 0 is a failure, and the path comes back unchanged.
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
        if (length == 0)
            break;
        if (length < full.size())
            return full.substr(0, length);
        full.assign(length, u'\0');
    }
    return path;
}

size_t PrintWindowsPathLength(const std::string& path)
{
    std::u16string windows = PrintWindowsPath(path);
    // Only a drive and colon with no separator after them is drive-relative; "Z:\a" and "\\srv\a"
    // are counted as they stand.
    bool driveRelative = windows.size() >= 2 && windows[1] == u':' &&
                         (windows.size() == 2 || (windows[2] != u'\\' && windows[2] != u'/'));
    if (!driveRelative)
        return windows.size();
    std::u16string folder = PrintFullPath(windows.substr(0, 2));
    if (folder.size() < 3)
        return windows.size();
    bool separated = folder.back() == u'\\' || windows.size() == 2;
    return folder.size() + (separated ? 0 : 1) + (windows.size() - 2);
}

std::string PrintHostPath(const std::u16string& path)
{
    std::string text = PrintUtf8(path);
    // Only Z: with a separator after the colon is turned into host form; "Z:a" and "C:\a" stay as
    // they are.
    if (text.size() < 3 || (text[0] != 'Z' && text[0] != 'z') || text[1] != ':' || (text[2] != '\\' && text[2] != '/'))
        return text;
    std::string host = text.substr(2);
    for (char& c : host) {
        if (c == '\\')
            c = '/';
    }
    return host;
}

bool PutPrintFileName(const std::u16string& path) { return PutText(u"FileName", path); }

bool PutPrintPaperSize(DWORD paperSize) { return PutValue(u"PaperSize", REG_DWORD, &paperSize, sizeof(paperSize)); }

bool PutPrintRasterPages(bool raster)
{
    std::string flags = PrintUtf8(GetText(u"flags"));
    // strtoll gives 0 for a missing or non-numeric value, so bit 0 is then the only bit set. The
    // result is written as twelve zero-padded digits: "000000000006" with raster becomes
    // "000000000007".
    long long value = std::strtoll(flags.c_str(), nullptr, 10);
    value = raster ? (value | 1) : (value & ~1LL);
    char text[32];
    crt::snprintf(text, sizeof(text), "%012lld", value);
    return PutText(u"flags", PrintUtf16(text));
}

std::string PrintRegistryProblem(LSTATUS status)
{
    // The platform's own description of the failure is preferred, and the bare status number is
    // used only when it gives none.
    std::string problem = winplat::DescribeRegistryFailure();
    if (!problem.empty())
        return problem;
    return "the registry answered error " + std::to_string(status);
}

LSTATUS GetPrintRegistryStatus() { return g_lastStatus; }

// The plug-in runs in this process: what it wrote is this job's name, where
// another job sharing the registry may have written its own since.
std::u16string GetPrintActualFileName() { return GetText(u"ActualFileName", true); }

std::string PrintUtf8(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t code = text[i];
        // A high surrogate joins the low one after it into one code point; either one alone is
        // encoded by its own value.
        if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (code >> 6)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (code >> 12)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}
