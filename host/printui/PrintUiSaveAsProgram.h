#pragma once
// The main program "zizudedez.exe -saveasdialog" as the print host plays
// it: the handler the Task Scheduler stand-in runs for the program in the
// InstallerPath folder (HKEY_CURRENT_USER, else HKEY_LOCAL_MACHINE). It
// shows a save-as dialog (answered from the dialog script) proposing
// PrintDefaultFileName, and stores the chosen path as PrintDefaultFileName.
// No process starts.
#include <string>

// Registers the handler; false, with *error saying why, when InstallerPath
// names no folder. *program receives the program's path.
bool RegisterPrintUiSaveAsProgram(std::u16string* program, std::string* error);
void UnregisterPrintUiSaveAsProgram();
// What the program does for its arguments: only "-saveasdialog" shows the
// dialog.
void RunPrintUiSaveAsProgram(const std::u16string& arguments);
