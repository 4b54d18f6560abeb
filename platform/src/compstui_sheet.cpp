// The common property-sheet UI's pages, kept by reference.
#include "winplat/compstui_sheet.h"

#include <map>
#include <mutex>

#include "winplat/windows.h"

namespace winplat {
namespace {

// Both CallerVersion and OptItemVersion must equal this value for a record to be accepted.
constexpr WORD kCompstuiVersion = 0x0100;
// The longest text the sheet reads from a provider's record.
constexpr size_t kMaxText = 1024;

// A registered page. The record is the provider's structure, held by pointer and not copied, so
// every read and write below goes to the provider's memory. reinits counts push-button answers
// that asked for the items to be reinitialized.
struct Page {
    HANDLE sheet = nullptr;
    PCOMPROPSHEETUI record = nullptr;
    size_t reinits = 0;
};

// The handles of the pages added to this sheet, the results posted with CPSFUNC_SET_RESULT until
// they are taken, and the window passed to callbacks as their dialog.
struct Sheet {
    std::vector<HANDLE> pages;
    std::vector<ComPropSheetResult> results;
    HWND dialog = nullptr;
};

// One lock guards both maps and the counter. Sheet and page handles come from the same counter, so
// a sheet handle never equals a page handle.
struct SheetTable {
    std::mutex lock;
    std::map<HANDLE, Sheet> sheets;
    std::map<HANDLE, Page> pages;
    ULONG_PTR next = 0x5000;
};

SheetTable& Table()
{
    static SheetTable* table = new SheetTable;  // outlives static destructors
    return *table;
}

// The caller must hold table.lock. Each handle is 4 above the last, so the first handle is 0x5004.
HANDLE NextHandle(SheetTable& table)
{
    table.next += 4;
    return reinterpret_cast<HANDLE>(table.next);
}

// Copies up to the terminator but no more than kMaxText units. A null pointer gives an empty text.
std::u16string Text(const WCHAR* text)
{
    std::u16string copy;
    for (size_t i = 0; text && text[i] && i < kMaxText; ++i)
        copy.push_back(text[i]);
    return copy;
}

// Returns 0, or the first error found while checking the header, each item with its type and
// params, and then the pages. The later readers rely on these checks and do not repeat them.
LONG_PTR Check(const COMPROPSHEETUI* ui)
{
    if (!ui || ui->cbSize != sizeof(COMPROPSHEETUI) || ui->CallerVersion != kCompstuiVersion ||
        ui->OptItemVersion != kCompstuiVersion)
        return ERR_CPSUI_INVALID_PDATA;
    if (ui->cOptItem && !ui->pOptItem)
        return ERR_CPSUI_INVALID_OPTITEM;
    for (WORD i = 0; i < ui->cOptItem; ++i) {
        const OPTITEM& item = ui->pOptItem[i];
        if (item.cbSize != sizeof(OPTITEM))
            return ERR_CPSUI_INVALID_OPTITEM;
        const OPTTYPE* type = item.pOptType;
        if (!type || type->cbSize != sizeof(OPTTYPE))
            return ERR_CPSUI_INVALID_OPTTYPE;
        if (type->Count && !type->pOptParam)
            return ERR_CPSUI_INVALID_OPTPARAM;
        for (WORD p = 0; p < type->Count; ++p)
            if (type->pOptParam[p].cbSize != sizeof(OPTPARAM))
                return ERR_CPSUI_INVALID_OPTPARAM;
        // Edit boxes need a second param and a pSel buffer, because SetComPropItemText takes the
        // buffer size from pOptParam[1].IconID and writes into pSel.
        if (type->Type == TVOT_EDITBOX && (type->Count < 2 || !item.pSel))
            return ERR_CPSUI_INVALID_OPTTYPE;
        // A push item must carry a valid EXTPUSH, because ReadComPropItems and
        // PushComPropItemButton dereference it without checking.
        if (item.Flags & OPTIF_EXT_IS_EXTPUSH) {
            const auto* push = static_cast<const EXTPUSH*>(item.pExt);
            if (!push || push->cbSize != sizeof(EXTPUSH))
                return ERR_CPSUI_INVALID_EXTPUSH;
        }
    }
    if (ui->cDlgPage && !ui->pDlgPage)
        return ERR_CPSUI_INVALID_DLGPAGE;
    for (WORD i = 0; i < ui->cDlgPage; ++i)
        if (ui->pDlgPage[i].cbSize != sizeof(DLGPAGE))
            return ERR_CPSUI_INVALID_DLGPAGE;
    return 0;
}

// The page's record and its sheet's dialog, or null.
PCOMPROPSHEETUI Find(HANDLE handle, HWND* dialog, Page** found = nullptr)
{
    // The lock is released on return. *found points into table.pages, and a std::map entry stays
    // at its address until DestroyComPropSheet erases it.
    SheetTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.pages.find(handle);
    if (it == table.pages.end())
        return nullptr;
    auto sheet = table.sheets.find(it->second.sheet);
    if (dialog)
        *dialog = sheet != table.sheets.end() ? sheet->second.dialog : nullptr;
    if (found)
        *found = &it->second;
    return it->second.record;
}

// Calls a page's callback about an item without the lock: it may call the
// sheet's function.
LONG Notify(_CPSUICALLBACK callback, PCOMPROPSHEETUI ui, HWND dialog, WORD reason, POPTITEM current, LONG oldSel)
{
    // Returns -1 when the provider set no callback.
    if (!callback)
        return -1;
    // Zero-initialized, so every field not set below is 0.
    CPSUICBPARAM param{};
    param.cbSize = sizeof param;
    param.Reason = reason;
    param.hDlg = dialog;
    param.pOptItem = ui->pOptItem;
    param.cOptItem = ui->cOptItem;
    param.pCurItem = current;
    param.OldSel = oldSel;
    param.UserData = ui->UserData;
    return callback(&param);
}

}  // namespace

HANDLE CreateComPropSheet()
{
    SheetTable& table = Table();
    // The window is created before the lock is taken.
    HWND dialog = CreateFakeWindow(nullptr, u"Document Properties");
    std::lock_guard<std::mutex> guard(table.lock);
    HANDLE handle = NextHandle(table);
    // operator[] creates the sheet's entry.
    table.sheets[handle].dialog = dialog;
    return handle;
}

void DestroyComPropSheet(HANDLE handle)
{
    SheetTable& table = Table();
    HWND dialog = nullptr;
    {
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.sheets.find(handle);
        if (it == table.sheets.end())
            return;
        // Erasing the sheet's pages makes later calls with those page handles fail their lookup.
        for (HANDLE page : it->second.pages)
            table.pages.erase(page);
        dialog = it->second.dialog;
        table.sheets.erase(it);
    }
    // The window is destroyed after the lock is released.
    DestroyWindow(dialog);
}

// Handles only CPSFUNC_SET_RESULT and CPSFUNC_ADD_PCOMPROPSHEETUIW; any other function, or an
// unknown sheet, returns 0. It takes the lock itself, which works because Notify calls providers
// without holding it.
LONG_PTR CALLBACK ComPropSheetFunction(HANDLE handle, UINT function, LPARAM lParam1, LPARAM lParam2)
{
    SheetTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.sheets.find(handle);
    if (it == table.sheets.end())
        return 0;
    if (function == CPSFUNC_SET_RESULT) {
        it->second.results.push_back({reinterpret_cast<HANDLE>(lParam1), static_cast<LRESULT>(lParam2)});
        return 1;
    }
    if (function != CPSFUNC_ADD_PCOMPROPSHEETUIW)
        return 0;
    auto* ui = reinterpret_cast<PCOMPROPSHEETUI>(lParam1);
    LONG_PTR refused = Check(ui);
    // A refused record is not registered, and the caller receives Check's error code.
    if (refused)
        return refused;
    HANDLE page = NextHandle(table);
    table.pages[page] = Page{handle, ui, 0};
    it->second.pages.push_back(page);
    // If lParam2 is given, it also receives the new page handle.
    if (lParam2)
        *reinterpret_cast<LONG_PTR*>(lParam2) = reinterpret_cast<LONG_PTR>(page);
    return reinterpret_cast<LONG_PTR>(page);
}

std::vector<HANDLE> GetComPropSheetPages(HANDLE handle)
{
    SheetTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.sheets.find(handle);
    // Returns a copy, so the caller can use it after the lock is released.
    return it == table.sheets.end() ? std::vector<HANDLE>() : it->second.pages;
}

std::vector<ComPropSheetResult> TakeComPropSheetResults(HANDLE handle)
{
    SheetTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    std::vector<ComPropSheetResult> taken;
    auto it = table.sheets.find(handle);
    // The swap empties the sheet's list, so each result is taken once.
    if (it != table.sheets.end())
        taken.swap(it->second.results);
    return taken;
}

size_t CountComPropReinits(HANDLE handle)
{
    Page* page = nullptr;
    // An unknown page counts 0.
    return Find(handle, nullptr, &page) ? page->reinits : 0;
}

const COMPROPSHEETUI* GetComPropPageRecord(HANDLE page) { return Find(page, nullptr); }

// Returns false only for an unknown page; otherwise it replaces *items with one view per item.
bool ReadComPropItems(HANDLE handle, std::vector<ComPropItemView>* items)
{
    PCOMPROPSHEETUI ui = Find(handle, nullptr);
    if (!ui)
        return false;
    items->clear();
    for (WORD i = 0; i < ui->cOptItem; ++i) {
        const OPTITEM& item = ui->pOptItem[i];
        ComPropItemView view;
        view.name = Text(item.pName);
        view.flags = item.Flags;
        view.userItemId = item.UserItemID;
        const OPTTYPE* type = item.pOptType;
        view.type = type->Type;
        // Edit boxes report their buffer's text, and other types report the selected index.
        if (type->Type == TVOT_EDITBOX)
            view.text = Text(item.pSel);
        else
            view.sel = item.Sel;
        for (WORD p = 0; p < type->Count; ++p) {
            view.states.push_back(Text(type->pOptParam[p].pData));
            view.values.push_back(type->pOptParam[p].lParam);
        }
        if (item.Flags & OPTIF_EXT_IS_EXTPUSH) {
            const auto* push = static_cast<const EXTPUSH*>(item.pExt);
            view.hasPush = true;
            view.pushTitle = Text(push->pTitle);
        }
        items->push_back(view);
    }
    return true;
}

// Copies up to size - 1 units and adds a terminator. With a buffer size of 4, "hello" is stored as
// "hel". The item is then marked changed, and the callback is told when the item asks for it.
bool SetComPropItemText(HANDLE handle, size_t index, const WCHAR* text)
{
    HWND dialog = nullptr;
    PCOMPROPSHEETUI ui = Find(handle, &dialog);
    if (!ui || index >= ui->cOptItem)
        return false;
    OPTITEM& item = ui->pOptItem[index];
    if (item.pOptType->Type != TVOT_EDITBOX)
        return false;
    // The edit box holds what its buffer holds, terminator included.
    size_t size = item.pOptType->pOptParam[1].IconID;
    // A zero size leaves no room even for the terminator.
    if (size == 0)
        return false;
    size_t n = 0;
    for (; text && text[n] && n + 1 < size; ++n)
        item.pSel[n] = text[n];
    item.pSel[n] = 0;
    item.Flags |= OPTIF_CHANGED;
    if (item.Flags & OPTIF_CALLBACK)
        Notify(ui->pfnCallBack, ui, dialog, CPSUICB_REASON_SEL_CHANGED, &item, 0);
    return true;
}

bool SelectComPropItem(HANDLE handle, size_t index, LONG sel)
{
    HWND dialog = nullptr;
    PCOMPROPSHEETUI ui = Find(handle, &dialog);
    if (!ui || index >= ui->cOptItem)
        return false;
    OPTITEM& item = ui->pOptItem[index];
    // sel must index one of the type's params; with Count 3, only 0 to 2 are accepted. The old
    // selection is passed to the callback.
    if (item.pOptType->Type == TVOT_EDITBOX || sel < 0 || sel >= item.pOptType->Count)
        return false;
    LONG old = item.Sel;
    item.Sel = sel;
    item.Flags |= OPTIF_CHANGED;
    if (item.Flags & OPTIF_CALLBACK)
        Notify(ui->pfnCallBack, ui, dialog, CPSUICB_REASON_SEL_CHANGED, &item, old);
    return true;
}

LONG PushComPropItemButton(HANDLE handle, size_t index)
{
    HWND dialog = nullptr;
    Page* page = nullptr;
    PCOMPROPSHEETUI ui = Find(handle, &dialog, &page);
    // Returns -1 for an unknown page, an index out of range or an item without a push button.
    // Otherwise it returns the push callback's answer, which is also -1 when there is no callback.
    if (!ui || index >= ui->cOptItem || !(ui->pOptItem[index].Flags & OPTIF_EXT_IS_EXTPUSH))
        return -1;
    OPTITEM& item = ui->pOptItem[index];
    const auto* push = static_cast<const EXTPUSH*>(item.pExt);
    LONG action = Notify(push->pfnCallBack, ui, dialog, CPSUICB_REASON_EXTPUSH, &item, item.Sel);
    // The page is looked up again because the callback ran without the lock and may have destroyed
    // the sheet; only a page that is still registered is counted.
    if (action == CPSUICB_ACTION_REINIT_ITEMS && Find(handle, nullptr, &page))
        ++page->reinits;
    return action;
}

LONG ApplyComPropPage(HANDLE handle)
{
    HWND dialog = nullptr;
    PCOMPROPSHEETUI ui = Find(handle, &dialog);
    if (!ui)
        return -1;
    // The first item is passed as the current one.
    return Notify(ui->pfnCallBack, ui, dialog, CPSUICB_REASON_APPLYNOW, ui->pOptItem, 0);
}

}  // namespace winplat
