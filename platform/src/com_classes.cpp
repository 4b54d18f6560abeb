// The in-process COM class table and apartment initialisation counting.
#include <stdlib.h>

#include <mutex>
#include <vector>

#include "winplat/com.h"
#include "winplat/errors.h"
#include "winplat/shell_link.h"

namespace {

struct ClassEntry {
    CLSID clsid;
    IUnknown* factory;
    DWORD context;
    DWORD cookie;
};

struct ClassTable {
    std::mutex lock;
    std::vector<ClassEntry> entries;
    DWORD next_cookie = 1;
};

ClassTable& Table()
{
    static ClassTable table;
    return table;
}

thread_local int t_com_inits = 0;

// Finds a registered factory and takes a reference to it for the caller.
IUnknown* FindFactory(REFCLSID clsid, DWORD context)
{
    ClassTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    for (const ClassEntry& entry : table.entries) {
        if (IsEqualCLSID(entry.clsid, clsid) && (entry.context & context) != 0) {
            entry.factory->AddRef();
            return entry.factory;
        }
    }
    return nullptr;
}

}  // namespace

HRESULT CoInitializeEx(LPVOID, DWORD)
{
    // The first initialisation of a thread answers S_OK, later ones S_FALSE.
    return t_com_inits++ == 0 ? S_OK : S_FALSE;
}

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

void CoUninitialize()
{
    if (t_com_inits > 0)
        --t_com_inits;
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* factory, DWORD context, DWORD, LPDWORD cookie)
{
    if (!factory || !cookie)
        return E_INVALIDARG;
    ClassTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    factory->AddRef();
    ClassEntry entry{clsid, factory, context, table.next_cookie++};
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
    IUnknown* factory = FindFactory(clsid, context);
    if (!factory && (context & CLSCTX_INPROC_SERVER))
        factory = winplat::FindBuiltInClass(clsid);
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
    IClassFactory* factory = nullptr;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                  reinterpret_cast<LPVOID*>(&factory));
    if (FAILED(hr))
        return hr;
    hr = factory->CreateInstance(outer, riid, object);
    factory->Release();
    return hr;
}

LPVOID CoTaskMemAlloc(SIZE_T size) { return malloc(size ? size : 1); }

void CoTaskMemFree(LPVOID block) { free(block); }
