#pragma once
// Dialogs made from a module's templates (winplat/resources.h) and the
// calls on their controls: check boxes and radio buttons keep a checked
// state, every control a text. A dialog is a window (winplat/windows.h)
// whose procedure gets WM_INITDIALOG when it is made; its controls live
// until DestroyWindow of the dialog.
#include <string>

#include "winplat/types.h"
#include "winplat/windows.h"

#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001

// No control of that id in the dialog.
#define ERROR_CONTROL_ID_NOT_FOUND 1421

// The template `id` of the instance's resource table (MAKEINTRESOURCEW);
// null with ERROR_RESOURCE_NAME_NOT_FOUND when there is none. The
// procedure's WM_INITDIALOG answer is not kept.
HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC procedure, LPARAM lParam);

// Checks `check` and unchecks the other buttons from first to last that the
// dialog holds; FALSE when `check` is not among them.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
// BST_CHECKED or BST_UNCHECKED (also for a control that is not there).
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
// At most max - 1 characters, terminated; answers the characters copied.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int max);

namespace winplat {

// A control's text, for tests ("" when there is none).
std::u16string GetDialogItemText(HWND dialog, int id);
bool HasDialogItem(HWND dialog, int id);

}  // namespace winplat
