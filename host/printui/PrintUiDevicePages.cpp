/*
 * Drives a plug-in's device property sheet with no real property sheet behind it. AddDevicePage
 * takes the common UI function's place and copies each page the plug-in adds into the result.
 * After INIT and GET_INFO_HEADER, each page with a dialog procedure gets WM_INITDIALOG and the
 * scripted clicks on a window made for it, and DESTROY comes last.
 */
#include "host/printui/PrintUiDevicePages.h"

#include "winplat/windows.h"

namespace {

// The common UI's side of the device sheet: it keeps a copy of every page
// added. Page handles are the page's number from 1.
struct DeviceSheetState {
    std::vector<PrintUiSheetPage>* pages;
};

// The sheet handle is the DeviceSheetState itself. Other functions, a null page or a
// PROPSHEETPAGEW of another size answer 0, and the n-th page added is answered n.
LONG_PTR CALLBACK AddDevicePage(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM)
{
    auto* state = static_cast<DeviceSheetState*>(sheet);
    if (!state || function != CPSFUNC_ADD_PROPSHEETPAGEW || !lParam1)
        return 0;
    const auto* page = reinterpret_cast<const PROPSHEETPAGEW*>(lParam1);
    if (page->dwSize != sizeof(PROPSHEETPAGEW))
        return 0;
    PrintUiSheetPage added;
    added.page = *page;
    state->pages->push_back(added);
    return static_cast<LONG_PTR>(state->pages->size());
}

// Stops at the terminator or at 260 characters; a null title gives an empty string.
std::u16string Copy(const WCHAR* text)
{
    std::u16string copy;
    // A title is at most a window's caption long.
    for (size_t i = 0; text && text[i] && i < 260; ++i)
        copy.push_back(text[i]);
    return copy;
}

}  // namespace

PrintUiDeviceSheet RunPrintUiDevicePages(IPrintOemUI2* plugin, const std::vector<WORD>& commands)
{
    PrintUiDeviceSheet sheet;
    // state must outlive DESTROY, since the same info, and with it hComPropSheet, is reused for
    // every reason.
    DeviceSheetState state{&sheet.pages};
    PROPSHEETUI_INFO info{};
    info.cbSize = sizeof info;
    info.Version = PROPSHEETUI_INFO_VERSION;
    info.hComPropSheet = &state;
    info.pfnComPropSheet = AddDevicePage;
    info.Reason = PROPSHEETUI_REASON_INIT;
    sheet.init = plugin->DevicePropertySheets(&info, 0);
    sheet.initResult = info.Result;

    PROPSHEETUI_INFO_HEADER header{};
    header.cbSize = sizeof header;
    info.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
    sheet.header = plugin->DevicePropertySheets(&info, reinterpret_cast<LPARAM>(&header));
    sheet.title = Copy(header.pTitle);

    for (PrintUiSheetPage& page : sheet.pages) {
        // A page without a procedure is left with no answers.
        if (!page.page.pfnDlgProc)
            continue;
        HWND dialog = winplat::CreateFakeWindow(nullptr, u"", page.page.pfnDlgProc);
        page.answers.push_back(winplat::SendDialogMessage(dialog, WM_INITDIALOG, 0, page.page.lParam));
        for (WORD id : commands)
            page.answers.push_back(winplat::SendDialogMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0));
        DestroyWindow(dialog);
    }

    info.Reason = PROPSHEETUI_REASON_DESTROY;
    sheet.destroy = plugin->DevicePropertySheets(&info, 0);
    sheet.destroyResult = info.Result;
    return sheet;
}
