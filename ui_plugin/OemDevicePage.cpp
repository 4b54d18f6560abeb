#include "ui_plugin/OemDevicePage.h"

#include "ui_plugin/OemUIModule.h"
#include "ui_plugin/OemUIResources.h"
#include "winplat/errors.h"
#include "winplat/hresult.h"
#include "winplat/kernel.h"
#include "winplat/loader.h"

namespace {

constexpr WCHAR kOemPageTitle[] = u"Qorvel PDF Page";

LONG_PTR AddPage(PPROPSHEETUI_INFO info)
{
    if (!info->pfnComPropSheet)
        return 0;
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof(PROPSHEETPAGEW);
    page.dwFlags = 0;
    page.hInstance = OemUIModule::GetInstance();
    page.pszTemplate = MAKEINTRESOURCEW(kOemDevicePageTemplate);
    page.pfnDlgProc = DevicePageDlgProc;
    return info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_PROPSHEETPAGEW, reinterpret_cast<LPARAM>(&page), 0);
}

}  // namespace

HRESULT AddDevicePage(PPROPSHEETUI_INFO info, LPARAM lParam)
{
    if (!info || info->Version != PROPSHEETUI_INFO_VERSION) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_FAIL;
    }
    switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
        info->Result = static_cast<ULONG_PTR>(AddPage(info));
        break;
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
        if (auto* header = reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam))
            header->pTitle = kOemPageTitle;
        info->Result = 1;
        break;
    case PROPSHEETUI_REASON_DESTROY:
        info->Result = 1;
        break;
    case PROPSHEETUI_REASON_SET_RESULT: {
        auto* result = reinterpret_cast<PSETRESULT_INFO>(lParam);
        info->Result = result ? static_cast<ULONG_PTR>(result->Result) : 0;
        break;
    }
    default:
        info->Result = 0;
        break;
    }
    return S_OK;
}

INT_PTR CALLBACK DevicePageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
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
