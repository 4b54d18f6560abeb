// Module resources: the tables of registered instances and of modules that
// export them, and LoadStringW over them.
#include <map>
#include <mutex>

#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/loader.h"
#include "winplat/resources.h"

namespace winplat {
namespace {

// Maps instances to the tables registered at run time. Every access to tables is made while
// holding lock.
struct Registered {
    std::mutex lock;
    std::map<HINSTANCE, const ModuleResources*> tables;
};

Registered& TheRegistered()
{
    static Registered* registered = new Registered;  // outlives static destructors
    return *registered;
}

// The longest resource string a caller ever gets.
constexpr int kLongestString = 259;

}  // namespace

void RegisterModuleResources(HINSTANCE instance, const ModuleResources* resources)
{
    Registered& registered = TheRegistered();
    std::lock_guard<std::mutex> guard(registered.lock);
    // A null table unregisters the instance, and registering an instance again replaces its
    // earlier table.
    if (resources)
        registered.tables[instance] = resources;
    else
        registered.tables.erase(instance);
}

const ModuleResources* FindModuleResources(HINSTANCE instance)
{
    {
        // The registered tables are searched under the lock, and the lock is released at the end
        // of this block, before any module export is called.
        Registered& registered = TheRegistered();
        std::lock_guard<std::mutex> guard(registered.lock);
        auto it = registered.tables.find(instance);
        if (it != registered.tables.end())
            return it->second;
    }
    // An unregistered module falls back to its exported WinplatModuleResources function. The
    // result is not added to the map, so every lookup calls the export again.
    if (!instance)
        return nullptr;
    FARPROC found = GetProcAddress(reinterpret_cast<HMODULE>(instance), "WinplatModuleResources");
    if (!found)
        return nullptr;
    // Through void (*)(): the export has its own type, not FARPROC's.
    return reinterpret_cast<ModuleResourcesFunction>(reinterpret_cast<void (*)()>(found))();
}

const DialogResource* FindDialogResource(HINSTANCE instance, UINT id)
{
    const ModuleResources* resources = FindModuleResources(instance);
    if (!resources)
        return nullptr;
    // The first dialog whose id matches wins.
    for (size_t i = 0; i < resources->dialogCount; ++i)
        if (resources->dialogs[i].id == id)
            return &resources->dialogs[i];
    return nullptr;
}

}  // namespace winplat

int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int max)
{
    if (!buffer || max < 1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The buffer is emptied first, so a missing string still leaves an empty, terminated string.
    buffer[0] = 0;
    const winplat::ModuleResources* resources = winplat::FindModuleResources(instance);
    const WCHAR* text = nullptr;
    // The loop does not stop at a match, so when ids are duplicated the last entry wins.
    for (size_t i = 0; resources && i < resources->stringCount; ++i)
        if (resources->strings[i].id == id)
            text = resources->strings[i].text;
    if (!text) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    // One slot is kept for the terminator, and the length is capped. With max 10, at most 9
    // characters are copied; with max 1000 and a 300-character string, 259 are copied.
    int limit = max - 1 < winplat::kLongestString ? max - 1 : winplat::kLongestString;
    int n = 0;
    while (n < limit && text[n]) {
        buffer[n] = text[n];
        ++n;
    }
    buffer[n] = 0;
    return n;
}
