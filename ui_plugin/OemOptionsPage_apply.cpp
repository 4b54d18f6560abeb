// The options page's notifications: Browse and OK.
#include "foundation/LFormatString.h"
#include "plugin_common/OemSettingNames.h"
#include "ui_plugin/OemOptionsPage.h"
#include "ui_plugin/OemSaveAsPrompt.h"
#include "winplat/crt.h"
#include "winplat/registry.h"

namespace {

// Copies at most 259 characters and always ends the result, so out must hold kOemOptTextSize
// characters. A null text gives an empty string.
void CopyBounded(WCHAR* out, const WCHAR* text)
{
    DWORD i = 0;
    for (; text && text[i] && i + 1 < kOemOptTextSize; ++i)
        out[i] = text[i];
    out[i] = 0;
}

void WriteValue(const WCHAR* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    // The key is created when it does not exist yet, so an OK before any setting was ever stored
    // still writes its values.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kOemSettingsKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
}

void WriteText(const WCHAR* name, const WCHAR* text)
{
    // The size includes the terminator: a 10-character name writes 22 bytes.
    WriteValue(name, REG_SZ, text, static_cast<DWORD>((crt::wcslen(text) + 1) * sizeof(WCHAR)));
}

OptionsPageRecord* RecordOf(PCPSUICBPARAM param)
{
    return param ? reinterpret_cast<OptionsPageRecord*>(param->UserData) : nullptr;
}

// The Browse program stores its choice after Browse has read the value:
// what it stored since wins over a file-name item the user left alone.
void TakeLaterDefaultName(PCPSUICBPARAM param)
{
    OptionsPageRecord* record = RecordOf(param);
    // Nothing is taken unless item 0 is present and has its edit buffer.
    if (!record || !param->pOptItem || param->cOptItem <= kOemOptFileNameItem)
        return;
    OPTITEM& item = param->pOptItem[kOemOptFileNameItem];
    if (!item.pSel)
        return;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kOemSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    WCHAR now[kOemOptTextSize];
    bool read = OemReadSettingsText(key, kOemPrintDefaultFileName, now);
    RegCloseKey(key);
    // The stored name replaces the item only when it is non-empty, differs from the name last
    // read, and the item still holds exactly what the page last put there. Any edit by the user
    // therefore beats the Browse program.
    if (!read || !now[0] || crt::wcscmp(now, record->defaultNameRead) == 0 ||
        crt::wcscmp(item.pSel, record->defaultNameShown) != 0)
        return;
    // All three are updated together, so a second OK with nothing new stored finds no change.
    CopyBounded(item.pSel, now);
    CopyBounded(record->defaultNameRead, now);
    CopyBounded(record->defaultNameShown, now);
}

LONG Browse(PCPSUICBPARAM param)
{
    int answer = StartSaveAsPrompt(static_cast<HWND>(param->hDlg), kOemBrowseButton);
    const WCHAR* chosen = OemGetBrowseResult();
    OptionsPageRecord* record = RecordOf(param);
    // The result is recorded as read even when the prompt gave nothing. At OK,
    // TakeLaterDefaultName then reacts only to a name stored after this Browse.
    if (record)
        CopyBounded(record->defaultNameRead, chosen);
    OPTITEM* item = param->pCurItem;
    if (!answer || !chosen[0] || !item || !item->pSel)
        return CPSUICB_ACTION_NONE;
    CopyBounded(item->pSel, chosen);
    // The changed flag together with REINIT_ITEMS makes the common UI show the new text in the
    // edit box.
    item->Flags |= OPTIF_CHANGED;
    // defaultNameShown follows the item, so a name stored later can still replace this choice if
    // the user leaves the box alone.
    if (record)
        CopyBounded(record->defaultNameShown, item->pSel);
    return CPSUICB_ACTION_REINIT_ITEMS;
}

}  // namespace

void StoreOptionsPageSettings(HWND, PCPSUICBPARAM param)
{
    if (!param || !param->pOptItem)
        return;
    for (WORD i = 0; i < param->cOptItem; ++i) {
        const OPTITEM& item = param->pOptItem[i];
        if (i == kOemOptFileNameItem) {
            WCHAR text[kOemOptTextSize];
            CopyBounded(text, item.pSel);
            // An empty file name leaves both stored names as they were.
            if (text[0]) {
                WriteText(kOemPrintDefaultFileName, text);
                WriteText(kOemFileName, text);
            }
        } else if (i == kOemOptFormatItem) {
            WCHAR flags[kOemOptTextSize];
            // Only the low bit of Sel is kept. Sel 1 (the image entry) writes "000000000001", and
            // Sel 0 writes twelve zeros.
            LFormatStringW(flags, kOemOptTextSize, u"%012d", static_cast<int>(item.Sel & 1));
            WriteText(kOemFlags, flags);
        } else if (i == kOemOptPaperItem) {
            const OPTTYPE* type = item.pOptType;
            // A Sel of -1 (no size selected) or one outside Count writes nothing, so the stored
            // size stays. What is written is the paper id kept in lParam, not the list position.
            if (type && type->pOptParam && item.Sel >= 0 && item.Sel < type->Count) {
                DWORD paper = static_cast<DWORD>(type->pOptParam[item.Sel].lParam);
                WriteValue(kOemPaperSize, REG_DWORD, &paper, sizeof paper);
            }
        }
    }
}

LONG CALLBACK OptionsPageCallback(PCPSUICBPARAM param)
{
    if (!param)
        return CPSUICB_ACTION_NONE;
    if (param->Reason == CPSUICB_REASON_EXTPUSH)
        return Browse(param);
    if (param->Reason == CPSUICB_REASON_APPLYNOW) {
        // The later default name is put into the item first, so the store below writes it.
        TakeLaterDefaultName(param);
        StoreOptionsPageSettings(static_cast<HWND>(param->hDlg), param);
        OptionsPageRecord* record = RecordOf(param);
        // SET_RESULT uses the sheet handle and function saved at build time; a record without them
        // skips the call.
        if (record && record->pfnComPropSheet)
            record->pfnComPropSheet(record->hComPropSheet, CPSFUNC_SET_RESULT,
                                    reinterpret_cast<LPARAM>(record->resultHandle), CPSUI_OK);
    }
    return CPSUICB_ACTION_NONE;
}
