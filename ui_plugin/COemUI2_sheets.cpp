// COemUI2: Unidrv's items and the property sheets.
#include "ui_plugin/COemUI2.h"
#include "ui_plugin/OemCommonUIProp.h"
#include "ui_plugin/OemDevicePage.h"
#include "ui_plugin/OemOptionsPage.h"

// These three methods only forward their arguments and use none of the object's state.
HRESULT COemUI2::CommonUIProp(DWORD dwMode, POEMCUIPPARAM pOemCUIPParam)
{
    return OemCommonUIProp(dwMode, pOemCUIPParam);
}

HRESULT COemUI2::DocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam)
{
    return AddOptionsPage(pPSUIInfo, lParam);
}

HRESULT COemUI2::DevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam)
{
    return AddDevicePage(pPSUIInfo, lParam);
}
