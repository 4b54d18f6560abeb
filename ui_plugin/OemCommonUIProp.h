#pragma once
// Unidrv's own document and printer items: CommonUIProp and the callback
// the document page's items report to.
#include "winplat/printoem_ui.h"

// OEMCUIP_DOCPROP: SetupDocPropItems; OEMCUIP_PRNPROP:
// HideDriverPrinterItems; both S_OK. A null param or another mode sets
// ERROR_INVALID_PARAMETER and gives E_FAIL.
HRESULT OemCommonUIProp(DWORD mode, POEMCUIPPARAM param);
// Without an OEM item array: cOEMOptItems 0 (no items of the plug-in's on
// Unidrv's pages; the driver's items stay as they are). With one: the
// callback becomes DocUiItemCallback, the OEM items are initialised and
// every driver item but the orientation item (index 1) is hidden.
void SetupDocPropItems(POEMCUIPPARAM param);
// Hides every driver item.
void HideDriverPrinterItems(POEMCUIPPARAM param);
// Zero-fills n items, each with cbSize 88 and DMPubID 0.
void InitOptItems(POPTITEM items, DWORD n);

// SETACTIVE: LayoutLock "0", so the rendering plug-in takes the next
// document's orientation from the DEVMODE. KILLACTIVE: with the public
// DEVMODE present, the driver's item array holding the orientation item
// (index 1) and its selection 0 (portrait) or 1 (landscape), dmOrientation
// and Landscape become that selection + 1; any other selection changes
// nothing. Every reason answers CPSUICB_ACTION_NONE.
LONG CALLBACK DocUiItemCallback(PCPSUICBPARAM callbackParam, POEMCUIPPARAM param);
