// LoadLibraryW, GetProcAddress and FreeLibrary over dlopen. Each module is
// opened once (RTLD_NOW | RTLD_LOCAL) and counted by the platform; DllMain
// runs under one recursive loader lock, so that it may load other modules,
// as under the Windows loader lock.
#include <dlfcn.h>
#include <link.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include "loader_modules.h"
#include "path_map.h"
#include "text_utf.h"
#include "winplat/codepage.h"
#include "winplat/errors.h"
#include "winplat/loader.h"
#include "winplat/testing.h"

namespace winplat {
namespace loader {
namespace {

// One module's record, kept in Loader::modules under its HMODULE; references counts LoadLibrary
// calls not yet matched by FreeLibrary, all of them sharing the single dlopen reference in dl.
struct LoadedModule {
    void* dl = nullptr;
    struct link_map* map = nullptr;
    int references = 0;
    std::string host_path;
    std::u16string base_name;  // as HostLibraryBaseName gives it
    PDLLMAIN main = nullptr;
};

// The lock guards modules and the exit flag; it is recursive because DllMain runs with it held and
// may call LoadLibraryW or FreeLibrary.
struct Loader {
    std::recursive_mutex lock;
    std::map<HMODULE, LoadedModule> modules;
    bool exit_handler_registered = false;
};

Loader& TheLoader()
{
    static Loader* loader = new Loader;  // outlives static destructors
    return *loader;
}

// The main program: the module of a null name; it is never unloaded.
char g_main_program_marker;
// The address of a private byte, distinct from every system module handle, since those are
// addresses of table entries.
HMODULE MainProgramHandle() { return reinterpret_cast<HMODULE>(&g_main_program_marker); }

// The module's load address, as Windows uses the image base for HMODULE.
HMODULE HandleOf(void* dl, struct link_map* map)
{
    // l_addr is zero when a library sits at the address it was linked for; the dlopen handle is
    // then used instead, so two such modules still get different handles.
    return map && map->l_addr ? reinterpret_cast<HMODULE>(map->l_addr) : reinterpret_cast<HMODULE>(dl);
}

// A symbol of the module itself, not of a library it depends on.
void* OwnSymbol(void* dl, struct link_map* map, const char* name)
{
    // dlsym also searches the module's dependencies, so dladdr1 fetches the link_map of the
    // library that defines the symbol, and a symbol not defined by this map is refused; a DllMain
    // of a dependency is thus never taken for this module.
    void* symbol = dlsym(dl, name);
    if (!symbol)
        return nullptr;
    Dl_info info;
    struct link_map* owner = nullptr;
    if (!dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != map)
        return nullptr;
    return symbol;
}

// Modules still loaded at exit are told so, as Windows does at process end
// (with a non-null reserved argument); they are not unloaded.
void DetachAtExit()
{
    Loader& loader = TheLoader();
    std::lock_guard<std::recursive_mutex> guard(loader.lock);
    // The table is emptied before any DllMain runs, so a FreeLibrary from inside a detach finds no
    // module and none is detached twice.
    std::map<HMODULE, LoadedModule> remaining;
    remaining.swap(loader.modules);
    for (auto& entry : remaining)
        if (entry.second.main)
            entry.second.main(reinterpret_cast<HINSTANCE>(entry.first), DLL_PROCESS_DETACH,
                              reinterpret_cast<LPVOID>(1));
}

DWORD ErrorOfFailedOpen(const std::string& host_path)
{
    // Only the message text decides: anything not matched below, a missing dependency included,
    // answers ERROR_MOD_NOT_FOUND.
    const char* message = dlerror();
    // The file is there but is no library of this machine.
    if (message && (strstr(message, "invalid ELF header") || strstr(message, "file too short") ||
                    strstr(message, "wrong ELF class") || strstr(message, "ELF file")))
        return ERROR_BAD_EXE_FORMAT;
    return ERROR_MOD_NOT_FOUND;
}

// A copy of a loaded module's record; false (and ERROR_MOD_NOT_FOUND) when
// the handle is no loaded module.
bool FindLoaded(HMODULE handle, LoadedModule* module)
{
    Loader& loader = TheLoader();
    std::lock_guard<std::recursive_mutex> guard(loader.lock);
    auto found = loader.modules.find(handle);
    if (found == loader.modules.end()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return false;
    }
    *module = found->second;
    return true;
}

HMODULE Fail(DWORD error)
{
    SetLastError(error);
    return nullptr;
}

}  // namespace
}  // namespace loader
}  // namespace winplat

using winplat::loader::LoadedModule;
using winplat::loader::Loader;
using winplat::loader::TheLoader;

HMODULE LoadLibraryW(LPCWSTR name)
{
    if (!name || !*name)
        return winplat::loader::Fail(ERROR_INVALID_PARAMETER);
    std::u16string module_name(name);
    // A bare name is tried against the built-in system modules first, so "kernel32" never reaches
    // dlopen; a path always goes to a host file.
    if (!winplat::loader::IsModulePath(module_name)) {
        if (const winplat::loader::SystemModule* system = winplat::loader::FindSystemModule(module_name))
            return winplat::loader::HandleOfSystemModule(*system);
    }
    std::string host_path;
    DWORD status = winplat::loader::FindModuleFile(module_name, &host_path);
    if (status != ERROR_SUCCESS)
        return winplat::loader::Fail(status);

    Loader& loader = TheLoader();
    std::lock_guard<std::recursive_mutex> guard(loader.lock);
    // Clears any earlier message, so the dlerror read after a failed dlopen belongs to this call.
    dlerror();
    void* dl = dlopen(host_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl)
        return winplat::loader::Fail(winplat::loader::ErrorOfFailedOpen(host_path));
    struct link_map* map = nullptr;
    dlinfo(dl, RTLD_DI_LINKMAP, &map);
    HMODULE handle = winplat::loader::HandleOf(dl, map);
    // dlopen of an already open library gives the same link map, so a known handle means a
    // repeated load: two loads of one module leave references at 2 and one dlopen reference.
    auto found = loader.modules.find(handle);
    if (found != loader.modules.end()) {
        dlclose(dl);  // the module holds one reference of the dynamic linker
        found->second.references++;
        return handle;
    }
    LoadedModule module;
    module.dl = dl;
    module.map = map;
    module.references = 1;
    module.host_path = host_path;
    module.base_name = winplat::loader::HostLibraryBaseName(host_path);
    module.main = reinterpret_cast<PDLLMAIN>(winplat::loader::OwnSymbol(dl, map, "DllMain"));
    // The record is stored before DllMain runs, so GetModuleHandleW or GetProcAddress called from
    // DllMain finds the module.
    loader.modules[handle] = module;
    // atexit is registered once, on the first module actually opened.
    if (!loader.exit_handler_registered) {
        atexit(winplat::loader::DetachAtExit);
        loader.exit_handler_registered = true;
    }
    if (module.main && !module.main(reinterpret_cast<HINSTANCE>(handle), DLL_PROCESS_ATTACH, nullptr)) {
        // A refused attach is undone as Windows does: detach, then unload.
        module.main(reinterpret_cast<HINSTANCE>(handle), DLL_PROCESS_DETACH, nullptr);
        // The record goes before dlclose, so the table never names a library that may already be
        // unmapped.
        loader.modules.erase(handle);
        dlclose(dl);
        return winplat::loader::Fail(ERROR_DLL_INIT_FAILED);
    }
    return handle;
}

HMODULE LoadLibraryA(LPCSTR name)
{
    if (!name)
        return winplat::loader::Fail(ERROR_INVALID_PARAMETER);
    // With -1 the count includes the terminator; a failed conversion leaves an empty string, which
    // LoadLibraryW refuses with ERROR_INVALID_PARAMETER.
    int count = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    std::u16string wide(count > 0 ? static_cast<size_t>(count) : 1, u'\0');
    if (count > 0)
        MultiByteToWideChar(CP_ACP, 0, name, -1, &wide[0], count);
    return LoadLibraryW(wide.c_str());
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (const winplat::loader::SystemModule* system = winplat::loader::SystemModuleOfHandle(module)) {
        FARPROC function = winplat::loader::FindSystemExport(*system, name);
        if (!function)
            SetLastError(ERROR_PROC_NOT_FOUND);
        return function;
    }
    if (!module)
        module = winplat::loader::MainProgramHandle();
    void* symbol = nullptr;
    if (module == winplat::loader::MainProgramHandle()) {
        // dlopen of a null name gives the main program; its link map restricts the lookup to the
        // program's own symbols, and the extra reference is dropped straight after.
        void* self = dlopen(nullptr, RTLD_NOW);
        struct link_map* map = nullptr;
        dlinfo(self, RTLD_DI_LINKMAP, &map);
        // An ordinal finds nothing here and ends in ERROR_PROC_NOT_FOUND.
        if (!IS_INTRESOURCE(name))
            symbol = winplat::loader::OwnSymbol(self, map, name);
        dlclose(self);
    } else {
        LoadedModule loaded;
        if (!winplat::loader::FindLoaded(module, &loaded))
            return nullptr;
        // Shared libraries have no ordinals: only names are found.
        if (!IS_INTRESOURCE(name))
            symbol = winplat::loader::OwnSymbol(loaded.dl, loaded.map, name);
    }
    if (!symbol)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
    // Neither system modules nor the main program are counted, so freeing them succeeds and
    // changes nothing.
    if (winplat::loader::SystemModuleOfHandle(module) || module == winplat::loader::MainProgramHandle())
        return TRUE;
    Loader& loader = TheLoader();
    std::lock_guard<std::recursive_mutex> guard(loader.lock);
    auto found = loader.modules.find(module);
    if (found == loader.modules.end()) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    // Only the last release detaches and unloads; a module loaded twice needs two FreeLibrary
    // calls.
    if (--found->second.references > 0)
        return TRUE;
    // The record is copied and erased before DllMain runs, so a LoadLibraryW of the same file
    // during the detach makes a new record instead of reviving this one.
    LoadedModule last = found->second;
    loader.modules.erase(found);
    if (last.main)
        last.main(reinterpret_cast<HINSTANCE>(module), DLL_PROCESS_DETACH, nullptr);
    dlclose(last.dl);
    return TRUE;
}

HMODULE GetModuleHandleW(LPCWSTR name)
{
    if (!name)
        return winplat::loader::MainProgramHandle();
    std::u16string module_name(name);
    bool is_path = winplat::loader::IsModulePath(module_name);
    if (!is_path) {
        if (const winplat::loader::SystemModule* system = winplat::loader::FindSystemModule(module_name))
            return winplat::loader::HandleOfSystemModule(*system);
    }
    std::string host_path;
    // A path is compared with the host path stored at load, a bare name with the base name, so
    // "VellumDrv.dll" finds a module loaded from libvellumdrv.so.
    if (is_path && winplat::MapWindowsPath(name, &host_path) != ERROR_SUCCESS)
        return winplat::loader::Fail(ERROR_MOD_NOT_FOUND);
    std::u16string base = is_path ? winplat::loader::HostLibraryBaseName(host_path)
                                  : winplat::loader::ModuleBaseName(module_name);
    Loader& loader = TheLoader();
    std::lock_guard<std::recursive_mutex> guard(loader.lock);
    // The map is ordered by handle, so when two modules share a base name the one with the lower
    // handle is answered.
    for (const auto& entry : loader.modules) {
        const LoadedModule& m = entry.second;
        if (is_path ? m.host_path == host_path : m.base_name == base)
            return entry.first;
    }
    return winplat::loader::Fail(ERROR_MOD_NOT_FOUND);
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR file_name, DWORD size)
{
    std::u16string path;
    if (!module || module == winplat::loader::MainProgramHandle()) {
        char buffer[4096];
        // readlink does not terminate the buffer, so the string is built from the length it
        // answers; on failure the path is empty.
        ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
        path = winplat::WindowsPathFromHost(std::string(buffer, length > 0 ? static_cast<size_t>(length) : 0));
    } else if (const winplat::loader::SystemModule* system = winplat::loader::SystemModuleOfHandle(module)) {
        path = u"C:\\Windows\\System32\\" + winplat::FromUtf8(system->file_name);
    } else {
        LoadedModule loaded;
        if (!winplat::loader::FindLoaded(module, &loaded))
            return 0;
        path = winplat::WindowsPathFromHost(loaded.host_path);
    }
    // The module is looked up before the buffer is checked, so an unknown module answers
    // ERROR_MOD_NOT_FOUND even without a buffer.
    if (!file_name || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // A short buffer gets a truncated, terminated path and the answer equals size: a 20-character
    // path in a buffer of 10 keeps 9 characters and answers 10.
    if (path.size() + 1 > size) {
        std::memcpy(file_name, path.data(), (size - 1) * sizeof(WCHAR));
        file_name[size - 1] = 0;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::memcpy(file_name, path.data(), path.size() * sizeof(WCHAR));
    file_name[path.size()] = 0;
    return static_cast<DWORD>(path.size());
}

BOOL DisableThreadLibraryCalls(HMODULE module)
{
    LoadedModule loaded;
    // This loader calls DllMain only for process attach and detach, so the call just checks that
    // the handle is a module.
    if (winplat::loader::SystemModuleOfHandle(module) || winplat::loader::FindLoaded(module, &loaded))
        return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}

namespace winplat {
namespace test {

size_t CountLoadedModules()
{
    Loader& loader = TheLoader();
    std::lock_guard<std::recursive_mutex> guard(loader.lock);
    return loader.modules.size();
}

}  // namespace test
}  // namespace winplat
