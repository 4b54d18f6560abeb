#pragma once
// The Browse command: the options page does not show a file dialog itself;
// it asks the main program zizudedez.exe, in the folder named by
// InstallerPath, to show its save-as dialog, through a one-shot task that
// runs "zizudedez.exe -saveasdialog" a second later. The program stores
// its choice as PrintDefaultFileName; Browse reads that value back at once
// (before the program has run) into the module's Browse result buffer.
//
// The same handler serves the settings dialog (controls 2001 to 2007),
// which the module offers for other callers.
#include "winplat/types.h"
#include "winplat/windows.h"

constexpr int kOemFileNameEdit = 2001;
constexpr int kOemTextFormatButton = 2002;
constexpr int kOemImageFormatButton = 2004;
constexpr int kOemBrowseButton = 2006;
constexpr int kOemPromptCheckBox = 2007;
// The settings dialog's template in the module's resources.
constexpr UINT kOemSettingsDialogTemplate = 107;

// command's low 16 bits are the control id. 2002/2004 check that radio
// button; 2006 is Browse (answers 1 whether or not a task was made); 2007
// toggles its check box; any other id answers 0.
//
// Browse makes no task when InstallerPath (HKEY_CURRENT_USER, else
// HKEY_LOCAL_MACHINE) is empty or not an absolute folder: the bare or
// relative "zizudedez.exe" would be whatever program a search finds.
int StartSaveAsPrompt(HWND dialog, WPARAM command);
INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Text format checked, then the file name and the format from the
// settings key (nothing more when it does not open).
void InitSettingsDialog(HWND dialog);

// The Browse result buffer: PrintDefaultFileName as the last Browse read
// it ("" before any).
const WCHAR* OemGetBrowseResult();
