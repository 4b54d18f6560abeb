#pragma once
// The device page: one page of the printer's device properties with a
// button that shows a message.
#include "winplat/compstui.h"
#include "winplat/hresult.h"

// COemUI2::DevicePropertySheets. A null info or a Version other than
// PROPSHEETUI_INFO_VERSION: ERROR_INVALID_PARAMETER and E_FAIL. Otherwise
// info->Result is set by the Reason (INIT: what adding the page answered;
// GET_INFO_HEADER: 1, with the title "Qorvel PDF Page"; DESTROY: 1;
// SET_RESULT: the SETRESULT_INFO's Result; others 0) and S_OK.
HRESULT AddDevicePage(PPROPSHEETUI_INFO info, LPARAM lParam);
// WM_COMMAND with notification 0: button 1001 shows "Printer has been
// calibrated." captioned "Qorvel PDF"; every such WM_COMMAND answers TRUE,
// every other message FALSE.
INT_PTR CALLBACK DevicePageDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
