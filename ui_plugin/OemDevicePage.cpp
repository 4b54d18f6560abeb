/*
 * Adds one device-properties page through the common property-sheet callback and runs that page's
 * dialog procedure. AnswerOemPropertySheet answers the sheet's reasons and uses AddPage for INIT.
 * The page's button shows a message box built from loaded strings.
 */
#include "ui_plugin/OemDevicePage.h"

#include "ui_plugin/OemPropertySheet.h"
#include "ui_plugin/OemUIModule.h"
#include "ui_plugin/OemUIResources.h"
#include "winplat/errors.h"
#include "winplat/hresult.h"
#include "winplat/kernel.h"
#include "winplat/loader.h"

namespace {

// INIT: Result is what adding the page answers.
HRESULT AddPage(PPROPSHEETUI_INFO info)
{
    // Result is cleared first, so with no pfnComPropSheet the caller sees 0 (no page added) while
    // the call still answers S_OK.
    info->Result = 0;
    if (!info->pfnComPropSheet)
        return S_OK;
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof(PROPSHEETPAGEW);
    page.dwFlags = 0;
    page.hInstance = OemUIModule::GetInstance();
    page.pszTemplate = MAKEINTRESOURCEW(kOemDevicePageTemplate);
    page.pfnDlgProc = DevicePageDlgProc;
    info->Result = static_cast<ULONG_PTR>(
        info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0));
    return S_OK;
}

}  // namespace

HRESULT AddDevicePage(PPROPSHEETUI_INFO info, LPARAM lParam)
{
    return AnswerOemPropertySheet(info, lParam, AddPage, nullptr);
}

INT_PTR CALLBACK DevicePageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    // Notification code 0 is a button click; FALSE leaves every other message to the default
    // dialog handling.
    if (message != WM_COMMAND || HIWORD(wParam) != 0)
        return FALSE;
    if (LOWORD(wParam) == kOemCalibrateButton) {
        WCHAR text[260];
        WCHAR caption[260];
        OemLoadString(kOemStrCalibrated, text);
        OemLoadString(kOemStrProductName, caption);
        MessageBoxW(dialog, text, caption, MB_OK);
    }
    return TRUE;
}
