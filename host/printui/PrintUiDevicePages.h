#pragma once
// The printer's device property sheet as Unidrv's UI half builds it from
// the plug-in's DevicePropertySheets: INIT with the common UI's function,
// which takes every PROPSHEETPAGEW the plug-in adds (CPSFUNC_ADD_PROPSHEETPAGEW)
// and answers a page handle; GET_INFO_HEADER; then each page is run as a
// dialog: a window with the page's dialog procedure gets WM_INITDIALOG,
// the commands of the script (a WM_COMMAND with BN_CLICKED for each control
// id), then the window is destroyed; last DESTROY. Nothing waits.
#include <string>
#include <vector>

#include "winplat/printoem_ui.h"

struct PrintUiSheetPage {
    PROPSHEETPAGEW page{};
    // The procedure's answers: WM_INITDIALOG first, then one per command.
    std::vector<INT_PTR> answers;
};

struct PrintUiDeviceSheet {
    HRESULT init = E_FAIL;
    ULONG_PTR initResult = 0;
    HRESULT header = E_FAIL;
    std::u16string title;  // the header's title ("" when none)
    HRESULT destroy = E_FAIL;
    ULONG_PTR destroyResult = 0;
    std::vector<PrintUiSheetPage> pages;
};

PrintUiDeviceSheet RunPrintUiDevicePages(IPrintOemUI2* plugin, const std::vector<WORD>& commands);
