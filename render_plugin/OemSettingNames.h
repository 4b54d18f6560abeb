#pragma once
// The settings through which the two plug-ins hand a job over: values of the
// section "Settings" of LUserSettings (under HKEY_CURRENT_USER).
#include "winplat/types.h"

constexpr const WCHAR* kOemSettingsSection = u"Settings";

// Boolean: while false, the next EnablePDEV copies the DEVMODE orientation
// into Landscape and sets it true. Default true.
constexpr const WCHAR* kOemLayoutLock = u"LayoutLock";
// Integer: the DEVMODE orientation code (2 landscape, else portrait).
constexpr const WCHAR* kOemLandscape = u"Landscape";
// Integer: non-zero while a job is being rendered. Default 0.
constexpr const WCHAR* kOemTcf = u"Tcf";

// Text: the requested output path; its extension chooses the output kind.
// Default "<Documents>\Untitled.pdf".
constexpr const WCHAR* kOemFileName = u"FileName";
// Text: the path the job's output was actually given (for image output, the
// latest page's file).
constexpr const WCHAR* kOemActualFileName = u"ActualFileName";
// Integer ("%012d"): bit 0 stores PDF pages as images of the rendered page.
constexpr const WCHAR* kOemFlags = u"flags";
// REG_DWORD: the paper id of the paper-size table; outside 1..22 means 5.
constexpr const WCHAR* kOemPaperSize = u"PaperSize";
