#pragma once
// COemUI2: vellumui's COM object (IPrintOemUI2), one per Unidrv instance
// that creates it. It answers Unidrv's queries, handles its private DEVMODE
// part (OemUIDevMode), adjusts Unidrv's own document and printer items,
// adds its pages to the document and device property sheets, and answers
// the spooler's document events (OemDocumentEvent).
//
// Lifetime: made by OemUIClassFactory::CreateInstance with one reference,
// deleted when Release brings the count to 0. Every live object counts in
// OemUIModule's object count. The reference count changes only by
// interlocked operations; everything else runs on the caller's thread.
#include "winplat/printoem_ui.h"

class COemUI2 : public IPrintOemUI2
{
public:
    COemUI2();
    COemUI2(const COemUI2&) = delete;
    COemUI2& operator=(const COemUI2&) = delete;

    // IUnknown: IUnknown and IID_IPrintOemUI2.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // OEMGI_GETSIGNATURE (WNDS) and OEMGI_GETVERSION (1): a DWORD, 4 bytes
    // needed. A null pcbNeeded: ERROR_INVALID_PARAMETER; a null or short
    // buffer: ERROR_INSUFFICIENT_BUFFER (whatever the kind); another kind:
    // ERROR_NOT_SUPPORTED with *pcbNeeded 0. Failures give E_FAIL.
    HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override;
    // HandleOemUIDevMode.
    HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM pOemDMParam) override;
    // Takes IID_IPrintOemDriverUI from pIUnknown once; E_FAIL (and none
    // kept) when that query fails.
    HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) override;
    // OemCommonUIProp (COemUI2_sheets.cpp).
    HRESULT STDMETHODCALLTYPE CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam) override;
    // AddOptionsPage.
    HRESULT STDMETHODCALLTYPE DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
    // AddDevicePage.
    HRESULT STDMETHODCALLTYPE DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) override;
    HRESULT STDMETHODCALLTYPE DevQueryPrintEx(POEMUIOBJ poemuiobj, PDEVQUERYPRINT_INFO pDQPInfo, PDEVMODEW pPublicDM,
                                              PVOID pOEMDM) override;
    // DC_DUPLEX 0, DC_TRUETYPE DCTT_SUBDEV, DC_COPIES 1, DC_COLLATE 0; any
    // other capability keeps Unidrv's answer. S_OK.
    HRESULT STDMETHODCALLTYPE DeviceCapabilities(POEMUIOBJ poemuiobj, HANDLE hPrinter, PWSTR pDeviceName,
                                                 WORD wCapability, PVOID pOutput, PDEVMODEW pPublicDM, PVOID pOEMDM,
                                                 DWORD dwOld, DWORD* dwResult) override;
    HRESULT STDMETHODCALLTYPE UpgradePrinter(DWORD dwLevel, PBYTE pDriverUpgradeInfo) override;
    HRESULT STDMETHODCALLTYPE PrinterEvent(PWSTR pPrinterName, INT iDriverEvent, DWORD dwFlags,
                                           LPARAM lParam) override;
    HRESULT STDMETHODCALLTYPE DriverEvent(DWORD dwDriverEvent, DWORD dwLevel, LPBYTE pDriverInfo,
                                          LPARAM lParam) override;
    // QCP_DEVICEPROFILE: "OEMPROFILE.icm" into a buffer of 32 bytes or
    // more (QCP_PROFILEDISK), else 32 bytes asked for and E_FAIL.
    HRESULT STDMETHODCALLTYPE QueryColorProfile(HANDLE hPrinter, POEMUIOBJ poemuiobj, PDEVMODEW pPublicDM,
                                                PVOID pOEMDM, ULONG ulQueryMode, VOID* pvProfileData,
                                                ULONG* pcbProfileData, FLONG* pflProfileData) override;
    HRESULT STDMETHODCALLTYPE FontInstallerDlgProc(HWND hWnd, UINT usMsg, WPARAM wParam, LPARAM lParam) override;
    HRESULT STDMETHODCALLTYPE UpdateExternalFonts(HANDLE hPrinter, HANDLE hHeap, PWSTR pwstrCartridges) override;
    HRESULT STDMETHODCALLTYPE QueryJobAttributes(HANDLE hPrinter, PDEVMODEW pDevmode, DWORD dwLevel,
                                                 LPBYTE lpAttributeInfo) override;
    HRESULT STDMETHODCALLTYPE HideStandardUI(DWORD dwMode) override;
    // OemDocumentEvent; always S_OK.
    HRESULT STDMETHODCALLTYPE DocumentEvent(HANDLE hPrinter, HDC hdc, INT iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                            PVOID pvOut, INT* piResult) override;

    IPrintOemDriverUI* GetDriverServices() const { return driverServices_; }

private:
    // Only Release deletes the object.
    virtual ~COemUI2();

    LONG volatile references_ = 1;
    IPrintOemDriverUI* driverServices_ = nullptr;
};
