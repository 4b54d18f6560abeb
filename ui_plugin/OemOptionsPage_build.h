#pragma once
// INIT of the options page (OemOptionsPage.h): the page's records on the
// OEM heap, its three items from the settings, and the add call.
#include "winplat/compstui.h"
#include "winplat/hresult.h"

HRESULT BuildOptionsPage(PPROPSHEETUI_INFO info);
