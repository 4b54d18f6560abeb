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
