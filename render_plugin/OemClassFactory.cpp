/*
 * Implements the COM class factory. GetClassObject and CreateInstance each make a fresh object and
 * pass it to HandOut, which queries the requested interface and then drops the creation reference.
 * AddRef and Release keep an interlocked count and delete the factory at zero. LockServer forwards
 * to OemModule.
 */
#include "render_plugin/OemClassFactory.h"

#include <new>

#include "render_plugin/COemUni2.h"
#include "render_plugin/OemModule.h"
#include "winplat/kernel.h"

namespace {

// A new object with its creation reference, asked for riid; the creation
// reference goes once the caller holds its own (a failed query frees it).
template <typename T>
HRESULT HandOut(T* made, REFIID riid, void** object)
{
    if (!made)
        return E_OUTOFMEMORY;
    // On success the caller's reference keeps the object alive (count 1, then 2, then 1). On a
    // failed query the Release below brings the count to 0 and deletes it.
    HRESULT hr = made->QueryInterface(riid, object);
    made->Release();
    return hr;
}

}  // namespace

HRESULT OemClassFactory::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
        *object = static_cast<IClassFactory*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG OemClassFactory::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG OemClassFactory::Release()
{
    LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT OemClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Aggregation is refused before anything is made, so no object is created or freed.
    if (outer)
        return CLASS_E_NOAGGREGATION;
    return HandOut(new (std::nothrow) COemUni2, riid, object);
}

HRESULT OemClassFactory::LockServer(BOOL lock)
{
    OemModule::LockServer(lock != FALSE);
    return S_OK;
}

HRESULT OemClassFactory::GetClassObject(REFIID riid, void** object)
{
    *object = nullptr;
    return HandOut(new (std::nothrow) OemClassFactory, riid, object);
}
