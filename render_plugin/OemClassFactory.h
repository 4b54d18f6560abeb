#pragma once
// OemClassFactory: the class factory DllGetClassObject hands out, one per
// call, with one reference. It makes COemUni2 objects; LockServer counts in
// OemModule's lock count. Reference counts change by interlocked operations.
#include "winplat/com.h"

class OemClassFactory : public IClassFactory
{
public:
    OemClassFactory() = default;
    OemClassFactory(const OemClassFactory&) = delete;
    OemClassFactory& operator=(const OemClassFactory&) = delete;

    // IUnknown and IClassFactory.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // A new COemUni2 asked for riid: E_POINTER for a null object, then
    // *object null and CLASS_E_NOAGGREGATION for an outer object,
    // E_OUTOFMEMORY, or the object's QueryInterface answer (E_NOINTERFACE
    // frees the new object again).
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

    // The factory asked for riid, as DllGetClassObject hands it out: *object
    // null first; E_OUTOFMEMORY, or the factory's QueryInterface answer.
    static HRESULT GetClassObject(REFIID riid, void** object);

private:
    // Only Release deletes the factory.
    virtual ~OemClassFactory() = default;

    LONG volatile references_ = 1;
};
