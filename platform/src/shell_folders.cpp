// SHGetFolderPathW and SHGetKnownFolderPath.
#include <sys/stat.h>

#include <mutex>
#include <set>

#include "host_user_folders.h"
#include "winplat/testing_shell.h"
#include "path_map.h"
#include "text_utf.h"
#include "winplat/com.h"
#include "winplat/errors.h"
#include "winplat/shell_folders.h"

namespace winplat {
namespace {

// Where a standard folder lies: a host user folder of an XDG kind, or a
// folder of the profile under C: ("%u" stands for the user's name).
struct StandardFolder {
    int csidl;  // -1: only a known-folder identifier names it
    const KNOWNFOLDERID* id;
    const char* xdg_kind;       // null for a folder under C:
    const char* fallback;       // under home, or the path under C:
    bool always_there;          // created when missing, as every profile has it
};

const StandardFolder kFolders[] = {
    {CSIDL_PERSONAL, &FOLDERID_Documents, "DOCUMENTS", "Documents", true},
    {CSIDL_MYMUSIC, &FOLDERID_Music, "MUSIC", "Music", false},
    {CSIDL_MYPICTURES, &FOLDERID_Pictures, "PICTURES", "Pictures", false},
    {CSIDL_MYVIDEO, &FOLDERID_Videos, "VIDEOS", "Videos", false},
    {-1, &FOLDERID_Downloads, "DOWNLOAD", "Downloads", false},
    {CSIDL_PROFILE, &FOLDERID_Profile, nullptr, "Users\\%u", true},
    {CSIDL_APPDATA, &FOLDERID_RoamingAppData, nullptr, "Users\\%u\\AppData\\Roaming", true},
    {CSIDL_LOCAL_APPDATA, &FOLDERID_LocalAppData, nullptr, "Users\\%u\\AppData\\Local", true},
    {CSIDL_PROGRAMS, &FOLDERID_Programs, nullptr,
     "Users\\%u\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs", true},
    {CSIDL_COMMON_APPDATA, &FOLDERID_ProgramData, nullptr, "ProgramData", true},
    {CSIDL_COMMON_DOCUMENTS, &FOLDERID_PublicDocuments, nullptr, "Users\\Public\\Documents", true},
    {CSIDL_COMMON_PROGRAMS, &FOLDERID_CommonPrograms, nullptr, "ProgramData\\Microsoft\\Windows\\Start Menu\\Programs",
     true},
};

bool IsFolder(const std::string& host)
{
    struct stat st;
    return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The Windows path of a standard folder. Returns S_OK, or the failure for a
// folder that is missing and may not be made.
HRESULT ResolveFolder(const StandardFolder& folder, bool create, bool dont_verify, std::u16string* path)
{
    std::string host;
    if (folder.xdg_kind) {
        host = HostUserFolder(folder.xdg_kind, folder.fallback);
        *path = WindowsPathFromHost(host);
        // A host folder that no Windows path names (a '"' in it, say)
        // would be handed out only to fail later.
        std::string mapped;
        if (MapWindowsPath(path->c_str(), &mapped) != ERROR_SUCCESS || mapped != host)
            return E_FAIL;
    } else {
        std::string relative = folder.fallback;
        size_t user = relative.find("%u");
        if (user != std::string::npos)
            relative.replace(user, 2, HostUserName());
        *path = u"C:\\" + FromUtf8(relative);
        if (MapWindowsPath(path->c_str(), &host) != ERROR_SUCCESS)
            return E_FAIL;
    }
    if (!IsFolder(host)) {
        if (create || folder.always_there)
            MakeHostFolders(host);
        if (!dont_verify && !IsFolder(host))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    }
    return S_OK;
}

struct FolderFailures {
    std::mutex lock;
    std::set<int> kinds;
};

FolderFailures& Failures()
{
    static FolderFailures failures;
    return failures;
}

// -2 stands for the Downloads folder, which has no CSIDL.
bool IsFailing(const StandardFolder& folder)
{
    FolderFailures& failures = Failures();
    std::lock_guard<std::mutex> guard(failures.lock);
    return failures.kinds.count(folder.csidl == -1 ? -2 : folder.csidl) != 0;
}

}  // namespace
}  // namespace winplat

HRESULT SHGetFolderPathW(HWND window, int csidl, HANDLE token, DWORD flags, LPWSTR path)
{
    if (!path)
        return E_INVALIDARG;
    path[0] = 0;
    int kind = csidl & ~CSIDL_FLAG_MASK;
    for (const winplat::StandardFolder& folder : winplat::kFolders) {
        if (folder.csidl != kind)
            continue;
        if (winplat::IsFailing(folder))
            return E_FAIL;
        std::u16string found;
        HRESULT hr = winplat::ResolveFolder(folder, (csidl & CSIDL_FLAG_CREATE) != 0,
                                            (csidl & CSIDL_FLAG_DONT_VERIFY) != 0, &found);
        if (FAILED(hr) || found.size() >= MAX_PATH)
            return E_FAIL;
        found.copy(path, found.size());
        path[found.size()] = 0;
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT SHGetKnownFolderPath(REFKNOWNFOLDERID id, DWORD flags, HANDLE token, PWSTR* path)
{
    if (!path)
        return E_INVALIDARG;
    *path = nullptr;
    for (const winplat::StandardFolder& folder : winplat::kFolders) {
        if (!IsEqualGUID(*folder.id, id))
            continue;
        if (winplat::IsFailing(folder))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        std::u16string found;
        HRESULT hr = winplat::ResolveFolder(folder, (flags & KF_FLAG_CREATE) != 0, (flags & KF_FLAG_DONT_VERIFY) != 0,
                                            &found);
        if (FAILED(hr))
            return hr;
        WCHAR* copy = static_cast<WCHAR*>(CoTaskMemAlloc((found.size() + 1) * sizeof(WCHAR)));
        if (!copy)
            return E_OUTOFMEMORY;
        found.copy(copy, found.size());
        copy[found.size()] = 0;
        *path = copy;
        return S_OK;
    }
    return E_INVALIDARG;
}

namespace winplat {
namespace test {

void FailStandardFolder(int csidl)
{
    FolderFailures& failures = Failures();
    std::lock_guard<std::mutex> guard(failures.lock);
    failures.kinds.insert(csidl);
}

void ClearStandardFolderFailures()
{
    FolderFailures& failures = Failures();
    std::lock_guard<std::mutex> guard(failures.lock);
    failures.kinds.clear();
}

}  // namespace test
}  // namespace winplat
