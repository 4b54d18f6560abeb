// Windows paths mapped onto the host's file system.
#include "path_map.h"

#include <errno.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <mutex>
#include <vector>

#include "folder_names.h"
#include "test_state.h"
#include "text_utf.h"
#include "winplat/crt.h"
#include "winplat/errors.h"

namespace winplat {
namespace {

// Splits the part after the drive into components, resolving "." and "..".
DWORD AppendComponents(const WCHAR* p, std::vector<std::u16string>* parts)
{
    while (*p) {
        while (IsPathSeparator(*p))
            ++p;
        if (!*p)
            break;
        const WCHAR* start = p;
        while (*p && !IsPathSeparator(*p))
            ++p;
        std::u16string name(start, p);
        if (name == u".")
            continue;
        if (name == u"..") {
            if (!parts->empty())
                parts->pop_back();
            continue;
        }
        while (!name.empty() && (name.back() == u'.' || name.back() == u' '))
            name.pop_back();
        if (name.empty())
            continue;
        for (WCHAR c : name)
            if (IsBadNameCharacter(c))
                return ERROR_INVALID_NAME;
        parts->push_back(name);
    }
    return ERROR_SUCCESS;
}

struct CurrentDirectoryState {
    std::mutex lock;
    std::u16string path;
};

CurrentDirectoryState& CurrentState()
{
    static CurrentDirectoryState state;
    return state;
}

// Appends one component to a host path ("/" is the only one ending in "/").
void AppendHostName(std::string* path, const std::string& name)
{
    if (*path != "/")
        path->push_back('/');
    path->append(name);
}

// The host name of `name` inside `folder`: the exact name when it exists,
// else the first entry that matches without regard to case. False when
// neither exists (*matched is then `name` as spelled).
bool MatchComponent(const std::string& folder, const std::u16string& name, std::string* matched)
{
    *matched = ToUtf8(name);
    struct stat st;
    std::string candidate = folder == "/" ? "/" + *matched : folder + "/" + *matched;
    if (lstat(candidate.c_str(), &st) == 0)
        return true;
    return FindNameNoCase(folder, name, matched);
}

}  // namespace

bool IsPathSeparator(WCHAR c) { return c == u'\\' || c == u'/'; }

bool IsBadNameCharacter(WCHAR c)
{
    return c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' ||
           c == u'*';
}

std::string HostHomeFolder()
{
    const char* home = getenv("HOME");
    if (home && *home)
        return home;
    struct passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "/tmp";
}

void MakeHostFolders(const std::string& path)
{
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/')
            mkdir(path.substr(0, i).c_str(), 0755);
    }
}

std::string PlatformRoot()
{
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    const char* env = getenv("WINPLAT_ROOT");
    std::string root = env && *env ? env : HostHomeFolder() + "/.local/share/winplat";
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    // Made once for each root in turn (tests move $WINPLAT_ROOT), not on
    // every path mapped.
    static std::string made;
    if (root != made) {
        MakeHostFolders(root + "/drive_c");
        made = root;
    }
    return root;
}

std::string DriveCRoot() { return PlatformRoot() + "/drive_c"; }

DWORD NormalizeWindowsPath(const WCHAR* path, std::u16string* full)
{
    if (!path || !*path)
        return ERROR_INVALID_NAME;
    const WCHAR* p = path;
    // "\\?\C:\..." names the same path with the length limit lifted.
    if (IsPathSeparator(p[0]) && IsPathSeparator(p[1]) && p[2] == u'?' && IsPathSeparator(p[3]))
        p += 4;
    if (IsPathSeparator(p[0]) && IsPathSeparator(p[1]))
        return ERROR_BAD_PATHNAME;
    WCHAR drive;
    std::vector<std::u16string> parts;
    std::u16string current = CurrentDirectory();
    if (((p[0] >= u'A' && p[0] <= u'Z') || (p[0] >= u'a' && p[0] <= u'z')) && p[1] == u':') {
        drive = crt::towupper(p[0]);
        p += 2;
        // "C:name" is relative to the current directory when it is on that drive.
        if (!IsPathSeparator(*p) && current.size() >= 2 && current[0] == drive) {
            DWORD e = AppendComponents(current.c_str() + 2, &parts);
            if (e != ERROR_SUCCESS)
                return e;
        }
    } else {
        drive = current.empty() ? u'C' : current[0];
        if (!IsPathSeparator(*p)) {
            DWORD e = AppendComponents(current.c_str() + 2, &parts);
            if (e != ERROR_SUCCESS)
                return e;
        }
    }
    DWORD e = AppendComponents(p, &parts);
    if (e != ERROR_SUCCESS)
        return e;
    full->assign(1, drive);
    full->append(u":\\");
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            full->push_back(u'\\');
        full->append(parts[i]);
    }
    return ERROR_SUCCESS;
}

DWORD MapWindowsPath(const WCHAR* path, std::string* host, PathLook* look)
{
    PathLook unused;
    if (!look)
        look = &unused;
    look->state = PathLook::kUnknown;
    look->folder_known = false;
    std::u16string full;
    DWORD e = NormalizeWindowsPath(path, &full);
    if (e != ERROR_SUCCESS)
        return e;
    std::string folder;
    if (full[0] == u'C')
        folder = DriveCRoot();
    else if (full[0] == u'Z')
        folder = "/";
    else
        return ERROR_PATH_NOT_FOUND;
    std::vector<std::u16string> parts;
    AppendComponents(full.c_str() + 2, &parts);
    if (parts.empty()) {
        *host = folder;
        return ERROR_SUCCESS;
    }
    // The path as spelled, looked at whole: when it exists, so does each
    // component as spelled, and that spelling is what each match would give.
    // When only its last component is missing, that one alone is matched.
    // One or two looks then stand for one per component.
    std::string spelled = folder;
    size_t parent_size = 0;
    for (const std::u16string& name : parts) {
        parent_size = spelled.size();
        AppendHostName(&spelled, ToUtf8(name));
    }
    if (lstat(spelled.c_str(), &look->status) == 0) {
        look->state = PathLook::kFound;
        *host = spelled;
        return ERROR_SUCCESS;
    }
    if (errno == ENOENT) {
        std::string parent = spelled.substr(0, parent_size);
        struct stat st;
        if (parts.size() == 1 || lstat(parent.c_str(), &st) == 0) {
            std::string matched;
            bool listed = false;
            if (!FindNameNoCase(parent, parts.back(), &matched, &listed, parts.size() == 1 ? nullptr : &st)) {
                matched = ToUtf8(parts.back());
                if (listed)
                    look->state = PathLook::kMissing;
                if (listed && parts.size() > 1 && S_ISDIR(st.st_mode)) {
                    look->folder_known = true;
                    look->folder_status = st;
                }
            }
            *host = parent;
            AppendHostName(host, matched);
            return ERROR_SUCCESS;
        }
    }
    // Below a component that does not exist nothing can: the rest keeps its
    // spelling without looking.
    bool exists = true;
    for (const std::u16string& name : parts) {
        std::string matched;
        if (exists)
            exists = MatchComponent(folder, name, &matched);
        else
            matched = ToUtf8(name);
        AppendHostName(&folder, matched);
    }
    *host = folder;
    return ERROR_SUCCESS;
}

int StatMapped(const std::string& host, const PathLook& look, bool follow, struct stat* st)
{
    if (look.state == PathLook::kMissing) {
        errno = ENOENT;
        return -1;
    }
    if (look.state == PathLook::kFound && !(follow && S_ISLNK(look.status.st_mode))) {
        *st = look.status;
        return 0;
    }
    return follow ? stat(host.c_str(), st) : lstat(host.c_str(), st);
}

std::u16string WindowsPathFromHost(const std::string& host)
{
    std::string drive_c = DriveCRoot();
    std::u16string result;
    std::string rest;
    if (host.compare(0, drive_c.size(), drive_c) == 0 &&
        (host.size() == drive_c.size() || host[drive_c.size()] == '/')) {
        result = u"C:";
        rest = host.substr(drive_c.size());
    } else {
        result = u"Z:";
        rest = host;
    }
    std::u16string tail = FromUtf8(rest);
    for (WCHAR& c : tail)
        if (c == u'/')
            c = u'\\';
    if (tail.empty() || tail[0] != u'\\')
        tail.insert(tail.begin(), u'\\');
    return result + tail;
}

std::u16string CurrentDirectory()
{
    CurrentDirectoryState& state = CurrentState();
    std::lock_guard<std::mutex> guard(state.lock);
    if (state.path.empty()) {
        char buffer[4096];
        state.path = WindowsPathFromHost(getcwd(buffer, sizeof buffer) ? buffer : "/");
    }
    return state.path;
}

void SetCurrentDirectoryPath(const std::u16string& full)
{
    CurrentDirectoryState& state = CurrentState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.path = full;
}

void test_state::ResetCurrentDirectory()
{
    CurrentDirectoryState& state = CurrentState();
    std::lock_guard<std::mutex> guard(state.lock);
    state.path.clear();  // the host's again, read at the next use
}

}  // namespace winplat
