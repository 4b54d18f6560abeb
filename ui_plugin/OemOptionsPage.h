#pragma once
// The options page of the document properties.
#include "winplat/compstui.h"
#include "winplat/hresult.h"

// COemUI2::DocumentPropertySheets. The page is not offered yet: E_NOTIMPL,
// and Unidrv shows its own pages only.
HRESULT AddOptionsPage(PPROPSHEETUI_INFO info, LPARAM lParam);
