#pragma once
// What the plug-in's two property-sheet providers answer alike
// (COemUI2::DocumentPropertySheets and DevicePropertySheets): the check of
// the PROPSHEETUI_INFO and every reason but INIT and DESTROY.
#include "winplat/compstui.h"
#include "winplat/hresult.h"

// A page's own steps: init builds and adds it, setting info->Result, and
// answers the HRESULT; destroy (null for none) lets its own data go.
typedef HRESULT (*OemPropertySheetInit)(PPROPSHEETUI_INFO info);
typedef void (*OemPropertySheetDestroy)(PPROPSHEETUI_INFO info);

// A null info or a Version other than PROPSHEETUI_INFO_VERSION:
// ERROR_INVALID_PARAMETER and E_FAIL. INIT: init's answer. GET_INFO_HEADER
// titles the sheet "Qorvel PDF Page" (Result 1); DESTROY runs destroy
// (Result 1); SET_RESULT answers the SETRESULT_INFO's Result; GET_ICON
// and other reasons Result 0; S_OK.
HRESULT AnswerOemPropertySheet(PPROPSHEETUI_INFO info, LPARAM lParam, OemPropertySheetInit init,
                               OemPropertySheetDestroy destroy);
