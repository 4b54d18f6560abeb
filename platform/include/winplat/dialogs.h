#pragma once
// Common dialogs, answered from a script instead of a screen.
//
// Nothing here shows a window or waits for a user. A test or the print host
// queues answers per dialog kind; each dialog takes the oldest answer of its
// kind. A dialog without a queued answer is cancelled. Every dialog shown,
// scripted or not, is recorded with what it was asked and how it ended.
// Further dialogs (save-as, message boxes, fonts, property sheets) take
// their answers from the same queues, with the kinds below.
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
    std::u16string text;        // SaveFile: the chosen path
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
    bool scripted = false; // false: nothing was queued, so it was cancelled
    bool ok = false;       // how it ended
};

// Queues an answer for the next dialog of the kind.
void QueueDialogAnswer(DialogKind kind, const DialogAnswer& answer);
// Answers not yet taken, for one kind.
size_t CountQueuedDialogAnswers(DialogKind kind);
// The dialogs shown since the last call, oldest first; clears the record.
std::vector<DialogRecord> TakeDialogRecord();
// Drops every queued answer and the record.
void ResetDialogScript();

}  // namespace winplat
