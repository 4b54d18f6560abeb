/*
 * A reference-counted COM object that a UI plug-in receives as the driver's UI services.
 * QueryInterface returns the same interface for both IUnknown and IPrintOemDriverUI, and all three
 * services answer E_NOTIMPL.
 */
#include "host/printui/PrintUiDriverServices.h"

#include <new>

#include "winplat/kernel.h"

// The nothrow new makes Create return null instead of throwing, and the new object starts with the
// one reference its caller owns.
PrintUiDriverServices* PrintUiDriverServices::Create() { return new (std::nothrow) PrintUiDriverServices; }

HRESULT PrintUiDriverServices::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPrintOemDriverUI) {
        *object = static_cast<IPrintOemDriverUI*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG PrintUiDriverServices::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG PrintUiDriverServices::Release()
{
    // The decremented local is returned, not references_, because the object may have deleted
    // itself by then.
    LONG count = InterlockedDecrement(&references_);
    if (count == 0)
        delete this;
    return static_cast<ULONG>(count);
}

HRESULT PrintUiDriverServices::DrvGetDriverSetting(PVOID, PCSTR, PVOID, DWORD, PDWORD, PDWORD) { return E_NOTIMPL; }

HRESULT PrintUiDriverServices::DrvUpgradeRegistrySetting(HANDLE, PCSTR, PCSTR) { return E_NOTIMPL; }

HRESULT PrintUiDriverServices::DrvUpdateUISetting(PVOID, PVOID, DWORD, DWORD) { return E_NOTIMPL; }
