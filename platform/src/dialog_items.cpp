// Dialogs from templates and their controls' state.
#include <map>
#include <mutex>

#include "winplat/dialog_items.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/resources.h"

namespace winplat {
namespace {

// State of one control, kept per dialog under its control id.
struct Control {
    std::u16string text;
    bool checked = false;
};

struct DialogTable {
    std::mutex lock;
    std::map<HWND, std::map<int, Control>> dialogs;
};

// A null text becomes an empty string.
std::u16string TextOf(const WCHAR* text) { return text ? std::u16string(text) : std::u16string(); }

DialogTable& Table()
{
    static DialogTable* table = new DialogTable;  // outlives static destructors
    return *table;
}

// Under the lock; null (ERROR_CONTROL_ID_NOT_FOUND) for no such control.
Control* Find(DialogTable& table, HWND dialog, int id)
{
    auto it = table.dialogs.find(dialog);
    if (it != table.dialogs.end()) {
        auto control = it->second.find(id);
        if (control != it->second.end())
            return &control->second;
    }
    // The same error is set for an unknown dialog and for an unknown id.
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

}  // namespace

std::u16string GetDialogItemText(HWND dialog, int id)
{
    DialogTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    Control* control = Find(table, dialog, id);
    // An unknown control gives an empty string; only the last error tells it from empty text.
    return control ? control->text : std::u16string();
}

bool HasDialogItem(HWND dialog, int id)
{
    DialogTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return Find(table, dialog, id) != nullptr;
}

}  // namespace winplat

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure, LPARAM lParam)
{
    // templateName is read as an integer resource id. A value above 0xFFFF is not looked up and
    // fails with ERROR_RESOURCE_NAME_NOT_FOUND.
    UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(templateName));
    const winplat::DialogResource* resource = id <= 0xFFFF ? winplat::FindDialogResource(instance, id) : nullptr;
    if (!resource) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HWND dialog = winplat::CreateFakeWindow(parent, resource->caption, procedure);
    {
        winplat::DialogTable& table = winplat::Table();
        std::lock_guard<std::mutex> guard(table.lock);
        // operator[] creates the dialog's entry. Controls take their template text and start
        // unchecked, and with a repeated id the later text wins.
        auto& controls = table.dialogs[dialog];
        for (size_t i = 0; i < resource->controlCount; ++i)
            controls[static_cast<int>(resource->controls[i].id)].text = winplat::TextOf(resource->controls[i].text);
    }
    // This is sent after the lock is released: the mutex is not recursive, so a dialog procedure
    // that calls the item functions would otherwise deadlock.
    winplat::SendDialogMessage(dialog, WM_INITDIALOG, 0, lParam);
    return dialog;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check)
{
    winplat::DialogTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // check must lie in the range and exist; otherwise nothing changes.
    if (check < first || check > last || !winplat::Find(table, dialog, check))
        return FALSE;
    // Only existing controls in the range are touched: with first 100, last 102 and check 101,
    // control 101 is set and 100 and 102 are cleared.
    for (auto& control : table.dialogs[dialog])
        if (control.first >= first && control.first <= last)
            control.second.checked = control.first == check;
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    winplat::DialogTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    winplat::Control* control = winplat::Find(table, dialog, id);
    if (!control)
        return FALSE;
    // Any value other than BST_CHECKED stores unchecked.
    control->checked = check == BST_CHECKED;
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    winplat::DialogTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    winplat::Control* control = winplat::Find(table, dialog, id);
    // An unknown control reads as unchecked.
    return control && control->checked ? BST_CHECKED : BST_UNCHECKED;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    winplat::DialogTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    winplat::Control* control = winplat::Find(table, dialog, id);
    if (!control)
        return FALSE;
    control->text = winplat::TextOf(text);
    return TRUE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int max)
{
    if (!text || max < 1)
        return 0;
    winplat::DialogTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    winplat::Control* control = winplat::Find(table, dialog, id);
    UINT n = 0;
    // At most max - 1 units are copied so that the terminator fits: with max 4, "hello" becomes
    // "hel" and 3 is returned.
    for (; control && n < control->text.size() && n + 1 < static_cast<UINT>(max); ++n)
        text[n] = control->text[n];
    // An unknown control still gets an empty string written, and the function returns 0.
    text[n] = 0;
    return n;
}
