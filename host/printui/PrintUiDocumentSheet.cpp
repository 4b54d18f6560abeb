/*
 * Hosts a UI plug-in's document property page on a common property sheet. Open creates the OEM
 * heap and the sheet, sends INIT with an OEMUIPSPARAM over the given DEVMODE parts, and keeps the
 * last page added and the header's title. The item methods find an item by its user item id and
 * act on it by index. Ok applies the page, and Close sends DESTROY before freeing the sheet and
 * heap.
 */
#include "host/printui/PrintUiDocumentSheet.h"

#include "winplat/heap.h"

HRESULT PrintUiDocumentSheet::Open(IPrintOemUI2* plugin, PDEVMODEW publicDevMode, PVOID oemDevMode,
                                   std::string* error)
{
    // Closing first lets an object be reopened, ending any earlier plug-in session.
    Close();
    heap_ = HeapCreate(0, 0, 0);
    sheet_ = winplat::CreateComPropSheet();
    if (!heap_ || !plugin) {
        *error = heap_ ? "no UI plug-in" : "no memory for the OEM heap";
        Close();
        return E_FAIL;
    }
    // plugin_ is set only past this point, so Close sends DESTROY only to a plug-in that got INIT.
    plugin_ = plugin;
    psParam_ = OEMUIPSPARAM{};
    psParam_.cbSize = sizeof psParam_;
    psParam_.hOEMHeap = heap_;
    psParam_.pPublicDM = publicDevMode;
    psParam_.pOEMDM = oemDevMode;
    info_ = PROPSHEETUI_INFO{};
    info_.cbSize = sizeof info_;
    info_.Version = PROPSHEETUI_INFO_VERSION;
    info_.Reason = PROPSHEETUI_REASON_INIT;
    info_.hComPropSheet = sheet_;
    info_.pfnComPropSheet = winplat::ComPropSheetFunction;
    // The plug-in reaches psParam_ through lParamInit, so it is a member that lives until Close.
    info_.lParamInit = reinterpret_cast<LPARAM>(&psParam_);
    HRESULT hr = plugin_->DocumentPropertySheets(&info_, 0);
    std::vector<HANDLE> pages = winplat::GetComPropSheetPages(sheet_);
    // An INIT that succeeds but adds no page or leaves Result at 0 or below also fails.
    if (FAILED(hr) || pages.empty() || static_cast<LONG_PTR>(info_.Result) <= 0) {
        *error = FAILED(hr) ? "the UI plug-in's DocumentPropertySheets(INIT) failed"
                            : "the UI plug-in added no page to the document properties";
        Close();
        return FAILED(hr) ? hr : E_FAIL;
    }
    // When several pages were added, only the last is driven.
    page_ = pages.back();
    PROPSHEETUI_INFO_HEADER header{};
    header.cbSize = sizeof header;
    info_.Reason = PROPSHEETUI_REASON_GET_INFO_HEADER;
    if (SUCCEEDED(plugin_->DocumentPropertySheets(&info_, reinterpret_cast<LPARAM>(&header))) && header.pTitle)
        for (size_t i = 0; header.pTitle[i] && i < 260; ++i)
            title_.push_back(header.pTitle[i]);
    return S_OK;
}

void PrintUiDocumentSheet::Close()
{
    // DESTROY goes out while the sheet and heap the plug-in used still exist.
    if (plugin_) {
        info_.Reason = PROPSHEETUI_REASON_DESTROY;
        plugin_->DocumentPropertySheets(&info_, 0);
        plugin_ = nullptr;
    }
    if (sheet_)
        winplat::DestroyComPropSheet(sheet_);
    sheet_ = nullptr;
    page_ = nullptr;
    if (heap_)
        HeapDestroy(heap_);
    heap_ = nullptr;
    title_.clear();
}

std::vector<winplat::ComPropItemView> PrintUiDocumentSheet::ReadItems() const
{
    std::vector<winplat::ComPropItemView> items;
    if (page_)
        winplat::ReadComPropItems(page_, &items);
    return items;
}

int PrintUiDocumentSheet::FindItem(BYTE userItemId) const
{
    std::vector<winplat::ComPropItemView> items = ReadItems();
    // Items are read again on each search, and the first one with that id wins.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].userItemId == userItemId)
            return static_cast<int>(i);
    return -1;
}

bool PrintUiDocumentSheet::SetText(BYTE userItemId, const WCHAR* text)
{
    int item = FindItem(userItemId);
    return item >= 0 && winplat::SetComPropItemText(page_, static_cast<size_t>(item), text);
}

bool PrintUiDocumentSheet::Select(BYTE userItemId, LONG sel)
{
    int item = FindItem(userItemId);
    return item >= 0 && winplat::SelectComPropItem(page_, static_cast<size_t>(item), sel);
}

bool PrintUiDocumentSheet::SelectValue(BYTE userItemId, LPARAM value)
{
    int item = FindItem(userItemId);
    if (item < 0)
        return false;
    const winplat::ComPropItemView view = ReadItems()[static_cast<size_t>(item)];
    // value is matched against the item's values, and its position there is the selection; values
    // {1, 4, 9} and value 4 select 1.
    for (size_t i = 0; i < view.values.size(); ++i)
        if (view.values[i] == value)
            return winplat::SelectComPropItem(page_, static_cast<size_t>(item), static_cast<LONG>(i));
    return false;
}

LONG PrintUiDocumentSheet::Push(BYTE userItemId)
{
    int item = FindItem(userItemId);
    return item >= 0 ? winplat::PushComPropItemButton(page_, static_cast<size_t>(item)) : -1;
}

std::vector<LRESULT> PrintUiDocumentSheet::Ok()
{
    std::vector<LRESULT> answers;
    if (!page_)
        return answers;
    // This first take drops results already pending from earlier actions, so the answers are only
    // those the apply produced.
    winplat::TakeComPropSheetResults(sheet_);
    winplat::ApplyComPropPage(page_);
    for (const winplat::ComPropSheetResult& result : winplat::TakeComPropSheetResults(sheet_))
        answers.push_back(result.result);
    return answers;
}
