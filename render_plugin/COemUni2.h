#pragma once
// COemUni2: vellumdrv's COM object, one per Unidrv instance that creates it
// (IPrintOemUni2). It answers Unidrv's queries, hands out the hook table,
// keeps the driver services Unidrv publishes, declares the device and makes
// its OemPdev at EnablePDEV, and appends Unidrv's rendered bands to the
// device's page capture in ImageProcessing.
//
// Lifetime: made by OemClassFactory::CreateInstance with one reference,
// deleted when Release brings the count to 0. Every live object counts in
// OemModule's object count. The reference count changes only by interlocked
// operations; Unidrv calls everything else one call at a time.
//
// Methods Unidrv never calls (GetImplementedMethod does not name them)
// answer E_NOTIMPL, or S_OK where they do nothing.
#include "winplat/printoem.h"

class COemUni2 : public IPrintOemUni2
{
public:
    COemUni2();
    COemUni2(const COemUni2&) = delete;
    COemUni2& operator=(const COemUni2&) = delete;

    // IUnknown: IUnknown and IID_IPrintOemUni2.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // Information and the private DEVMODE part (COemUni2.cpp).
    // OEMGI_GETSIGNATURE and OEMGI_GETVERSION: a DWORD, 4 bytes needed.
    HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
    // OEMDM_SIZE: 16 bytes; OEMDM_DEFAULT: the defaults; OEMDM_CONVERT:
    // ConvertOemDevMode; OEMDM_MERGE: the defaults.
    HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
    // S_OK for "CommandCallback" and "ImageProcessing", S_FALSE otherwise.
    HRESULT STDMETHODCALLTYPE GetImplementedMethod(PSTR pMethodName) override;

    // The driver (COemUni2_driver.cpp).
    // The hook table with the DDI version 0x30100.
    HRESULT STDMETHODCALLTYPE EnableDriver(DWORD DriverVersion, DWORD cbSize, PDRVENABLEDATA pded) override;
    // Lets the driver services go.
    HRESULT STDMETHODCALLTYPE DisableDriver() override;
    // Takes IPrintOemDriverUni from pIUnknown (once), then sets the setting
    // LayoutLock to "0" so that the next EnablePDEV records the orientation.
    HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) override;
    HRESULT STDMETHODCALLTYPE DriverDMS(PVOID pDevObj, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
    HRESULT STDMETHODCALLTYPE CommandCallback(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount, PDWORD pdwParams,
                                              INT* piResult) override;
    HRESULT STDMETHODCALLTYPE FilterGraphics(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen) override;
    HRESULT STDMETHODCALLTYPE WritePrinter(PDEVOBJ pdevobj, PVOID pBuf, DWORD cbBuffer, PDWORD pcbWritten) override;

    // The device context and its bands (COemUni2_pdev.cpp).
    // Declares a 24-bit BGR raster printer of 288 dpi, records the
    // orientation when LayoutLock is "0" (not on 32-bit Windows 7 while a
    // job is being rendered), and makes the device's OemPdev with Unidrv's
    // entry points; E_OUTOFMEMORY, with nothing changed, when the OemPdev
    // cannot be made.
    HRESULT STDMETHODCALLTYPE EnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG cPatterns,
                                         HSURF* phsurfPatterns, ULONG cjGdiInfo, GDIINFO* pGdiInfo, ULONG cjDevInfo,
                                         DEVINFO* pDevInfo, DRVENABLEDATA* pded, PDEVOEM* pDevOem) override;
    // Deletes the device's OemPdev and clears pdevOEM.
    HRESULT STDMETHODCALLTYPE DisablePDEV(PDEVOBJ pdevobj) override;
    // Carries a page capture under way over to the new device context;
    // E_FAIL when its buffer cannot be had.
    HRESULT STDMETHODCALLTYPE ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) override;
    // Appends the band to the device's page capture while capture is on
    // (OemPdev::CaptureBand) and consumes it: *ppbResult non-null, S_OK.
    // E_FAIL without an OemPdev, E_POINTER without a result.
    HRESULT STDMETHODCALLTYPE ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap, PBITMAPINFOHEADER pBitmapInfoHeader,
                                              PBYTE pColorTable, DWORD dwCallbackID, PIPPARAMS pIPParams,
                                              PBYTE* ppbResult) override;

    // Not provided (E_NOTIMPL).
    HRESULT STDMETHODCALLTYPE Compression(PDEVOBJ pdevobj, PBYTE pInBuf, PBYTE pOutBuf, DWORD dwInLen,
                                          DWORD dwOutLen, INT* piResult) override;
    HRESULT STDMETHODCALLTYPE HalftonePattern(PDEVOBJ pdevobj, PBYTE pHTPattern, DWORD dwHTPatternX,
                                              DWORD dwHTPatternY, DWORD dwHTNumPatterns, DWORD dwCallbackID,
                                              PBYTE pResource, DWORD dwResourceSize) override;
    HRESULT STDMETHODCALLTYPE MemoryUsage(PDEVOBJ pdevobj, POEMMEMORYUSAGE pMemoryUsage) override;
    HRESULT STDMETHODCALLTYPE TTYGetInfo(PDEVOBJ pdevobj, DWORD dwInfoIndex, PVOID pOutputBuf, DWORD dwSize,
                                         DWORD* pcbcNeeded) override;
    HRESULT STDMETHODCALLTYPE DownloadFontHeader(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD* pdwResult) override;
    HRESULT STDMETHODCALLTYPE DownloadCharGlyph(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, HGLYPH hGlyph, PDWORD pdwWidth,
                                                DWORD* pdwResult) override;
    HRESULT STDMETHODCALLTYPE TTDownloadMethod(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD* pdwResult) override;
    HRESULT STDMETHODCALLTYPE OutputCharStr(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD dwType, DWORD dwCount,
                                            PVOID pGlyph) override;
    HRESULT STDMETHODCALLTYPE SendFontCmd(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, PFINVOCATION pFInv) override;
    HRESULT STDMETHODCALLTYPE TextOutAsBitmap(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                                              RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                              BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) override;

    // The driver services held (null until PublishDriverInterface).
    IPrintOemDriverUni* GetDriverServices() const { return driverServices_; }

private:
    // Only Release deletes the object.
    virtual ~COemUni2();

    void ReleaseDriverServices();

    LONG volatile references_ = 1;
    IPrintOemDriverUni* driverServices_ = nullptr;
};
