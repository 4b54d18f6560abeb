#pragma once
// The common property-sheet UI: the option items a driver shows on its
// pages, the notifications an item callback gets, and the records through
// which a driver adds pages (PROPSHEETUI_INFO, PROPSHEETPAGEW). Layouts are
// those of 64-bit Windows; the sizes the plug-ins rely on are pinned.
#include <cstddef>

#include "winplat/types.h"
#include "winplat/windows.h"

struct _OPTTYPE;
typedef struct _OPTTYPE* POPTTYPE;

typedef struct _OPTITEM {
    WORD cbSize;
    BYTE Level;
    BYTE DlgPageIdx;
    DWORD Flags;      // OPTIF_...
    ULONG_PTR UserData;
    LPWSTR pName;
    union {
        LONG Sel;     // the selected state of a list or push-button item
        LPWSTR pSel;  // the text of an edit item
    };
    PVOID pExt;       // an extended check box or push button
    POPTTYPE pOptType;
    DWORD HelpIndex;
    BYTE DMPubID;
    BYTE UserItemID;
    WORD wReserved;
    PVOID pOIExt;
    ULONG_PTR dwReserved[3];
} OPTITEM, *POPTITEM;
static_assert(sizeof(OPTITEM) == 88 && offsetof(OPTITEM, Sel) == 24 && offsetof(OPTITEM, pOptType) == 40,
              "OPTITEM layout of 64-bit Windows");

// OPTITEM flags.
#define OPTIF_COLLAPSE 0x00000001
#define OPTIF_HIDE 0x00000002
#define OPTIF_CALLBACK 0x00000004
#define OPTIF_CHANGED 0x00000008
#define OPTIF_CHANGEONCE 0x00000010
#define OPTIF_DISABLED 0x00000020
#define OPTIF_ECB_CHECKED 0x00000040

// An item callback's notification.
typedef struct _CPSUICBPARAM {
    WORD cbSize;
    WORD Reason;  // CPSUICB_REASON_...
    HANDLE hDlg;
    POPTITEM pOptItem;
    WORD cOptItem;
    WORD Flags;
    POPTITEM pCurItem;
    union {
        LONG OldSel;
        LPWSTR pOldSel;
    };
    ULONG_PTR UserData;
    ULONG_PTR Result;
} CPSUICBPARAM, *PCPSUICBPARAM;
static_assert(sizeof(CPSUICBPARAM) == 64, "CPSUICBPARAM layout of 64-bit Windows");

#define CPSUICB_REASON_SEL_CHANGED 0
#define CPSUICB_REASON_PUSHBUTTON 1
#define CPSUICB_REASON_ECB_CHANGED 2
#define CPSUICB_REASON_DLGPROC 3
#define CPSUICB_REASON_UNDO_CHANGES 4
#define CPSUICB_REASON_EXTPUSH 5
#define CPSUICB_REASON_APPLYNOW 6
#define CPSUICB_REASON_OPTITEM_SETFOCUS 7
#define CPSUICB_REASON_ITEMS_REVERTED 8
#define CPSUICB_REASON_ABOUT 9
#define CPSUICB_REASON_SETACTIVE 10
#define CPSUICB_REASON_KILLACTIVE 11

#define CPSUICB_ACTION_NONE 0
#define CPSUICB_ACTION_OPTIF_CHANGED 1
#define CPSUICB_ACTION_REINIT_ITEMS 2
#define CPSUICB_ACTION_NO_APPLY_EXIT 3
#define CPSUICB_ACTION_ITEMS_APPLIED 4

struct _PROPSHEETPAGEW;
typedef UINT(CALLBACK* LPFNPSPCALLBACKW)(HWND, UINT, struct _PROPSHEETPAGEW*);

// One page of a property sheet.
typedef struct _PROPSHEETPAGEW {
    DWORD dwSize;
    DWORD dwFlags;
    HINSTANCE hInstance;
    LPCWSTR pszTemplate;  // a resource number as MAKEINTRESOURCEW
    LPCWSTR pszIcon;
    LPCWSTR pszTitle;
    DLGPROC pfnDlgProc;
    LPARAM lParam;
    LPFNPSPCALLBACKW pfnCallback;
    UINT* pcRefParent;
    LPCWSTR pszHeaderTitle;
    LPCWSTR pszHeaderSubTitle;
    HANDLE hActCtx;
} PROPSHEETPAGEW, *LPPROPSHEETPAGEW;
typedef const PROPSHEETPAGEW* LPCPROPSHEETPAGEW;
static_assert(sizeof(PROPSHEETPAGEW) == 96 && offsetof(PROPSHEETPAGEW, pfnDlgProc) == 40,
              "PROPSHEETPAGEW layout of 64-bit Windows");

// The common UI's services to a page provider (pfnComPropSheet).
typedef LONG_PTR(CALLBACK* PFNCOMPROPSHEET)(HANDLE hComPropSheet, UINT Function, LPARAM lParam1, LPARAM lParam2);

#define CPSFUNC_ADD_HPROPSHEETPAGE 0
#define CPSFUNC_ADD_PROPSHEETPAGEW 1
#define CPSFUNC_ADD_PCOMPROPSHEETUIW 3
#define CPSFUNC_ADD_PFNPROPSHEETUIW 5

typedef struct _PROPSHEETUI_INFO {
    WORD cbSize;
    WORD Version;  // PROPSHEETUI_INFO_VERSION
    WORD Flags;
    WORD Reason;   // PROPSHEETUI_REASON_...
    HANDLE hComPropSheet;
    PFNCOMPROPSHEET pfnComPropSheet;
    LPARAM lParamInit;
    ULONG_PTR UserData;
    ULONG_PTR Result;
} PROPSHEETUI_INFO, *PPROPSHEETUI_INFO;
static_assert(sizeof(PROPSHEETUI_INFO) == 48, "PROPSHEETUI_INFO layout of 64-bit Windows");

#define PROPSHEETUI_INFO_VERSION 0x0100

#define PROPSHEETUI_REASON_INIT 0
#define PROPSHEETUI_REASON_GET_INFO_HEADER 1
#define PROPSHEETUI_REASON_DESTROY 2
#define PROPSHEETUI_REASON_SET_RESULT 3
#define PROPSHEETUI_REASON_GET_ICON 4

// What GET_INFO_HEADER fills.
typedef struct _PROPSHEETUI_INFO_HEADER {
    WORD cbSize;
    WORD Flags;
    LPCWSTR pTitle;
    HWND hWndParent;
    HINSTANCE hInst;
    ULONG_PTR IconID;
} PROPSHEETUI_INFO_HEADER, *PPROPSHEETUI_INFO_HEADER;
static_assert(sizeof(PROPSHEETUI_INFO_HEADER) == 40, "PROPSHEETUI_INFO_HEADER layout of 64-bit Windows");

// SET_RESULT's lParam.
typedef struct _SETRESULT_INFO {
    WORD cbSize;
    WORD wReserved;
    HANDLE hSetResult;
    LRESULT Result;
} SETRESULT_INFO, *PSETRESULT_INFO;
static_assert(sizeof(SETRESULT_INFO) == 24, "SETRESULT_INFO layout of 64-bit Windows");

// The option types and their parameters: an item's list of states, its
// edit box (OPTPARAM 1's IconID the buffer's size in characters), its combo
// box entries.
typedef struct _OPTPARAM {
    WORD cbSize;
    BYTE Flags;
    BYTE Style;
    LPWSTR pData;     // the state's text
    ULONG_PTR IconID;
    LPARAM lParam;    // the caller's value
    ULONG_PTR dwReserved[2];
} OPTPARAM, *POPTPARAM;
static_assert(sizeof(OPTPARAM) == 48 && offsetof(OPTPARAM, IconID) == 16, "OPTPARAM layout of 64-bit Windows");

typedef struct _OPTTYPE {
    WORD cbSize;
    BYTE Type;  // TVOT_...
    BYTE Flags;
    WORD Count;
    WORD BegCtrlID;
    POPTPARAM pOptParam;
    WORD Style;
    WORD wReserved[3];
    ULONG_PTR dwReserved[3];
} OPTTYPE;
static_assert(sizeof(OPTTYPE) == 48 && offsetof(OPTTYPE, pOptParam) == 8, "OPTTYPE layout of 64-bit Windows");

#define TVOT_2STATES 0
#define TVOT_3STATES 1
#define TVOT_UDARROW 2
#define TVOT_TRACKBAR 3
#define TVOT_SCROLLBAR 4
#define TVOT_LISTBOX 5
#define TVOT_COMBOBOX 6
#define TVOT_EDITBOX 7
#define TVOT_PUSHBUTTON 8
#define TVOT_CHKBOX 9

#define OPTIF_EXT_IS_EXTPUSH 0x00000400

typedef LONG(CALLBACK* _CPSUICALLBACK)(PCPSUICBPARAM);

// An item's extended push button.
typedef struct _EXTPUSH {
    WORD cbSize;
    WORD Flags;  // EPF_...
    LPWSTR pTitle;
    union {
        DLGPROC DlgProc;
        _CPSUICALLBACK pfnCallBack;
    };
    ULONG_PTR IconID;
    union {
        WORD DlgTemplateID;
        HANDLE hDlgTemplate;
    };
    ULONG_PTR dwReserved[3];
} EXTPUSH, *PEXTPUSH;
static_assert(sizeof(EXTPUSH) == 64 && offsetof(EXTPUSH, pfnCallBack) == 16, "EXTPUSH layout of 64-bit Windows");

#define EPF_PUSH_TYPE_DLGPROC 0x0001
#define EPF_INCL_SETUP_TITLE 0x0002
#define EPF_NO_DOT_DOT_DOT 0x0004

// A page of items.
typedef struct _DLGPAGE {
    WORD cbSize;
    WORD Flags;
    DLGPROC DlgProc;
    LPWSTR pTabName;
    ULONG_PTR IconID;
    union {
        WORD DlgTemplateID;
        HANDLE hDlgTemplate;
    };
} DLGPAGE, *PDLGPAGE;
static_assert(sizeof(DLGPAGE) == 40 && offsetof(DLGPAGE, pTabName) == 16, "DLGPAGE layout of 64-bit Windows");

#define DP_STD_TREEVIEWPAGE 0xFFFF

// The caller's pages of items.
typedef struct _COMPROPSHEETUI {
    WORD cbSize;
    WORD Flags;  // CPSUIF_...
    HINSTANCE hInstCaller;
    LPWSTR pCallerName;
    ULONG_PTR UserData;
    LPWSTR pHelpFile;
    _CPSUICALLBACK pfnCallBack;
    POPTITEM pOptItem;
    PDLGPAGE pDlgPage;
    WORD cOptItem;
    WORD cDlgPage;
    ULONG_PTR IconID;
    LPWSTR pOptItemName;
    WORD CallerVersion;
    WORD OptItemVersion;
    ULONG_PTR dwReserved[4];
} COMPROPSHEETUI, *PCOMPROPSHEETUI;
static_assert(sizeof(COMPROPSHEETUI) == 128 && offsetof(COMPROPSHEETUI, cOptItem) == 64 &&
                  offsetof(COMPROPSHEETUI, CallerVersion) == 88,
              "COMPROPSHEETUI layout of 64-bit Windows");

#define CPSUIF_UPDATE_PERMISSION 0x0001
#define CPSUIF_ICONID_AS_HICON 0x0002
#define CPSUIF_ABOUT_CALLBACK 0x0004

#define CPSFUNC_SET_RESULT 9
#define CPSUI_CANCEL 0
#define CPSUI_OK 1

// What ADD_PCOMPROPSHEETUIW answers for a record it refuses.
#define ERR_CPSUI_GETLASTERROR (-1)
#define ERR_CPSUI_INVALID_PDATA (-16)
#define ERR_CPSUI_INVALID_OPTITEM (-18)
#define ERR_CPSUI_INVALID_OPTTYPE (-19)
#define ERR_CPSUI_INVALID_OPTPARAM (-20)
#define ERR_CPSUI_INVALID_DLGPAGE (-23)
#define ERR_CPSUI_INVALID_EXTPUSH (-26)

// What Unidrv's UI half hands a plug-in's page provider in lParamInit.
struct _OEMUIOBJ;
typedef struct _OEMUIPSPARAM {
    DWORD cbSize;
    struct _OEMUIOBJ* poemuiobj;
    HANDLE hPrinter;
    PWSTR pPrinterName;
    HANDLE hModule;
    HANDLE hOEMHeap;
    struct _devicemodeW* pPublicDM;
    PVOID pOEMDM;
    PVOID pOEMUserData;
    DWORD dwFlags;
    PVOID pOemEntry;
} OEMUIPSPARAM, *POEMUIPSPARAM;
static_assert(sizeof(OEMUIPSPARAM) == 88 && offsetof(OEMUIPSPARAM, hOEMHeap) == 40,
              "OEMUIPSPARAM layout of 64-bit Windows");
