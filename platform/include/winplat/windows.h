#pragma once
// Windows without a screen. A window is a record (parent, text, dialog
// procedure) behind an HWND; nothing is drawn and nothing waits. The calls
// that move, order or focus a window are recorded, so that a test sees what
// the system asked for. The active window belongs to the calling thread and
// is null until SetActiveWindow gives it one, as in a process that shows no
// window of its own.
#include <string>
#include <vector>

#include "winplat/types.h"

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define WM_DESTROY 0x0002
#define WM_SETFOCUS 0x0007
#define WM_NOTIFY 0x004E
#define WM_GETDLGCODE 0x0087
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111

#define BN_CLICKED 0

#define MAKEWPARAM(low, high) (static_cast<WPARAM>(static_cast<DWORD>(static_cast<WORD>(low)) | (static_cast<DWORD>(static_cast<WORD>(high)) << 16)))

// SetWindowPos's places and flags.
#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
#define HWND_TOPMOST (reinterpret_cast<HWND>(-1))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(-2))
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// The calling thread's active window; null by default.
HWND GetActiveWindow();
// Makes a window (or null) the calling thread's active window; answers the
// one before. A handle that is not a window fails (null, ERROR_INVALID_WINDOW_HANDLE).
HWND SetActiveWindow(HWND window);
HWND GetParent(HWND window);
BOOL IsWindow(HWND window);
// Recorded. SetWindowPos and BringWindowToTop fail with
// ERROR_INVALID_WINDOW_HANDLE for a handle that is not a window; SetFocus
// then answers null, else the window that had the focus.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND window);
HWND SetFocus(HWND window);
HWND GetFocus();
BOOL DestroyWindow(HWND window);

// Message boxes: the answer comes from the dialog script (DialogKind
// MessageBox): the scripted button, or without one IDCANCEL for a box with
// a Cancel button and IDOK otherwise. Recorded with its text, caption and
// type.
#define MB_OK 0x00000000
#define MB_OKCANCEL 0x00000001
#define MB_YESNOCANCEL 0x00000003
#define MB_YESNO 0x00000004
#define MB_ICONERROR 0x00000010
#define MB_ICONQUESTION 0x00000020
#define MB_ICONWARNING 0x00000030
#define MB_ICONINFORMATION 0x00000040
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

namespace winplat {

// A window of the process's own, for the dialogs and for tests: a child of
// parent (null for a top-level window), with a text and a dialog
// procedure (may be null).
HWND CreateFakeWindow(HWND parent, const WCHAR* text, DLGPROC procedure = nullptr);
// Sends a message to a window's dialog procedure; 0 without one.
INT_PTR SendDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// One recorded window call: "SetWindowPos", "BringWindowToTop" or
// "SetFocus", the window, and SetWindowPos's place and flags.
struct WindowCall {
    std::string name;
    HWND window = nullptr;
    HWND insertAfter = nullptr;
    UINT flags = 0;
    bool topmost = false;  // the window's topmost state after the call
};
std::vector<WindowCall> TakeWindowCalls();

}  // namespace winplat
