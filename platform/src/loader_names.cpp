// Module names and the host files behind them.
#include <dirent.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

#include "loader_modules.h"
#include "path_map.h"
#include "text_utf.h"
#include "winplat/errors.h"

namespace winplat {
namespace loader {
namespace {

std::u16string LowerAscii(std::u16string text)
{
    // Only A to Z are folded, so names compare case-blind in ASCII alone.
    for (WCHAR& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<WCHAR>(c + 0x20);
    return text;
}

bool EndsWith(const std::u16string& text, const std::u16string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool IsRegularFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folder of the platform library: plug-ins are built beside it.
std::string PlatformLibraryFolder()
{
    Dl_info info;
    // dladdr on one of this library's own functions gives the file of the platform library;
    // failing that, the current folder is used.
    if (!dladdr(reinterpret_cast<void*>(&PlatformLibraryFolder), &info) || !info.dli_fname)
        return ".";
    std::string file = info.dli_fname;
    char* real = realpath(file.c_str(), nullptr);
    if (real) {
        file = real;
        free(real);
    }
    size_t slash = file.rfind('/');
    // A file at the root gives "/" rather than an empty folder.
    return slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
}

std::vector<std::string> PluginFolders()
{
    std::vector<std::string> folders;
    const char* env = getenv("WINPLAT_MODULE_PATH");
    std::string list = env ? env : "";
    size_t start = 0;
    // Empty entries, from "/x::/y" or a trailing colon, are skipped, so that list gives /x and /y;
    // an unset variable or one naming no folder leaves the platform library's folder as the only
    // one.
    while (start <= list.size() && !list.empty()) {
        size_t colon = list.find(':', start);
        std::string folder = list.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
        if (!folder.empty())
            folders.push_back(folder);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    if (folders.empty())
        folders.push_back(PlatformLibraryFolder());
    return folders;
}

// `file` inside `folder`, spelled as given or else in any case.
bool FindInFolder(const std::string& folder, const std::string& file, std::string* found)
{
    // The exact spelling costs one stat and is tried first; only then is the folder scanned, and
    // the first case-blind match in readdir order wins.
    if (IsRegularFile(folder + "/" + file)) {
        *found = folder + "/" + file;
        return true;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    bool matched = false;
    while (struct dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, file.c_str()) == 0 && IsRegularFile(folder + "/" + entry->d_name)) {
            *found = folder + "/" + entry->d_name;
            matched = true;
            break;
        }
    }
    closedir(dir);
    return matched;
}

}  // namespace

std::u16string ModuleBaseName(const std::u16string& name)
{
    std::u16string base = LowerAscii(name);
    // Only one ending is dropped and a trailing dot comes first: "foo.dll." gives "foo.dll".
    if (!base.empty() && base.back() == u'.')
        base.pop_back();
    else if (EndsWith(base, u".dll"))
        base.resize(base.size() - 4);
    return base;
}

std::u16string HostLibraryBaseName(const std::string& host_file)
{
    size_t slash = host_file.rfind('/');
    std::u16string base = LowerAscii(FromUtf8(slash == std::string::npos ? host_file : host_file.substr(slash + 1)));
    // Cut at the first ".so", so "libz.so.1" becomes "libz" and then "z"; a name that is just
    // "lib" is kept whole.
    size_t so = base.find(u".so");
    if (so != std::u16string::npos)
        base.resize(so);
    if (base.compare(0, 3, u"lib") == 0 && base.size() > 3)
        base.erase(0, 3);
    return base;
}

bool IsModulePath(const std::u16string& name) { return name.find_first_of(u"\\/:") != std::u16string::npos; }

DWORD FindModuleFile(const std::u16string& name, std::string* host_path)
{
    if (IsModulePath(name)) {
        std::string host;
        DWORD status = MapWindowsPath(name.c_str(), &host);
        if (status != ERROR_SUCCESS || !IsRegularFile(host))
            return ERROR_MOD_NOT_FOUND;
        *host_path = host;
        return ERROR_SUCCESS;
    }
    std::string base = ToUtf8(ModuleBaseName(name));
    // "VellumDrv.dll" tries "VellumDrv.dll", "libvellumdrv.so" and "vellumdrv.so"; every candidate
    // is tried in one folder before the next, so an earlier folder wins over an exact name in a
    // later one.
    std::string candidates[] = {ToUtf8(name), "lib" + base + ".so", base + ".so"};
    for (const std::string& folder : PluginFolders())
        for (const std::string& file : candidates)
            if (!file.empty() && FindInFolder(folder, file, host_path))
                return ERROR_SUCCESS;
    return ERROR_MOD_NOT_FOUND;
}

}  // namespace loader
}  // namespace winplat
