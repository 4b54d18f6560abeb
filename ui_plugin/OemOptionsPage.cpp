#include "ui_plugin/OemOptionsPage.h"

HRESULT AddOptionsPage(PPROPSHEETUI_INFO, LPARAM) { return E_NOTIMPL; }
