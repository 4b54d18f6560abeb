#pragma once
// OemClassFactoryT<Object, Module>: the class factory both plug-ins hand out
// from DllGetClassObject, one per call, with one reference. It makes Object
// (COemUni2, COemUI2); LockServer counts in Module's lock count
// (Module::LockServer(bool)). Reference counts change by interlocked
// operations. Object starts with one reference and offers QueryInterface
// and Release.
#include <new>

#include "winplat/com.h"
#include "winplat/kernel.h"

template <typename Object, typename Module>
class OemClassFactoryT : public IClassFactory
{
public:
    OemClassFactoryT() = default;
    OemClassFactoryT(const OemClassFactoryT&) = delete;
    OemClassFactoryT& operator=(const OemClassFactoryT&) = delete;

    // IUnknown and IClassFactory.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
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
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG left = InterlockedDecrement(&references_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // A new Object asked for riid: E_POINTER for a null object, then
    // *object null and CLASS_E_NOAGGREGATION for an outer object,
    // E_OUTOFMEMORY, or the object's QueryInterface answer (E_NOINTERFACE
    // frees the new object again).
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return HandOut(new (std::nothrow) Object, riid, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override
    {
        Module::LockServer(lock != FALSE);
        return S_OK;
    }

    // The factory asked for riid, as DllGetClassObject hands it out: *object
    // null first; E_OUTOFMEMORY, or the factory's QueryInterface answer.
    static HRESULT GetClassObject(REFIID riid, void** object)
    {
        *object = nullptr;
        return HandOut(new (std::nothrow) OemClassFactoryT, riid, object);
    }

private:
    // Only Release deletes the factory.
    virtual ~OemClassFactoryT() = default;

    // A new object with its creation reference, asked for riid; the
    // creation reference goes once the caller holds its own (a failed
    // query frees it).
    template <typename T>
    static HRESULT HandOut(T* made, REFIID riid, void** object)
    {
        if (!made)
            return E_OUTOFMEMORY;
        HRESULT hr = made->QueryInterface(riid, object);
        made->Release();
        return hr;
    }

    LONG volatile references_ = 1;
};
