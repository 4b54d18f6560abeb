/*
 * Handles the commands of the options page and of the settings dialog. The radio buttons and the
 * check box are set directly. Browse schedules the main program's save-as dialog as a one-shot
 * task, then copies PrintDefaultFileName into the buffer that OemGetBrowseResult returns.
 * SettingsDialogProc fills the dialog from the settings key on WM_INITDIALOG and sends each
 * WM_COMMAND through StartSaveAsPrompt.
 */
#include "ui_plugin/OemSaveAsPrompt.h"

#include "foundation/LFormatString.h"
#include "foundation/LPath.h"
#include "foundation/LRandom.h"
#include "foundation/LSharedSettings.h"
#include "foundation/LTaskScheduler.h"
#include "foundation/LUserSettings.h"
#include "plugin_common/OemSettingNames.h"
#include "ui_plugin/OemOptionsPage.h"
#include "winplat/crt.h"
#include "winplat/dialog_items.h"
#include "winplat/registry.h"

namespace {

constexpr int kTextSize = 260;
constexpr WCHAR kProgramName[] = u"zizudedez.exe";
constexpr WCHAR kProgramArguments[] = u"-saveasdialog";
constexpr WCHAR kTaskNameFormat[] = u"QorvelSaveAsPrompt%d";

// Shared by every caller in the module and zero-filled at load, so it reads as an empty string
// until the first Browse fills it.
WCHAR g_browseResult[kTextSize];

// A folder the Task Scheduler cannot resolve against anything else: a
// drive ("C:\...") or a share ("\\server\...").
bool IsAbsoluteFolder(const WCHAR* folder)
{
    // The tests stop at the first false one, so a short string is never read past its terminator;
    // "C:\tools" passes, while "C:tools" fails because folder[2] is 't'.
    bool drive = ((folder[0] >= u'A' && folder[0] <= u'Z') || (folder[0] >= u'a' && folder[0] <= u'z')) &&
                 folder[1] == u':' && (folder[2] == u'\\' || folder[2] == u'/');
    bool share = (folder[0] == u'\\' || folder[0] == u'/') && (folder[1] == u'\\' || folder[1] == u'/');
    return drive || share;
}

void ScheduleSaveAsDialog()
{
    WCHAR folder[kTextSize];
    LUserSettings::ReadStringValue(kOemSettingsSection, kOemInstallerPath, u"", folder);
    // The per-user value wins; the machine-wide value is read only when the per-user one is empty.
    if (!folder[0])
        LSharedSettings::ReadString(kOemSettingsSection, kOemInstallerPath, u"", folder);
    WCHAR program[kTextSize];
    // An empty or relative folder, or a join that does not fit, makes no task, and Browse still
    // goes on to read the stored name.
    if (!IsAbsoluteFolder(folder) || !LJoinPath(program, folder, kProgramName))
        return;
    LSeedRandom();
    WCHAR name[kTextSize];
    // A random suffix gives successive Browses differing task names in most cases, with the
    // generator seeded just before.
    LFormatStringW(name, kTextSize, kTaskNameFormat, crt::rand());
    LTaskScheduler scheduler;
    scheduler.SetShortExpiry(true);
    // The task runs once, one second from now, with the short expiry requested before it is made.
    scheduler.CreateRunOnceTask(name, program, kProgramArguments, LDateTime::Now() + 1);
}

}  // namespace

const WCHAR* OemGetBrowseResult() { return g_browseResult; }

int StartSaveAsPrompt(HWND dialog, WPARAM command)
{
    // Only the low word is used, so the notification code in the high word is ignored and any
    // notification from these controls acts on them.
    int id = static_cast<int>(command & 0xFFFF);
    switch (id) {
    case kOemTextFormatButton:
    case kOemImageFormatButton:
        CheckRadioButton(dialog, kOemTextFormatButton, kOemImageFormatButton, id);
        return 1;
    case kOemBrowseButton:
        ScheduleSaveAsDialog();
        LUserSettings::ReadString(kOemSettingsSection, kOemPrintDefaultFileName, u"", g_browseResult);
        return 1;
    case kOemPromptCheckBox:
        // Each command reads the box's current state and flips it once.
        CheckDlgButton(dialog, kOemPromptCheckBox,
                       IsDlgButtonChecked(dialog, kOemPromptCheckBox) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        return 1;
    default:
        return 0;
    }
}

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        InitSettingsDialog(dialog);
        return TRUE;
    case WM_GETDLGCODE:
        return 1;
    case WM_COMMAND:
        return StartSaveAsPrompt(dialog, wParam);
    default:
        return FALSE;
    }
}

void InitSettingsDialog(HWND dialog)
{
    CheckRadioButton(dialog, kOemTextFormatButton, kOemImageFormatButton, kOemTextFormatButton);
    HKEY key = nullptr;
    // When the key cannot be opened, the text format chosen above stays checked and the file name
    // is left as it is.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kOemSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    WCHAR text[kTextSize];
    if (OemReadSettingsText(key, kOemPrintDefaultFileName, text))
        SetDlgItemTextW(dialog, kOemFileNameEdit, text);
    // Bit 0 of Flags, parsed as decimal text, picks the image format: "3" checks it, while "2"
    // leaves the text format checked.
    if (OemReadSettingsText(key, kOemFlags, text) && (crt::wcstol(text, nullptr, 10) & 1))
        CheckRadioButton(dialog, kOemTextFormatButton, kOemImageFormatButton, kOemImageFormatButton);
    RegCloseKey(key);
}
