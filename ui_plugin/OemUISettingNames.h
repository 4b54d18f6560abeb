#pragma once
// The registry values through which the UI plug-in hands a job to the
// rendering plug-in, in the section "Settings" of LUserSettings
// (HKEY_CURRENT_USER\Software\Wendrak Software\ZizudeDEZ\Settings).
#include "winplat/types.h"

constexpr const WCHAR* kOemUISection = u"Settings";
// The section's key below HKEY_CURRENT_USER, for the direct registry calls.
constexpr const WCHAR* kOemUISettingsKey = u"Software\\Wendrak Software\\ZizudeDEZ\\Settings";

// Read by the rendering plug-in: the output file, the orientation lock and
// code, and the rendering flag it clears.
constexpr const WCHAR* kOemUIFileName = u"FileName";
constexpr const WCHAR* kOemUILayoutLock = u"LayoutLock";
constexpr const WCHAR* kOemUILandscape = u"Landscape";
constexpr const WCHAR* kOemUITcf = u"Tcf";

// REG_DWORD: 0 skips the save-as dialog while FileName holds a path.
constexpr const WCHAR* kOemUIPrompt = u"prompt";
// REG_DWORD: 1 deletes the job that is starting.
constexpr const WCHAR* kOemUICancel = u"Cancel";
// REG_DWORD: the spooler's id of the current job.
constexpr const WCHAR* kOemUIJobId = u"JobID";
// Text: a file to delete when the job is cancelled or has ended.
constexpr const WCHAR* kOemUIDeleteFile = u"DeleteFile";
// Text: the default output path.
constexpr const WCHAR* kOemUIPrintDefaultFileName = u"PrintDefaultFileName";

// The printer data value StoreOemPrinterValue writes.
constexpr const WCHAR* kOemUIPrinterValue = u"OEMUI_VALUE";
