#pragma once
// The user-interface plug-in interfaces of the universal printer driver:
// the plug-in's own interface IPrintOemUI2 and the driver-services interface
// IPrintOemDriverUI, with the record of CommonUIProp (OEMCUIPPARAM). The
// property-sheet records (OPTITEM, PROPSHEETUI_INFO, ...) belong to the
// common property-sheet UI (compstui.h); OEMUIOBJ and DEVQUERYPRINT_INFO
// are named only.
#include "winplat/com.h"
#include "winplat/compstui.h"
#include "winplat/devmode.h"
#include "winplat/guid.h"
#include "winplat/printoem.h"
#include "winplat/types.h"

// {679BB8A1-98DC-4468-875F-F3F177EA3268}
inline constexpr IID IID_IPrintOemUI2 = {0x679BB8A1, 0x98DC, 0x4468, {0x87, 0x5F, 0xF3, 0xF1, 0x77, 0xEA, 0x32, 0x68}};
// {0EF747DC-D548-48E4-906B-5CA7EAB2F692}
inline constexpr IID IID_IPrintOemDriverUI = {0x0EF747DC, 0xD548, 0x48E4, {0x90, 0x6B, 0x5C, 0xA7, 0xEA, 0xB2, 0xF6, 0x92}};

// CommonUIProp modes.
#define OEMCUIP_DOCPROP 1u
#define OEMCUIP_PRNPROP 2u

struct _OEMUIOBJ;
typedef struct _OEMUIOBJ* POEMUIOBJ;
struct _OEMCUIPPARAM;
typedef struct _OEMCUIPPARAM* POEMCUIPPARAM;

// The callback a plug-in sets for its items (and, on the document page,
// for the driver's): the common UI's notification and the record below.
typedef LONG(CALLBACK* OEMCUIPCALLBACK)(PCPSUICBPARAM, POEMCUIPPARAM);

// CommonUIProp's record. Unidrv calls CommonUIProp twice per page: first
// with pOEMOptItems null to learn how many items the plug-in adds
// (cOEMOptItems out), then, for a count above 0, with that many items to fill.
typedef struct _OEMCUIPPARAM {
    DWORD cbSize;
    POEMUIOBJ poemuiobj;
    HANDLE hPrinter;
    PWSTR pPrinterName;
    HANDLE hModule;
    HANDLE hOEMHeap;
    PDEVMODEW pPublicDM;
    PVOID pOEMDM;
    DWORD dwFlags;
    POPTITEM pDrvOptItems;
    DWORD cDrvOptItems;
    POPTITEM pOEMOptItems;
    DWORD cOEMOptItems;
    PVOID pOEMUserData;
    OEMCUIPCALLBACK OEMCUIPCallback;
} OEMCUIPPARAM;
static_assert(sizeof(OEMCUIPPARAM) == 120 && offsetof(OEMCUIPPARAM, pDrvOptItems) == 72 &&
                  offsetof(OEMCUIPPARAM, OEMCUIPCallback) == 112,
              "OEMCUIPPARAM layout of 64-bit Windows");

// QueryColorProfile.
#define QCP_DEVICEPROFILE 0
#define QCP_PROFILEMEMORY 1
#define QCP_PROFILEDISK 2

// DeviceCapabilities capabilities and answers.
#define DC_PAPERS 2
#define DC_DUPLEX 7
#define DC_TRUETYPE 15
#define DC_COPIES 18
#define DC_COLLATE 22
#define DCTT_BITMAP 1
#define DCTT_DOWNLOAD 2
#define DCTT_SUBDEV 4
struct _DEVQUERYPRINT_INFO;
typedef struct _DEVQUERYPRINT_INFO* PDEVQUERYPRINT_INFO;

// The services the driver offers a user-interface plug-in.
struct IPrintOemDriverUI : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE DrvGetDriverSetting(PVOID pci, PCSTR Feature, PVOID pOutput, DWORD cbSize,
                                                          PDWORD pcbNeeded, PDWORD pdwOptionsReturned) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrvUpgradeRegistrySetting(HANDLE hPrinter, PCSTR pFeature,
                                                                PCSTR pOption) = 0;
    virtual HRESULT STDMETHODCALLTYPE DrvUpdateUISetting(PVOID pci, PVOID pOptItem, DWORD dwPreviousSelection,
                                                         DWORD dwMode) = 0;
};

// The user-interface plug-in's interface, in its slot order.
struct IPrintOemUI2 : public IUnknown {
    // OEMGI_... query: stores a DWORD in pBuffer; *pcbNeeded the size needed.
    virtual HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) = 0;
    // OEMDM_...: sizes, defaults, converts or merges the private DEVMODE part.
    virtual HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) = 0;
    // Hands over the driver's services; the plug-in queries
    // IID_IPrintOemDriverUI from pIUnknown and keeps it.
    virtual HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) = 0;
    // OEMCUIP_...: adjusts the driver's own document or printer items.
    virtual HRESULT STDMETHODCALLTYPE CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE DevQueryPrintEx(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo,
                                                      PDEVMODEW pPublicDM, PVOID pOEMDM) = 0;
    // *dwResult holds the driver's answer (dwOld) on entry.
    virtual HRESULT STDMETHODCALLTYPE DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                                                         WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM,
                                                         PVOID pOEMDM, DWORD dwOld, DWORD* dwResult) = 0;
    virtual HRESULT STDMETHODCALLTYPE UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags,
                                                   LPARAM lParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                                                  LPARAM lParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj,
                                                        PDEVMODEW pPublicDM, PVOID pOEMDM, ULONG ulQueryMode,
                                                        VOID* pvProfileData, ULONG* pcbProfileData,
                                                        FLONG* pflProfileData) = 0;
    virtual HRESULT STDMETHODCALLTYPE FontInstallerDlgProc(HWND hWnd, UINT usMsg, WPARAM wParam,
                                                           LPARAM lParam) = 0;
    virtual HRESULT STDMETHODCALLTYPE UpdateExternalFonts(HANDLE hPrinter, HANDLE hHeap,
                                                          PWSTR pwstrCartridges) = 0;
    virtual HRESULT STDMETHODCALLTYPE QueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel,
                                                         LPBYTE lpAttributeInfo) = 0;
    virtual HRESULT STDMETHODCALLTYPE HideStandardUI(DWORD dwMode) = 0;
    // The spooler's document events (iEsc DOCUMENTEVENT_...); *piResult
    // receives the event's answer.
    virtual HRESULT STDMETHODCALLTYPE DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn,
                                                    ULONG cbOut, PVOID pvOut, INT* piResult) = 0;
};
