#pragma once
// The registry values through which the two plug-ins hand a job over: they
// never call each other, so these names are the whole contract between them.
// All live in the section "Settings" of LUserSettings
// (HKEY_CURRENT_USER\Software\Wendrak Software\ZizudeDEZ\Settings); numbers
// and booleans are text there, except the REG_DWORD values named so.
#include "winplat/types.h"

constexpr const WCHAR* kOemSettingsSection = u"Settings";
// The section's key below HKEY_CURRENT_USER, for direct registry calls.
constexpr const WCHAR* kOemSettingsKey = u"Software\\Wendrak Software\\ZizudeDEZ\\Settings";

// Text: the requested output path; its extension chooses the output kind.
// Written by the UI plug-in's options page and document events, read by the
// rendering plug-in. Default "<Documents>\Untitled.pdf".
constexpr const WCHAR* kOemFileName = u"FileName";
// Text: the path the job's output was actually given (for image output, the
// latest page's file). Written by the rendering plug-in.
constexpr const WCHAR* kOemActualFileName = u"ActualFileName";
// Integer ("%012d"): bit 0 stores PDF pages as images of the rendered page.
// Written by the options page, read by both plug-ins.
constexpr const WCHAR* kOemFlags = u"flags";
// REG_DWORD: the paper id of the paper-size table; outside 1..22 means 5.
// Written by the options page, read by the rendering plug-in.
constexpr const WCHAR* kOemPaperSize = u"PaperSize";
// Integer: the DEVMODE orientation code (2 landscape, else portrait).
constexpr const WCHAR* kOemLandscape = u"Landscape";
// Boolean: while false, the next EnablePDEV copies the DEVMODE orientation
// into Landscape and sets it true. Default true. The UI plug-in sets it
// true at the start of a document.
constexpr const WCHAR* kOemLayoutLock = u"LayoutLock";
// Integer: non-zero while a job is being rendered. Default 0. The UI
// plug-in clears it after the save-as dialog's OK.
constexpr const WCHAR* kOemTcf = u"Tcf";

// REG_DWORD: 0 skips the save-as dialog while FileName holds a path.
constexpr const WCHAR* kOemPrompt = u"prompt";
// REG_DWORD: 1 deletes the job that is starting.
constexpr const WCHAR* kOemCancel = u"Cancel";
// REG_DWORD: the spooler's id of the current job.
constexpr const WCHAR* kOemJobId = u"JobID";
// Text: a file to delete when the job is cancelled or has ended.
constexpr const WCHAR* kOemDeleteFile = u"DeleteFile";
// Text: the default output path.
constexpr const WCHAR* kOemPrintDefaultFileName = u"PrintDefaultFileName";
// Text: the folder of the program that Browse starts; set by an installer.
constexpr const WCHAR* kOemInstallerPath = u"InstallerPath";
