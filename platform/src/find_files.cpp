// FindFirstFileW, FindNextFileW and FindClose over a listing of one folder.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <new>
#include <vector>

#include "file_errors.h"
#include "file_info.h"
#include "file_records.h"
#include "file_time_ticks.h"
#include "kernel_object.h"
#include "path_map.h"
#include "text_utf.h"
#include "winplat/crt.h"
#include "winplat/errors.h"
#include "winplat/file.h"

namespace winplat {
namespace {

class FindObject : public KernelObject
{
public:
    std::vector<WIN32_FIND_DATAW> entries;
    size_t next = 0;
};

WCHAR Fold(WCHAR c) { return crt::towupper(c); }

// '*' matches any run, '?' one character; letters without regard to case.
bool Matches(const WCHAR* pattern, const WCHAR* name)
{
    // Iterative wildcard matching with one backtrack point per '*'.
    const WCHAR* star = nullptr;
    const WCHAR* resume = nullptr;
    while (*name) {
        if (*pattern == u'*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == u'?' || (*pattern && Fold(*pattern) == Fold(*name))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == u'*')
        ++pattern;
    return *pattern == 0;
}

// The Windows rules on top of the wildcards: "*.*" is every name, and a
// pattern ending in "." asks for names without an extension.
bool NameMatches(const std::u16string& pattern, const std::u16string& name)
{
    if (pattern == u"*" || pattern == u"*.*")
        return true;
    if (pattern.size() > 1 && pattern.back() == u'.') {
        if (name.find(u'.') != std::u16string::npos && name != u"." && name != u"..")
            return false;
        std::u16string trimmed = pattern;
        while (!trimmed.empty() && trimmed.back() == u'.')
            trimmed.pop_back();
        return Matches(trimmed.c_str(), name.c_str());
    }
    return Matches(pattern.c_str(), name.c_str());
}

// A host name the platform can reach: valid UTF-8 of Windows characters
// that fits a find record.
bool IsReachableName(const char* host_name, std::u16string* name)
{
    size_t length = strlen(host_name);
    *name = FromUtf8(host_name, length);
    if (name->size() >= MAX_PATH || ToUtf8(*name) != std::string(host_name, length))
        return false;
    for (WCHAR c : *name)
        if (IsBadNameCharacter(c) || c == u'\\')
            return false;
    return true;
}

// The record of the entry at host, looked at through its open folder
// (folder_fd, its name there host_name) when those are given.
bool MakeEntry(const std::string& host, const std::u16string& name, WIN32_FIND_DATAW* data, int folder_fd = AT_FDCWD,
               const char* host_name = nullptr)
{
    if (!host_name)
        host_name = host.c_str();
    // The entry itself first: only a link needs a second look, at what it
    // leads to (a dangling link shows as itself).
    struct stat link;
    struct timespec birth;
    if (!StatEntryWithBirth(folder_fd, host_name, false, &link, &birth))
        return false;
    struct stat st = link;
    bool is_link = S_ISLNK(link.st_mode);
    if (is_link && !StatEntryWithBirth(folder_fd, host_name, true, &st, &birth)) {
        st = link;  // dangling: its times are the link's, without a birth time
        birth = {0, -1};
    }
    *data = WIN32_FIND_DATAW();
    FileRecord record = ReadFileRecord(-1, host, st);
    data->dwFileAttributes = AttributesFromHost(st, record);
    if (is_link)
        data->dwFileAttributes = (data->dwFileAttributes & ~FILE_ATTRIBUTE_NORMAL) | FILE_ATTRIBUTE_REPARSE_POINT;
    FileTimes times = TimesFromStatus(st, record, birth);
    data->ftCreationTime = FileTimeFromTicks(times.creation);
    data->ftLastAccessTime = FileTimeFromTicks(times.last_access);
    data->ftLastWriteTime = FileTimeFromTicks(times.last_write);
    if (!S_ISDIR(st.st_mode)) {
        ULONGLONG size = static_cast<ULONGLONG>(st.st_size);
        data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data->nFileSizeLow = static_cast<DWORD>(size);
    }
    name.copy(data->cFileName, name.size());
    return true;
}

std::string HostChild(const std::string& folder, const std::string& name)
{
    return folder == "/" ? "/" + name : folder + "/" + name;
}

// Splits a pattern into its folder (as a Windows path) and its last
// component.
void SplitPattern(LPCWSTR pattern, std::u16string* folder, std::u16string* name)
{
    std::u16string text(pattern);
    size_t cut = text.find_last_of(u"\\/");
    if (cut != std::u16string::npos) {
        *folder = text.substr(0, cut + 1);
        *name = text.substr(cut + 1);
    } else if (text.size() >= 2 && text[1] == u':') {
        *folder = text.substr(0, 2);
        *name = text.substr(2);
    } else {
        folder->assign(1, u'.');  // the current directory
        *name = text;
    }
}

DWORD ListFolder(LPCWSTR pattern, std::vector<WIN32_FIND_DATAW>* entries)
{
    std::u16string folder;
    std::u16string name_pattern;
    SplitPattern(pattern, &folder, &name_pattern);
    if (name_pattern.empty())
        return ERROR_FILE_NOT_FOUND;
    std::string host;
    DWORD error = MapWindowsPath(folder.c_str(), &host);
    if (error != ERROR_SUCCESS)
        return error;
    DIR* dir = opendir(host.c_str());
    if (!dir)
        return errno == ENOENT || errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : Win32ErrorFromErrno(errno);
    std::vector<WIN32_FIND_DATAW> found;
    const int folder_fd = dirfd(dir);
    while (struct dirent* entry = readdir(dir)) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        std::u16string name;
        WIN32_FIND_DATAW data;
        if (IsReachableName(entry->d_name, &name) && NameMatches(name_pattern, name) &&
            MakeEntry(HostChild(host, entry->d_name), name, &data, folder_fd >= 0 ? folder_fd : AT_FDCWD,
                      folder_fd >= 0 ? entry->d_name : nullptr))
            found.push_back(data);
    }
    closedir(dir);
    // The order of names without regard to case, as NTFS lists a folder.
    std::sort(found.begin(), found.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
        for (size_t i = 0;; ++i) {
            WCHAR x = Fold(a.cFileName[i]);
            WCHAR y = Fold(b.cFileName[i]);
            if (x != y || x == 0)
                return x < y;
        }
    });
    // A folder other than a drive root lists itself and its parent first.
    if (host != "/" && host != DriveCRoot()) {
        WIN32_FIND_DATAW data;
        if (NameMatches(name_pattern, u".") && MakeEntry(host, u".", &data))
            entries->push_back(data);
        if (NameMatches(name_pattern, u"..") && MakeEntry(HostParent(host), u"..", &data))
            entries->push_back(data);
    }
    entries->insert(entries->end(), found.begin(), found.end());
    return entries->empty() ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS;
}

}  // namespace
}  // namespace winplat

using winplat::FindObject;

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data)
{
    if (!pattern || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::shared_ptr<FindObject> find(new (std::nothrow) FindObject);
    if (!find) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    DWORD error = winplat::ListFolder(pattern, &find->entries);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    *data = find->entries[0];
    find->next = 1;
    SetLastError(ERROR_SUCCESS);
    return winplat::InsertHandle(find);
}

BOOL FindNextFileW(HANDLE handle, LPWIN32_FIND_DATAW data)
{
    std::shared_ptr<FindObject> find = winplat::LookupHandleAs<FindObject>(handle);
    if (!find)
        return winplat::ReportResult(ERROR_INVALID_HANDLE);
    if (!data)
        return winplat::ReportResult(ERROR_INVALID_PARAMETER);
    if (find->next >= find->entries.size())
        return winplat::ReportResult(ERROR_NO_MORE_FILES);
    *data = find->entries[find->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle)
{
    if (!winplat::LookupHandleAs<FindObject>(handle) || !winplat::RemoveHandle(handle))
        return winplat::ReportResult(ERROR_INVALID_HANDLE);
    return TRUE;
}
