// The in-process COM class table and apartment initialisation counting.
#include <stdlib.h>

#include <mutex>
#include <vector>

#include "com_system_classes.h"
#include "winplat/com.h"
#include "winplat/errors.h"
#include "winplat/testing_com.h"

namespace {

// The factory holds a reference taken in CoRegisterClassObject and released in
// CoRevokeClassObject; context is matched bitwise against the caller's requested context.
struct ClassEntry {
    CLSID clsid;
    IUnknown* factory;
    DWORD context;
    DWORD cookie;
};

struct ClassTable {
    std::mutex lock;
    std::vector<ClassEntry> entries;
    // Starts at 1 and only increases, so each registration gets a cookie no earlier one had until
    // the counter wraps.
    DWORD next_cookie = 1;
};

ClassTable& Table()
{
    static ClassTable table;
    return table;
}

// CoInitialize(Ex) successes on this thread not yet undone by CoUninitialize; it never goes below
// zero.
thread_local int t_com_inits = 0;

// The test switches: every initialisation answering RPC_E_CHANGED_MODE (a
// thread already in another apartment), CoCreateInstance refusing a thread
// that did not initialise COM, and the record of CoInitializeSecurity.
struct ComSwitches {
    std::mutex lock;
    bool changedMode = false;
    bool requireInit = false;
    std::vector<winplat::test::ComSecurityCall> security;
    std::vector<void*> taskMemory;
};

ComSwitches& Switches()
{
    static ComSwitches* switches = new ComSwitches;  // outlives static destructors
    return *switches;
}

// Finds a registered factory and takes a reference to it for the caller.
IUnknown* FindFactory(REFCLSID clsid, DWORD context)
{
    ClassTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    for (const ClassEntry& entry : table.entries) {
        // The first matching entry wins, so with duplicate registrations the earliest one still
        // registered answers.
        if (IsEqualCLSID(entry.clsid, clsid) && (entry.context & context) != 0) {
            entry.factory->AddRef();
            return entry.factory;
        }
    }
    // The system's own in-process classes answer when no one registered
    // the class.
    return (context & CLSCTX_INPROC_SERVER) ? winplat::FindSystemClassFactory(clsid) : nullptr;
}

}  // namespace

// Neither the apartment model nor the reserved pointer affects the result; only the test switch
// and this thread's count do.
HRESULT CoInitializeEx(LPVOID, DWORD)
{
    {
        ComSwitches& switches = Switches();
        std::lock_guard<std::mutex> guard(switches.lock);
        // A refused initialisation does not raise the count, so it needs no matching
        // CoUninitialize.
        if (switches.changedMode)
            return RPC_E_CHANGED_MODE;
    }
    // The first initialisation of a thread answers S_OK, later ones S_FALSE.
    return t_com_inits++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize()
{
    // Extra CoUninitialize calls are ignored rather than driving the count negative.
    if (t_com_inits > 0)
        --t_com_inits;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD, LPDWORD cookie)
{
    // The REGCLS flags argument is not stored or checked.
    if (!factory || !cookie)
        return E_INVALIDARG;
    ClassTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    factory->AddRef();
    ClassEntry entry{clsid, factory, context, table.next_cookie++};
    // Registrations of the same CLSID are all kept, each with its own cookie.
    table.entries.push_back(entry);
    *cookie = entry.cookie;
    return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie)
{
    IUnknown* factory = nullptr;
    {
        ClassTable& table = Table();
        std::lock_guard<std::mutex> guard(table.lock);
        for (auto it = table.entries.begin(); it != table.entries.end(); ++it) {
            if (it->cookie == cookie) {
                factory = it->factory;
                table.entries.erase(it);
                break;
            }
        }
    }
    // An unknown or already revoked cookie changes nothing.
    if (!factory)
        return E_INVALIDARG;
    factory->Release();  // outside the lock: the factory may revoke others as it goes
    return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD context, LPVOID, REFIID riid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // FindFactory hands back a referenced factory; that reference is dropped here, after
    // QueryInterface has added the caller's own.
    IUnknown* factory = FindFactory(clsid, context);
    if (!factory)
        return REGDB_E_CLASSNOTREG;
    HRESULT hr = factory->QueryInterface(riid, object);
    factory->Release();
    return hr;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    {
        ComSwitches& switches = Switches();
        std::lock_guard<std::mutex> guard(switches.lock);
        // The switch is read under its lock, but the count checked is the calling thread's own.
        if (switches.requireInit && t_com_inits == 0)
            return CO_E_NOTINITIALIZED;
    }
    IClassFactory* factory = nullptr;
    // Going through CoGetClassObject makes creation search the registered table and then the
    // system classes, in that order.
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                  reinterpret_cast<LPVOID*>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, riid, object);
    factory->Release();
    return hr;
}

LPVOID CoTaskMemAlloc(SIZE_T size)
{
    // A zero size still gets a distinct block, and every block is recorded so the tests can count
    // live task memory.
    void* block = malloc(size ? size : 1);
    if (block) {
        ComSwitches& switches = Switches();
        std::lock_guard<std::mutex> guard(switches.lock);
        switches.taskMemory.push_back(block);
    }
    return block;
}

void CoTaskMemFree(LPVOID block)
{
    if (!block)
        return;
    {
        ComSwitches& switches = Switches();
        std::lock_guard<std::mutex> guard(switches.lock);
        // A block not found in the record is still passed to free.
        for (size_t i = 0; i < switches.taskMemory.size(); ++i) {
            if (switches.taskMemory[i] == block) {
                switches.taskMemory.erase(switches.taskMemory.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    free(block);
}

HRESULT CoInitializeSecurity(PVOID descriptor, LONG authServices, PVOID authServiceList, PVOID reserved1,
                             DWORD authLevel, DWORD impersonationLevel, PVOID authList, DWORD capabilities,
                             PVOID reserved3)
{
    (void)descriptor;
    (void)authServiceList;
    (void)reserved1;
    (void)authList;
    (void)reserved3;
    ComSwitches& switches = Switches();
    std::lock_guard<std::mutex> guard(switches.lock);
    // Every call is recorded, refused ones too, until TakeComSecurityCalls empties the record.
    switches.security.push_back({authServices, authLevel, impersonationLevel, capabilities});
    // A process sets its security once; later calls are refused, which
    // callers ignore.
    return switches.security.size() == 1 ? S_OK : RPC_E_TOO_LATE;
}

namespace winplat {
namespace test {

void SetComChangedMode(bool on)
{
    ComSwitches& switches = Switches();
    std::lock_guard<std::mutex> guard(switches.lock);
    switches.changedMode = on;
}

void RequireComInitialization(bool on)
{
    ComSwitches& switches = Switches();
    std::lock_guard<std::mutex> guard(switches.lock);
    switches.requireInit = on;
}

// Reads only the calling thread's count.
int CountComInitializations() { return t_com_inits; }

std::vector<ComSecurityCall> TakeComSecurityCalls()
{
    ComSwitches& switches = Switches();
    std::lock_guard<std::mutex> guard(switches.lock);
    std::vector<ComSecurityCall> taken;
    // Swapping leaves the record empty, so the next CoInitializeSecurity answers S_OK again.
    taken.swap(switches.security);
    return taken;
}

size_t CountTaskMemoryBlocks()
{
    ComSwitches& switches = Switches();
    std::lock_guard<std::mutex> guard(switches.lock);
    return switches.taskMemory.size();
}

}  // namespace test
}  // namespace winplat
