#pragma once
// The driver services Unidrv publishes to a rendering plug-in
// (IPrintOemDriverUni). Bytes written to the spool stream are kept, so a
// test can read what the plug-in would have sent to the printer; the other
// services answer as a printer without GPD settings and with no cursor to
// move: the setting and data queries E_NOTIMPL, the cursor moves S_OK with
// no remainder. Every call is logged as a Services call.
//
// A COM object: created with one reference, which its creator releases.
#include <vector>

#include "host/unidrv/UnidrvCallLog.h"
#include "winplat/printoem.h"

class UnidrvDriverServices : public IPrintOemDriverUni
{
public:
    // Null when memory is short.
    static UnidrvDriverServices* Create(UnidrvCallLog* log);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pdriverobj, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                  PDWORD pcbNeeded, PDWORD pdwOptionsReturned) override;
    // Appends the bytes to the spooled bytes; *pdwResult := cbSize.
    // E_POINTER for a null result or a null buffer of a non-zero size.
    HRESULT STDMETHODCALLTYPE DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize,
                                               DWORD* pdwResult) override;
    HRESULT STDMETHODCALLTYPE DrvXMoveTo(PDEVOBJ pdevobj, INT x, DWORD dwFlags, INT* piResult) override;
    HRESULT STDMETHODCALLTYPE DrvYMoveTo(PDEVOBJ pdevobj, INT y, DWORD dwFlags, INT* piResult) override;
    HRESULT STDMETHODCALLTYPE DrvGetStandardVariable(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pBuffer, DWORD cbSize,
                                                     PDWORD pcbNeeded) override;
    HRESULT STDMETHODCALLTYPE DrvGetGPDData(PDEVOBJ pdevobj, DWORD dwType, PVOID pInputData, PVOID pBuffer,
                                            DWORD cbSize, PDWORD pcbNeeded) override;
    HRESULT STDMETHODCALLTYPE DrvUniTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                                            RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                            BRUSHOBJ* pboOpaque, POINTL* pptlBrushOrg, MIX mix) override;
    // Appends the bytes to the spooled bytes as DrvWriteSpoolBuf does.
    HRESULT STDMETHODCALLTYPE DrvWriteAbortBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize, DWORD dwWait) override;

    const std::vector<BYTE>& GetSpooledBytes() const { return spooled_; }

private:
    explicit UnidrvDriverServices(UnidrvCallLog* log) : log_(log) {}
    virtual ~UnidrvDriverServices() = default;
    HRESULT Record(const char* name, const std::string& detail, HRESULT result);

    LONG references_ = 1;
    UnidrvCallLog* log_;
    std::vector<BYTE> spooled_;
};
