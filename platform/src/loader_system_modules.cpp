// The system DLLs the system's code looks functions up in at run time. Each
// answers GetProcAddress from its table only. kernel32 deliberately lacks
// "wine_get_unix_file_name": the platform stands in for Windows itself, not
// for a compatibility layer on another system.
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "loader_modules.h"
#include "test_state.h"
#include "winplat/registry.h"
#include "winplat/shell.h"
#include "winplat/shell_folders.h"
#include "winplat/testing_shell.h"

namespace winplat {
namespace loader {
namespace {

// user32's message filter: every message is let through already, so the
// change always succeeds.
BOOL WINAPI ChangeWindowMessageFilterStub(UINT message, DWORD flag) { return TRUE; }

// Through the generic function type, which converts to any other without a
// warning.
template <typename F>
FARPROC AsProc(F* function)
{
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}

const SystemExport kAdvapi32[] = {
    {"RegDeleteKeyExW", 0, AsProc(&RegDeleteKeyExW)},
};
const SystemExport kShell32[] = {
    {"IsUserAnAdmin", 680, AsProc(&IsUserAnAdmin)},
    {"SHGetKnownFolderPath", 0, AsProc(&SHGetKnownFolderPath)},
};

// Exports a test took away, as an older Windows lacks them.
struct HiddenExports {
    std::mutex lock;
    std::set<std::string> names;  // "module!function"
};

HiddenExports& Hidden()
{
    static HiddenExports hidden;
    return hidden;
}

bool IsHidden(const SystemModule& module, const char* name)
{
    HiddenExports& hidden = Hidden();
    std::lock_guard<std::mutex> guard(hidden.lock);
    return hidden.names.count(std::string(module.file_name) + "!" + name) != 0;
}
const SystemExport kUser32[] = {
    {"ChangeWindowMessageFilter", 0, AsProc(&ChangeWindowMessageFilterStub)},
};

const SystemModule kSystemModules[] = {
    {"advapi32.dll", kAdvapi32, sizeof kAdvapi32 / sizeof kAdvapi32[0]},
    {"kernel32.dll", nullptr, 0},
    {"shell32.dll", kShell32, sizeof kShell32 / sizeof kShell32[0]},
    {"user32.dll", kUser32, sizeof kUser32 / sizeof kUser32[0]},
};

}  // namespace

const SystemModule* FindSystemModule(const std::u16string& name)
{
    std::u16string base = ModuleBaseName(name);
    for (const SystemModule& module : kSystemModules) {
        std::string file = module.file_name;
        std::u16string module_base(file.begin(), file.end() - 4);  // without ".dll"
        if (base == module_base)
            return &module;
    }
    return nullptr;
}

FARPROC FindSystemExport(const SystemModule& module, const char* name)
{
    ULONG_PTR value = reinterpret_cast<ULONG_PTR>(name);
    for (size_t i = 0; i < module.export_count; ++i) {
        const SystemExport& e = module.exports[i];
        if ((value >> 16) == 0 ? (e.ordinal != 0 && e.ordinal == value) : std::strcmp(e.name, name) == 0)
            return IsHidden(module, e.name) ? nullptr : e.function;
    }
    return nullptr;
}

const SystemModule* SystemModuleOfHandle(HMODULE handle)
{
    for (const SystemModule& module : kSystemModules)
        if (HandleOfSystemModule(module) == handle)
            return &module;
    return nullptr;
}

}  // namespace loader
}  // namespace winplat

namespace winplat {
namespace test {

void HideSystemExport(const char* module, const char* function, bool hidden)
{
    loader::HiddenExports& exports = loader::Hidden();
    std::lock_guard<std::mutex> guard(exports.lock);
    std::string key = std::string(module) + "!" + function;
    if (hidden)
        exports.names.insert(key);
    else
        exports.names.erase(key);
}

}  // namespace test

void test_state::ResetHiddenExports()
{
    loader::HiddenExports& exports = loader::Hidden();
    std::lock_guard<std::mutex> guard(exports.lock);
    exports.names.clear();
}

}  // namespace winplat
