#pragma once
// Common dialogs, answered from a script instead of a screen.
//
// Nothing here shows a window or waits for a user. A test or the print host
// queues answers per dialog kind; each dialog takes the oldest answer of its
// kind. A dialog without a queued answer is cancelled. Every dialog shown,
// scripted or not, is recorded with what it was asked and how it ended.
// Further dialogs (save-as, message boxes, fonts, property sheets) take
// their answers from the same queues, with the kinds below.
#include <cstddef>
#include <string>
#include <vector>

#include "winplat/gdi_records.h"
#include "winplat/types.h"

// The colour dialog.
typedef UINT_PTR(CALLBACK* LPCCHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagCHOOSECOLORW {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 custom colours
    DWORD Flags;
    LPARAM lCustData;
    LPCCHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
} CHOOSECOLORW, *LPCHOOSECOLORW;
static_assert(sizeof(CHOOSECOLORW) == 72, "CHOOSECOLORW layout on 64-bit Windows");

#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_PREVENTFULLOPEN 0x00000004
#define CC_SHOWHELP 0x00000008
#define CC_ENABLEHOOK 0x00000010
#define CC_ENABLETEMPLATE 0x00000020
#define CC_ENABLETEMPLATEHANDLE 0x00000040
#define CC_SOLIDCOLOR 0x00000080
#define CC_ANYCOLOR 0x00000100

// The font dialog.
typedef UINT_PTR(CALLBACK* LPCFHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagCHOOSEFONTW {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LPLOGFONTW lpLogFont;
    INT iPointSize;  // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    LPCFHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    HINSTANCE hInstance;
    LPWSTR lpszStyle;
    WORD nFontType;
    WORD ___MISSING_ALIGNMENT__;
    INT nSizeMin;
    INT nSizeMax;
} CHOOSEFONTW, *LPCHOOSEFONTW;
static_assert(sizeof(CHOOSEFONTW) == 104, "CHOOSEFONTW layout on 64-bit Windows");

#define CF_SCREENFONTS 0x00000001
#define CF_PRINTERFONTS 0x00000002
#define CF_BOTH 0x00000003
#define CF_SHOWHELP 0x00000004
#define CF_ENABLEHOOK 0x00000008
#define CF_INITTOLOGFONTSTRUCT 0x00000040
#define CF_EFFECTS 0x00000100
#define CF_NOSCRIPTSEL 0x00800000

// OK stores the scripted LOGFONTW in *lpLogFont (and its size in
// iPointSize, at 96 dpi) and answers TRUE; Cancel answers FALSE and leaves
// the record. A wrong lStructSize or a null lpLogFont answers FALSE with
// CDERR_STRUCTSIZE or CDERR_INITIALIZATION.
BOOL ChooseFontW(LPCHOOSEFONTW choose);

// Common-dialog error codes (CommDlgExtendedError).
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002

// The save-as dialog.
typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNW {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;  // pairs of texts, ended by an empty one
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPWSTR lpstrFile;     // the proposed name in, the chosen path out
    DWORD nMaxFile;       // characters of lpstrFile
    LPWSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;
    LPCWSTR lpstrTitle;
    DWORD Flags;          // OFN_...
    WORD nFileOffset;
    WORD nFileExtension;
    LPCWSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
    void* pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEW, *LPOPENFILENAMEW;
static_assert(sizeof(OPENFILENAMEW) == 152 && offsetof(OPENFILENAMEW, lpstrFile) == 48 &&
                  offsetof(OPENFILENAMEW, Flags) == 96 && offsetof(OPENFILENAMEW, lpfnHook) == 120,
              "OPENFILENAMEW layout of 64-bit Windows");

#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_ENABLEHOOK 0x00000020
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// The save-as dialog. A wrong lStructSize fails with CDERR_STRUCTSIZE, a
// missing lpstrFile or nMaxFile 0 with CDERR_INITIALIZATION; a proposal
// holding a character Windows refuses in names (< > " | ? *, or ':' other
// than a drive's) fails at once with FNERR_INVALIDFILENAME, before the
// dialog shows. Otherwise the dialog shows: with OFN_ENABLEHOOK the hook
// gets WM_INITDIALOG on a child of the dialog window (lParam the record).
// OK takes the scripted path (an empty one keeps the proposal) into
// lpstrFile and answers TRUE; a path of nMaxFile characters or more fails
// with FNERR_BUFFERTOOSMALL. Cancel answers FALSE with error 0.
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);

// OK stores the scripted colour in rgbResult and answers TRUE; Cancel
// (scripted or for want of an answer) answers FALSE and leaves the record.
// A wrong lStructSize answers FALSE with CDERR_STRUCTSIZE.
BOOL ChooseColorW(LPCHOOSECOLORW choose);

// The error of the calling thread's last common dialog; 0 after OK or
// Cancel.
DWORD CommDlgExtendedError();

namespace winplat {

enum class DialogKind { Colour, SaveFile, MessageBox, Font, PropertySheet };

// One scripted answer. Each dialog reads the fields of its kind.
struct DialogAnswer {
    bool ok = false;            // OK (true) or Cancel
    COLORREF colour = 0;        // Colour: the chosen colour
    int button = 0;             // MessageBox: the button pressed (IDOK, ...)
    std::u16string text;        // SaveFile: the chosen path ("" keeps the proposal)
    LOGFONTW font = {};         // Font: the chosen font

    static DialogAnswer Cancel() { return DialogAnswer(); }
    static DialogAnswer Colour(COLORREF chosen)
    {
        DialogAnswer answer;
        answer.ok = true;
        answer.colour = chosen;
        return answer;
    }
    static DialogAnswer Font(const LOGFONTW& chosen)
    {
        DialogAnswer answer;
        answer.ok = true;
        answer.font = chosen;
        return answer;
    }
};

// What one dialog was asked and how it ended.
struct DialogRecord {
    DialogKind kind = DialogKind::Colour;
    HWND owner = nullptr;
    DWORD flags = 0;
    COLORREF colour = 0;   // Colour: the colour it started with
    std::u16string text;   // the title, file name or message it was given (Font: the face it started with)
    std::u16string caption;// MessageBox: the caption; SaveFile: the title
    UINT type = 0;         // MessageBox: the MB_... type
    std::u16string chosen; // SaveFile: the path it answered after OK
    bool scripted = false; // false: nothing was queued, so it was cancelled
    bool ok = false;       // how it ended
};

// The answer a dialog of the kind gets when none is queued (Cancel unless
// set); the print host answers as Enter would.
void SetDefaultDialogAnswer(DialogKind kind, const DialogAnswer& answer);
void ClearDefaultDialogAnswers();

// Queues an answer for the next dialog of the kind.
void QueueDialogAnswer(DialogKind kind, const DialogAnswer& answer);
// Answers not yet taken, for one kind.
size_t CountQueuedDialogAnswers(DialogKind kind);
// The dialogs shown since the last call, oldest first; clears the record.
std::vector<DialogRecord> TakeDialogRecord();
// Drops every queued answer and the record.
void ResetDialogScript();

}  // namespace winplat
