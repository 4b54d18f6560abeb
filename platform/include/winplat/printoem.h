#pragma once
// The rendering plug-in interfaces of the universal printer driver: the
// device object a plug-in is handed, the parameters of its COM methods, the
// plug-in's own interface IPrintOemUni2 and the driver-services interface
// IPrintOemDriverUni that the driver publishes to it.
#include <cstddef>

#include "winplat/com.h"
#include "winplat/ddi.h"
#include "winplat/devmode.h"
#include "winplat/gdi_records.h"
#include "winplat/guid.h"
#include "winplat/types.h"

// The class a rendering plug-in registers: the driver asks every plug-in DLL
// for this class through DllGetClassObject.
// {6D6ABF26-9F38-11D1-882A-00C04FB961EC}
inline constexpr CLSID CLSID_OEMRENDER = {0x6D6ABF26, 0x9F38, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};
// The class a user-interface plug-in registers.
// {ABCE80D7-9F46-11D1-882A-00C04FB961EC}
inline constexpr CLSID CLSID_OEMUI = {0xABCE80D7, 0x9F46, 0x11D1, {0x88, 0x2A, 0x00, 0xC0, 0x4F, 0xB9, 0x61, 0xEC}};

// {8D19B512-FBA1-42F4-97D5-020414F1E5C0}
inline constexpr IID IID_IPrintOemUni2 = {0x8D19B512, 0xFBA1, 0x42F4, {0x97, 0xD5, 0x02, 0x04, 0x14, 0xF1, 0xE5, 0xC0}};
// {B00FE9FB-0530-4044-8CBA-CC013EE51306}
inline constexpr IID IID_IPrintOemDriverUni = {0xB00FE9FB, 0x0530, 0x4044, {0x8C, 0xBA, 0xCC, 0x01, 0x3E, 0xE5, 0x13, 0x06}};

// GetInfo kinds.
#define OEMGI_GETSIGNATURE 1u
#define OEMGI_GETINTERFACEVERSION 2u
#define OEMGI_GETVERSION 3u
#define OEMGI_GETPUBLISHERINFO 4u

// DevMode modes.
#define OEMDM_SIZE 1u
#define OEMDM_DEFAULT 2u
#define OEMDM_CONVERT 3u
#define OEMDM_MERGE 4u

typedef PVOID PDEVOEM;
struct _DRVPROCS;  // the driver's former function table; no longer filled in
typedef struct _DRVPROCS* PDRVPROCS;

// What the driver hands a plug-in for one device context. A DDI hook finds
// it as the surface's dhpdev (the driver's device begins with it); pdevOEM
// is what the plug-in's EnablePDEV returned.
typedef struct _DEVOBJ {
    DWORD dwSize;
    PDEVOEM pdevOEM;
    HANDLE hEngine;    // the engine's HDEV of the device
    HANDLE hPrinter;   // the spooler's printer handle
    HANDLE hOEM;       // the plug-in's instance
    PDEVMODEW pPublicDM;
    PVOID pOEMDM;      // the plug-in's private DEVMODE part
    PDRVPROCS pDrvProcs;
} DEVOBJ, *PDEVOBJ;
static_assert(sizeof(DEVOBJ) == 64, "DEVOBJ layout");
static_assert(offsetof(DEVOBJ, pdevOEM) == 8 && offsetof(DEVOBJ, pPublicDM) == 40 &&
                  offsetof(DEVOBJ, pOEMDM) == 48,
              "DEVOBJ member offsets");

// The parameters of DevMode. For OEMDM_SIZE the plug-in sets cbBufSize to
// the size of its private part; for the other modes cbBufSize is the room
// at pOEMDMOut.
typedef struct _OEMDMPARAM {
    DWORD cbSize;
    PVOID pdriverobj;  // the DEVOBJ for a rendering plug-in
    HANDLE hPrinter;
    HANDLE hModule;
    PDEVMODEW pPublicDMIn;
    PDEVMODEW pPublicDMOut;
    PVOID pOEMDMIn;
    PVOID pOEMDMOut;
    DWORD cbBufSize;
} OEMDMPARAM, *POEMDMPARAM;
static_assert(sizeof(OEMDMPARAM) == 72, "OEMDMPARAM layout");

// The header every plug-in's private DEVMODE part begins with.
typedef struct _OEM_DMEXTRAHEADER {
    DWORD dwSize;
    DWORD dwSignature;
    DWORD dwVersion;
} OEM_DMEXTRAHEADER, *POEM_DMEXTRAHEADER;
static_assert(sizeof(OEM_DMEXTRAHEADER) == 12, "OEM_DMEXTRAHEADER layout");

// The parameters of ImageProcessing for one rendered band. When bBlankBand
// is set nothing was drawn in the band and its bits are not valid.
typedef struct _IPPARAMS {
    DWORD dwSize;
    POINT ptOffset;  // the band's offset from the top left of the page
    PSTR pHalftoneOption;
    BOOL bBanding;
    BOOL bBlankBand;
} IPPARAMS, *PIPPARAMS;
static_assert(sizeof(IPPARAMS) == 32, "IPPARAMS layout");

typedef struct _OEMMEMORYUSAGE {
    DWORD dwFixedMemoryUsage;
    DWORD dwPercentMemoryUsage;
    DWORD dwMaxBandSize;
} OEMMEMORYUSAGE, *POEMMEMORYUSAGE;
static_assert(sizeof(OEMMEMORYUSAGE) == 12, "OEMMEMORYUSAGE layout");

// A device font as the driver describes it to font-downloading methods.
struct _UNIFONTOBJ;
typedef BOOL (*PFNGETINFO)(struct _UNIFONTOBJ* pUFObj, DWORD dwInfoID, PVOID pData, DWORD dwDataSize,
                           PDWORD pcbNeeded);
typedef struct _UNIFONTOBJ {
    ULONG ulFontID;
    DWORD dwFlags;
    IFIMETRICS* pIFIMetrics;
    PFNGETINFO pfnGetInfo;
} UNIFONTOBJ, *PUNIFONTOBJ;
static_assert(sizeof(UNIFONTOBJ) == 24, "UNIFONTOBJ layout");

// A printer command string.
typedef struct _FINVOCATION {
    DWORD dwCount;
    PBYTE pInvocation;
} FINVOCATION, *PFINVOCATION;
static_assert(sizeof(FINVOCATION) == 16, "FINVOCATION layout");

// The services the driver offers a rendering plug-in; published to it
// through IPrintOemUni2::PublishDriverInterface.
struct IPrintOemDriverUni : public IUnknown {
    // Reads a driver setting (a feature's option) by its keyword.
    virtual HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pdriverobj, PCSTR Feature, PVOID pOutput,
                                                          DWORD cbSize, PDWORD pcbNeeded,
                                                          PDWORD pdwOptionsReturned) = 0;
    // Sends bytes to the printer's spool stream; *pdwResult receives the
    // bytes written.
    virtual HRESULT STDMETHODCALLTYPE DrvWriteSpoolBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize,
                                                       DWORD* pdwResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrvXMoveTo(PDEVOBJ pdevobj, INT x, DWORD dwFlags, INT* piResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrvYMoveTo(PDEVOBJ pdevobj, INT y, DWORD dwFlags, INT* piResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrvGetStandardVariable(PDEVOBJ pdevobj, DWORD dwIndex, PVOID pBuffer,
                                                             DWORD cbSize, PDWORD pcbNeeded) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrvGetGPDData(PDEVOBJ pdevobj, DWORD dwType, PVOID pInputData,
                                                    PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrvUniTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                                                    RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                                    BRUSHOBJ* pboOpaque, POINTL* pptlBrushOrg, MIX mix) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrvWriteAbortBuf(PDEVOBJ pdevobj, PVOID pBuffer, DWORD cbSize,
                                                       DWORD dwWait) = 0;
};

// The rendering plug-in's interface, in its slot order. Methods a plug-in
// does not provide answer E_NOTIMPL; the driver calls CommandCallback,
// ImageProcessing, FilterGraphics, Compression, HalftonePattern, MemoryUsage,
// the font methods, TextOutAsBitmap and WritePrinter only when
// GetImplementedMethod answered S_OK for the method's name.
struct IPrintOemUni2 : public IUnknown {
    // OEMGI_... query: stores a DWORD in pBuffer; *pcbNeeded the size needed.
    virtual HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
    // OEMDM_...: sizes, defaults, converts or merges the private DEVMODE part.
    virtual HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) = 0;
    // Fills the table of hooked DDI functions.
    virtual HRESULT STDMETHODCALLTYPE EnableDriver(DWORD DriverVersion, DWORD cbSize, PDRVENABLEDATA pded) = 0;
    virtual HRESULT STDMETHODCALLTYPE DisableDriver() = 0;
    // Called for each device context: may adjust the device's GDIINFO and
    // DEVINFO; pded is the driver's own DDI table (its entry points for the
    // hooked functions); *pDevOem receives the plug-in's per-device object.
    virtual HRESULT STDMETHODCALLTYPE EnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG cPatterns,
                                                 HSURF* phsurfPatterns, ULONG cjGdiInfo, GDIINFO* pGdiInfo,
                                                 ULONG cjDevInfo, DEVINFO* pDevInfo, DRVENABLEDATA* pded,
                                                 PDEVOEM* pDevOem) = 0;
    virtual HRESULT STDMETHODCALLTYPE DisablePDEV(PDEVOBJ pdevobj) = 0;
    // A device context is replaced by a new one (new settings mid-job).
    virtual HRESULT STDMETHODCALLTYPE ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew) = 0;
    // Hands over the driver's services; the plug-in queries
    // IID_IPrintOemDriverUni from pIUnknown and keeps it.
    virtual HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) = 0;
    // S_OK when the plug-in provides the named method, S_FALSE when not.
    virtual HRESULT STDMETHODCALLTYPE GetImplementedMethod(PSTR pMethodName) = 0;
    virtual HRESULT STDMETHODCALLTYPE DriverDMS(PVOID pDevObj, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
    virtual HRESULT STDMETHODCALLTYPE CommandCallback(PDEVOBJ pdevobj, DWORD dwCallbackID, DWORD dwCount,
                                                      PDWORD pdwParams, INT* piResult) = 0;
    // One rendered band: pBitmapInfoHeader describes pSrcBitmap. *ppbResult
    // non-null tells the driver the band was consumed.
    virtual HRESULT STDMETHODCALLTYPE ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap,
                                                      PBITMAPINFOHEADER pBitmapInfoHeader, PBYTE pColorTable,
                                                      DWORD dwCallbackID, PIPPARAMS pIPParams,
                                                      PBYTE* ppbResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE FilterGraphics(PDEVOBJ pdevobj, PBYTE pBuf, DWORD dwLen) = 0;
    virtual HRESULT STDMETHODCALLTYPE Compression(PDEVOBJ pdevobj, PBYTE pInBuf, PBYTE pOutBuf, DWORD dwInLen,
                                                  DWORD dwOutLen, INT* piResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE HalftonePattern(PDEVOBJ pdevobj, PBYTE pHTPattern, DWORD dwHTPatternX,
                                                      DWORD dwHTPatternY, DWORD dwHTNumPatterns,
                                                      DWORD dwCallbackID, PBYTE pResource,
                                                      DWORD dwResourceSize) = 0;
    virtual HRESULT STDMETHODCALLTYPE MemoryUsage(PDEVOBJ pdevobj, POEMMEMORYUSAGE pMemoryUsage) = 0;
    virtual HRESULT STDMETHODCALLTYPE TTYGetInfo(PDEVOBJ pdevobj, DWORD dwInfoIndex, PVOID pOutputBuf,
                                                 DWORD dwSize, DWORD* pcbcNeeded) = 0;
    virtual HRESULT STDMETHODCALLTYPE DownloadFontHeader(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj,
                                                         DWORD* pdwResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE DownloadCharGlyph(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, HGLYPH hGlyph,
                                                        PDWORD pdwWidth, DWORD* pdwResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE TTDownloadMethod(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj,
                                                       DWORD* pdwResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE OutputCharStr(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, DWORD dwType,
                                                    DWORD dwCount, PVOID pGlyph) = 0;
    virtual HRESULT STDMETHODCALLTYPE SendFontCmd(PDEVOBJ pdevobj, PUNIFONTOBJ pUFObj, PFINVOCATION pFInv) = 0;
    virtual HRESULT STDMETHODCALLTYPE TextOutAsBitmap(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                                                      RECTL* prclExtra, RECTL* prclOpaque, BRUSHOBJ* pboFore,
                                                      BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) = 0;
    // Takes the bytes bound for the printer instead of the spooler;
    // *pcbWritten receives how many it took.
    virtual HRESULT STDMETHODCALLTYPE WritePrinter(PDEVOBJ pdevobj, PVOID pBuf, DWORD cbBuffer,
                                                   PDWORD pcbWritten) = 0;
};
