#pragma once
// The options page of the document properties, "Qorvel PDF Page": the
// output file name (with Browse), PDF pages as text or images, and the
// paper size, built through the common property-sheet UI (COMPROPSHEETUI
// with three OPTITEMs on one tree-view DLGPAGE) and stored in the section
// "Settings" when the user applies them.
//
// Ownership: everything the page hands the common UI lives on the OEM heap
// of the OEMUIPSPARAM that Unidrv passes as lParamInit, which Unidrv
// destroys whole after the page's DESTROY; the common UI keeps the pointers
// until then. Each page has its own record, kept in the PROPSHEETUI_INFO's
// UserData from INIT to DESTROY, so two pages of one process never share
// their paper names.
#include "winplat/compstui.h"
#include "winplat/hresult.h"

// The page's items and their UserItemIDs.
constexpr DWORD kOemOptFileNameItem = 0;
constexpr DWORD kOemOptFormatItem = 1;
constexpr DWORD kOemOptPaperItem = 2;
constexpr DWORD kOemOptItemCount = 3;
constexpr BYTE kOemOptFileNameId = 209;
constexpr BYTE kOemOptFormatId = 211;
constexpr BYTE kOemOptPaperId = 213;
// The edit box's buffer, in characters (OPTPARAM 1's IconID).
constexpr DWORD kOemOptTextSize = 260;
constexpr ULONG_PTR kOemOptIcon = 64062;
// The paper shown when none is stored: A4, as the rendering plug-in prints.
constexpr DWORD kOemOptDefaultPaper = 5;

struct OptionsPageRecord {
    HANDLE hComPropSheet;
    HANDLE resultHandle;  // never filled: always null
    POEMUIPSPARAM psParam;
    PFNCOMPROPSHEET pfnComPropSheet;
    // The page's own, after the common UI's fields.
    HANDLE heap;
    WCHAR (*paperNames)[kOemOptTextSize];  // one per size offered, on the heap
    DWORD paperNameCount;
    // PrintDefaultFileName as the page last read it, and the text the page
    // itself last put into the file-name item: at OK a value stored since
    // (by the Browse program) wins over an item the user did not edit.
    WCHAR defaultNameRead[kOemOptTextSize];
    WCHAR defaultNameShown[kOemOptTextSize];
};

// COemUI2::DocumentPropertySheets. A null info or a Version other than
// PROPSHEETUI_INFO_VERSION: ERROR_INVALID_PARAMETER, E_FAIL. INIT builds
// and adds the page (Result the add call's answer; E_OUTOFMEMORY and Result
// 0 when an allocation fails; a missing settings key gives the defaults);
// GET_INFO_HEADER titles the sheet (Result 1); DESTROY frees the page's
// paper names (Result 1); SET_RESULT answers the SETRESULT_INFO's Result;
// GET_ICON and other reasons Result 0. S_OK otherwise.
HRESULT AddOptionsPage(PPROPSHEETUI_INFO info, LPARAM lParam);
// The page's and the Browse button's callback: EXTPUSH runs Browse and
// answers REINIT_ITEMS when it brought a name; APPLYNOW stores the settings
// and reports CPSUI_OK through CPSFUNC_SET_RESULT. Answers 0 otherwise.
LONG CALLBACK OptionsPageCallback(PCPSUICBPARAM callbackParam);
// Writes PrintDefaultFileName and FileName (a non-empty file name), flags
// ("%012d" of the format) and PaperSize (a size selected); each write opens
// and closes the key; failures are silent.
void StoreOptionsPageSettings(HWND dialog, PCPSUICBPARAM callbackParam);

// n zero-filled items from the heap, initialised (InitOptItems); null when
// the allocation fails.
POPTITEM CreateOptItems(HANDLE heap, DWORD n);
// A zero-filled OPTTYPE (cbSize 48, Count n) with n zero-filled OPTPARAMs
// of cbSize 48; null, with nothing left allocated, when either fails.
POPTTYPE CreateOptType(HANDLE heap, WORD n);
// The resource string (at most 259 characters) in a heap buffer shrunk to
// its length (the 520-byte buffer kept when shrinking fails); null when the
// allocation fails or the string is missing or empty.
LPWSTR LoadStringToHeap(HANDLE heap, HINSTANCE instance, UINT id);

// The settings key's text value read into out[260]: the query asks for at
// most 520 bytes and the text ends at the length returned (a value stored
// without terminator is not read past). False, out "", when it is not read.
bool OemReadSettingsText(HKEY key, const WCHAR* name, WCHAR* out);
