// COemUI2: reference counting, the information queries, the private
// DEVMODE part, the capabilities and colour profile, and the methods that
// are not provided.
#include "ui_plugin/COemUI2.h"

#include "ui_plugin/OemDocumentEvent.h"
#include "ui_plugin/OemUIDevMode.h"
#include "ui_plugin/OemUIModule.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"

namespace {

// The colour profile's file name and the room it is answered in.
constexpr WCHAR kOemProfileName[] = u"OEMPROFILE.icm";
constexpr ULONG kOemProfileBytes = 32;
// The copy in QueryColorProfile writes the whole name after checking only for 32 bytes, so the
// name (14 characters and its terminator, 30 bytes) must not outgrow that count.
static_assert(sizeof kOemProfileName <= kOemProfileBytes, "the profile name fits the bytes asked for");

}  // namespace

COemUI2::COemUI2() { OemUIModule::AddObject(); }

COemUI2::~COemUI2()
{
    // driverServices_ holds the reference that the successful QueryInterface in
    // PublishDriverInterface took, and this gives it back; it stays null when nothing was
    // published.
    if (driverServices_)
        driverServices_->Release();
    OemUIModule::RemoveObject();
}

HRESULT COemUI2::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPrintOemUI2) {
        *object = static_cast<IPrintOemUI2*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG COemUI2::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG COemUI2::Release()
{
    // The decremented count is kept in a local because after delete this the member can no longer
    // be read.
    LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT COemUI2::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded)
{
    if (!pcbNeeded) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_FAIL;
    }
    *pcbNeeded = sizeof(DWORD);
    // *pcbNeeded is already 4 here, so a caller refused for a null or short buffer learns the size
    // to retry with.
    if (!pBuffer || cbSize < sizeof(DWORD)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return E_FAIL;
    }
    if (dwMode == OEMGI_GETSIGNATURE || dwMode == OEMGI_GETVERSION) {
        *static_cast<DWORD*>(pBuffer) = dwMode == OEMGI_GETSIGNATURE ? kOemUISignature : kOemUIVersion;
        return S_OK;
    }
    *pcbNeeded = 0;
    SetLastError(ERROR_NOT_SUPPORTED);
    return E_FAIL;
}

HRESULT COemUI2::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) { return HandleOemUIDevMode(dwMode, pOemDMParam); }

HRESULT COemUI2::PublishDriverInterface(IUnknown* pIUnknown)
{
    // A second call ignores pIUnknown, so at most one driver interface reference is ever held.
    if (driverServices_)
        return S_OK;
    void* services = nullptr;
    // A successful QueryInterface hands over a reference, which the destructor releases; the null
    // check covers a query that succeeds but yields nothing.
    if (!pIUnknown || FAILED(pIUnknown->QueryInterface(IID_IPrintOemDriverUI, &services)) || !services) {
        driverServices_ = nullptr;
        return E_FAIL;
    }
    driverServices_ = static_cast<IPrintOemDriverUI*>(services);
    return S_OK;
}

HRESULT COemUI2::DevQueryPrintEx(POEMUIOBJ, PDEVQUERYPRINT_INFO, PDEVMODEW, PVOID) { return E_NOTIMPL; }

HRESULT COemUI2::DeviceCapabilities(POEMUIOBJ, HANDLE, PWSTR, WORD wCapability, PVOID, PDEVMODEW, PVOID, DWORD,
                                    DWORD* dwResult)
{
    if (!dwResult)
        return S_OK;
    // DC_DUPLEX 0 and DC_COLLATE 0 report neither duplex nor collation, and DC_COPIES 1 caps
    // copies at one.
    switch (wCapability) {
    case DC_DUPLEX:
        *dwResult = 0;
        break;
    case DC_TRUETYPE:
        *dwResult = DCTT_SUBDEV;
        break;
    case DC_COPIES:
        *dwResult = 1;
        break;
    case DC_COLLATE:
        *dwResult = 0;
        break;
    default:
        break;
    }
    return S_OK;
}

HRESULT COemUI2::UpgradePrinter(DWORD, PBYTE) { return E_NOTIMPL; }

HRESULT COemUI2::PrinterEvent(PWSTR, INT, DWORD, LPARAM) { return E_NOTIMPL; }

HRESULT COemUI2::DriverEvent(DWORD, DWORD, LPBYTE, LPARAM) { return E_NOTIMPL; }

HRESULT COemUI2::QueryColorProfile(HANDLE, POEMUIOBJ, PDEVMODEW, PVOID, ULONG ulQueryMode, VOID* pvProfileData,
                                   ULONG* pcbProfileData, FLONG* pflProfileData)
{
    if (ulQueryMode != QCP_DEVICEPROFILE || !pcbProfileData)
        return E_FAIL;
    // A null buffer is a size query; it and a short buffer, say 16 bytes, both fall through to
    // answer 32 with ERROR_INSUFFICIENT_BUFFER.
    if (pvProfileData && *pcbProfileData >= kOemProfileBytes) {
        WCHAR* out = static_cast<WCHAR*>(pvProfileData);
        // The array's length counts the terminator, so the copy ends the string and stays within
        // the 32 bytes checked.
        for (size_t i = 0; i < sizeof kOemProfileName / sizeof(WCHAR); ++i)
            out[i] = kOemProfileName[i];
        *pcbProfileData = kOemProfileBytes;
        if (pflProfileData)
            *pflProfileData = QCP_PROFILEDISK;
        return S_OK;
    }
    *pcbProfileData = kOemProfileBytes;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return E_FAIL;
}

HRESULT COemUI2::FontInstallerDlgProc(HWND, UINT, WPARAM, LPARAM) { return E_NOTIMPL; }

HRESULT COemUI2::UpdateExternalFonts(HANDLE, HANDLE, PWSTR) { return E_NOTIMPL; }

HRESULT COemUI2::QueryJobAttributes(HANDLE, PDEVMODEW, DWORD, LPBYTE) { return E_NOTIMPL; }

HRESULT COemUI2::HideStandardUI(DWORD) { return E_NOTIMPL; }

HRESULT COemUI2::DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut,
                               INT* piResult)
{
    // A failed event reaches the spooler only through *piResult, for example DOCUMENTEVENT_FAILURE
    // when a document cannot start.
    OemDocumentEvent(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut, piResult);
    return S_OK;
}
