#pragma once
// The common property-sheet UI without a screen: a sheet takes the pages a
// provider adds through its pfnComPropSheet (ComPropSheetFunction, with the
// sheet as hComPropSheet), and the host or a test acts on them as a user
// would, one scripted action at a time.
//
// CPSFUNC_ADD_PCOMPROPSHEETUIW checks the record before it takes it: the
// COMPROPSHEETUI's cbSize and versions (0x0100), every OPTITEM's, OPTTYPE's,
// OPTPARAM's, EXTPUSH's and DLGPAGE's cbSize; a record it refuses answers an
// ERR_CPSUI_... code (below 0). A page it takes keeps the provider's
// pointers (nothing is copied) until the sheet is destroyed, so the
// provider must keep them alive until then; the answer is the page's handle,
// also stored in *lParam2 when that is given. CPSFUNC_SET_RESULT is
// recorded and answers 1. Any other function answers 0.
//
// Actions: reading the items; setting an edit item's text (cut to the size
// in OPTPARAM 1's IconID, terminator included) or a list item's selection,
// each marking the item OPTIF_CHANGED and, for OPTIF_CALLBACK items, calling
// the page's callback with SEL_CHANGED; pressing an item's EXTPUSH (its
// callback with EXTPUSH; REINIT_ITEMS makes the sheet read the items again);
// OK (the page's callback with APPLYNOW). Callbacks get a CPSUICBPARAM of
// 64 bytes with the page's items, the current item, the page's UserData
// and a dialog window of the sheet's. One sheet is used on one thread.
#include <string>
#include <vector>

#include "winplat/compstui.h"

namespace winplat {

HANDLE CreateComPropSheet();
// Forgets the sheet and its pages (the provider's DESTROY comes before).
void DestroyComPropSheet(HANDLE sheet);
LONG_PTR CALLBACK ComPropSheetFunction(HANDLE sheet, UINT function, LPARAM lParam1, LPARAM lParam2);

// The pages the sheet took, oldest first.
std::vector<HANDLE> GetComPropSheetPages(HANDLE sheet);

struct ComPropSheetResult {
    HANDLE handle;
    LRESULT result;
};
// The SET_RESULT calls since the last call.
std::vector<ComPropSheetResult> TakeComPropSheetResults(HANDLE sheet);
// How often the sheet read a page's items again after REINIT_ITEMS.
size_t CountComPropReinits(HANDLE page);

// An item as the sheet shows it.
struct ComPropItemView {
    std::u16string name;
    DWORD flags = 0;
    BYTE type = 0;             // the OPTTYPE's TVOT_...
    LONG sel = 0;              // list items
    std::u16string text;       // edit items: the text
    std::vector<std::u16string> states;  // the OPTPARAMs' texts
    std::vector<LPARAM> values;          // and their lParams
    BYTE userItemId = 0;
    bool hasPush = false;
    std::u16string pushTitle;
};

// False for a handle that is no page.
bool ReadComPropItems(HANDLE page, std::vector<ComPropItemView>* items);
// The page's COMPROPSHEETUI as the provider handed it; null for no page.
const COMPROPSHEETUI* GetComPropPageRecord(HANDLE page);
// False for no page, an item out of range or of another type.
bool SetComPropItemText(HANDLE page, size_t item, const WCHAR* text);
// sel from 0 to the OPTTYPE's Count - 1.
bool SelectComPropItem(HANDLE page, size_t item, LONG sel);
// The callback's action; -1 when the item has no EXTPUSH.
LONG PushComPropItemButton(HANDLE page, size_t item);
// APPLYNOW; the callback's answer, -1 for no page or callback.
LONG ApplyComPropPage(HANDLE page);

}  // namespace winplat
