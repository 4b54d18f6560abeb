/*
 * Each service reports through Record, which adds a Services entry with the call's name and
 * detail, stores the result on it and hands that same result back. The value a call returns is
 * therefore always the one in the log. The spool and abort buffers both append to spooled_, which
 * keeps every byte until the object is deleted in Release.
 */
#include "host/unidrv/UnidrvDriverServices.h"

#include <new>

#include "host/unidrv/UnidrvDescribe.h"
#include "winplat/kernel.h"

UnidrvDriverServices* UnidrvDriverServices::Create(UnidrvCallLog* log)
{
    // Non-throwing new returns null when allocation fails, as Create promises; otherwise the
    // object starts with the single reference that references_ is initialised to.
    return new (std::nothrow) UnidrvDriverServices(log);
}

HRESULT UnidrvDriverServices::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    // Both interface IDs yield the same pointer, since the class derives from IPrintOemDriverUni
    // alone; each successful query adds a reference that the caller must release.
    if (riid == IID_IUnknown || riid == IID_IPrintOemDriverUni) {
        *object = static_cast<IPrintOemDriverUni*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG UnidrvDriverServices::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&references_)); }

ULONG UnidrvDriverServices::Release()
{
    LONG left = InterlockedDecrement(&references_);
    // The count is read into a local before delete, because references_ no longer exists once the
    // object is gone.
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

HRESULT UnidrvDriverServices::Record(const char* name, const std::string& detail, HRESULT result)
{
    // The index that Add returns is what ties the result to this call's entry.
    size_t entry = log_->Add(UnidrvCaller::Services, kUnidrvNoIndex, name, detail);
    log_->SetResult(entry, result);
    return result;
}

HRESULT UnidrvDriverServices::DrvGetDriverSetting(PVOID, PCSTR Feature, PVOID, DWORD, PDWORD, PDWORD)
{
    // A null feature name is logged as "null", so the detail is never built from a null pointer.
    return Record("DrvGetDriverSetting", Feature ? Feature : "null", E_NOTIMPL);
}

HRESULT UnidrvDriverServices::DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD* pdwResult)
{
    // A null buffer with zero bytes is accepted and appends nothing; a rejected call leaves
    // spooled_ untouched.
    if (!pdwResult || (!pBuffer && cbSize))
        return Record("DrvWriteSpoolBuf", UnidrvFormat("bytes=%u", cbSize), E_POINTER);
    const BYTE* bytes = static_cast<const BYTE*>(pBuffer);
    spooled_.insert(spooled_.end(), bytes, bytes + cbSize);
    *pdwResult = cbSize;
    return Record("DrvWriteSpoolBuf", UnidrvFormat("bytes=%u", cbSize), S_OK);
}

HRESULT UnidrvDriverServices::DrvXMoveTo(PDEVOBJ, INT x, DWORD dwFlags, INT* piResult)
{
    // The result pointer is optional; a remainder of 0 means the whole move was made.
    if (piResult)
        *piResult = 0;
    return Record("DrvXMoveTo", UnidrvFormat("x=%d flags=%X", x, dwFlags), S_OK);
}

HRESULT UnidrvDriverServices::DrvYMoveTo(PDEVOBJ, INT y, DWORD dwFlags, INT* piResult)
{
    if (piResult)
        *piResult = 0;
    return Record("DrvYMoveTo", UnidrvFormat("y=%d flags=%X", y, dwFlags), S_OK);
}

HRESULT UnidrvDriverServices::DrvGetStandardVariable(PDEVOBJ, DWORD dwIndex, PVOID, DWORD, PDWORD)
{
    return Record("DrvGetStandardVariable", UnidrvFormat("index=%u", dwIndex), E_NOTIMPL);
}

HRESULT UnidrvDriverServices::DrvGetGPDData(PDEVOBJ, DWORD dwType, PVOID, PVOID, DWORD, PDWORD)
{
    return Record("DrvGetGPDData", UnidrvFormat("type=%u", dwType), E_NOTIMPL);
}

HRESULT UnidrvDriverServices::DrvUniTextOut(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*,
                                            BRUSHOBJ*, POINTL*, MIX)
{
    return Record("DrvUniTextOut", "", E_NOTIMPL);
}

HRESULT UnidrvDriverServices::DrvWriteAbortBuf(PDEVOBJ, PVOID pBuffer, DWORD cbSize, DWORD dwWait)
{
    // There is no result pointer to check here; dwWait only goes into the log.
    if (!pBuffer && cbSize)
        return Record("DrvWriteAbortBuf", UnidrvFormat("bytes=%u", cbSize), E_POINTER);
    const BYTE* bytes = static_cast<const BYTE*>(pBuffer);
    spooled_.insert(spooled_.end(), bytes, bytes + cbSize);
    return Record("DrvWriteAbortBuf", UnidrvFormat("bytes=%u wait=%u", cbSize, dwWait), S_OK);
}
