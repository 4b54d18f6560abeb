// COemUni2: reference counting, the information queries, the private
// DEVMODE part and the methods that are not provided.
#include "render_plugin/COemUni2.h"

#include "foundation/LStrFunctions.h"
#include "render_plugin/OemDevMode.h"
#include "render_plugin/OemModule.h"
#include "render_plugin/OemStoreDword.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"

// Each live object counts in the module's object count, so the module is not unloaded under it;
// the destructor takes the count back.
COemUni2::COemUni2() { OemModule::AddObject(); }

COemUni2::~COemUni2()
{
    // Driver services are released before the object stops counting as live.
    ReleaseDriverServices();
    OemModule::RemoveObject();
}

HRESULT COemUni2::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IPrintOemUni2) {
        *object = static_cast<IPrintOemUni2*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG COemUni2::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

// Deletes the object when the last reference goes; the returned count is then 0 and the object
// must not be used.
ULONG COemUni2::Release()
{
    LONG left = InterlockedDecrement(&references_);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT COemUni2::GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded)
{
    // Only the signature and version queries are answered; a null pcbNeeded or any other mode
    // fails with ERROR_INVALID_PARAMETER set.
    if (!pcbNeeded || (dwMode != OEMGI_GETSIGNATURE && dwMode != OEMGI_GETVERSION)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_FAIL;
    }
    DWORD value = dwMode == OEMGI_GETSIGNATURE ? kOemSignature : kOemVersion;
    // OemStoreDword decides from cbSize whether the value fits in pBuffer; its false result
    // becomes E_FAIL.
    return OemStoreDword(value, pBuffer, cbSize, pcbNeeded) ? S_OK : E_FAIL;
}

HRESULT COemUni2::DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam)
{
    if (!pOemDMParam) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_FAIL;
    }
    // Not read for OEMDM_SIZE, which only reports the size of the private part.
    OemDevMode* out = static_cast<OemDevMode*>(pOemDMParam->pOEMDMOut);
    switch (dwMode) {
    case OEMDM_SIZE:
        pOemDMParam->cbBufSize = sizeof(OemDevMode);
        return S_OK;
    case OEMDM_DEFAULT:
        SetOemDevModeDefaults(out);
        return S_OK;
    case OEMDM_CONVERT:
        // pOEMDMIn is the part converted from, out the one filled.
        ConvertOemDevMode(static_cast<const OemDevMode*>(pOemDMParam->pOEMDMIn), out);
        return S_OK;
    case OEMDM_MERGE:
        // The part carries no settings, so whatever was merged in, the
        // result is the defaults.
        SetOemDevModeDefaults(out);
        return S_OK;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_FAIL;
    }
}

HRESULT COemUni2::GetImplementedMethod(PSTR pMethodName)
{
    if (!pMethodName)
        return S_FALSE;
    // Only these two names are reported as implemented; null or any other name gives S_FALSE.
    return LStrEqualA(pMethodName, "CommandCallback") || LStrEqualA(pMethodName, "ImageProcessing") ? S_OK : S_FALSE;
}

// The remaining methods are not provided, and each answers E_NOTIMPL.
HRESULT COemUni2::Compression(PDEVOBJ, PBYTE, PBYTE, DWORD, DWORD, INT*) { return E_NOTIMPL; }

HRESULT COemUni2::HalftonePattern(PDEVOBJ, PBYTE, DWORD, DWORD, DWORD, DWORD, PBYTE, DWORD) { return E_NOTIMPL; }

HRESULT COemUni2::MemoryUsage(PDEVOBJ, POEMMEMORYUSAGE) { return E_NOTIMPL; }

HRESULT COemUni2::TTYGetInfo(PDEVOBJ, DWORD, PVOID, DWORD, DWORD*) { return E_NOTIMPL; }

HRESULT COemUni2::DownloadFontHeader(PDEVOBJ, PUNIFONTOBJ, DWORD*) { return E_NOTIMPL; }

HRESULT COemUni2::DownloadCharGlyph(PDEVOBJ, PUNIFONTOBJ, HGLYPH, PDWORD, DWORD*) { return E_NOTIMPL; }

HRESULT COemUni2::TTDownloadMethod(PDEVOBJ, PUNIFONTOBJ, DWORD*) { return E_NOTIMPL; }

HRESULT COemUni2::OutputCharStr(PDEVOBJ, PUNIFONTOBJ, DWORD, DWORD, PVOID) { return E_NOTIMPL; }

HRESULT COemUni2::SendFontCmd(PDEVOBJ, PUNIFONTOBJ, PFINVOCATION) { return E_NOTIMPL; }

HRESULT COemUni2::TextOutAsBitmap(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*,
                                  MIX)
{
    return E_NOTIMPL;
}
