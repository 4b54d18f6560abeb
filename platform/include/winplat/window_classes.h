#pragma once
// Window classes and the windows made from them: each belongs to the thread
// that created it, whose message queue receives what is posted to it, and
// its window procedure runs when that thread dispatches the message. Nothing
// is drawn; creation sends no messages; DestroyWindow (winplat/windows.h)
// sends WM_DESTROY. Messages still queued for a destroyed window stay in the
// queue, and dispatching them does nothing, as on Windows.
#include "winplat/errors.h"
#include "winplat/messages.h"
#include "winplat/types.h"

// Errors of the window functions.
#define ERROR_TIMER_NOT_FOUND 1402
#define ERROR_CANNOT_FIND_WND_CLASS 1407
#define ERROR_WINDOW_OF_OTHER_THREAD 1408
#define ERROR_CLASS_ALREADY_EXISTS 1410
#define ERROR_INVALID_INDEX 1413

typedef LRESULT(CALLBACK* WNDPROC)(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
typedef void(CALLBACK* TIMERPROC)(HWND window, UINT message, UINT_PTR id, DWORD time);

typedef struct tagWNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HANDLE hIcon;  // HICON
    HANDLE hCursor;  // HCURSOR
    HANDLE hbrBackground;  // HBRUSH
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
} WNDCLASSW, *LPWNDCLASSW;
static_assert(sizeof(WNDCLASSW) == 72, "WNDCLASSW layout of 64-bit Windows");

typedef struct tagWNDCLASSEXW {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HANDLE hIcon;
    HANDLE hCursor;
    HANDLE hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
    HANDLE hIconSm;
} WNDCLASSEXW, *LPWNDCLASSEXW;
static_assert(sizeof(WNDCLASSEXW) == 80, "WNDCLASSEXW layout of 64-bit Windows");

// The parent that makes a window message-only.
#define HWND_MESSAGE (reinterpret_cast<HWND>(static_cast<LONG_PTR>(-3)))

// GetWindowLongPtrW / SetWindowLongPtrW places besides the extra bytes.
#define GWLP_WNDPROC (-4)
#define GWLP_HINSTANCE (-6)
#define GWLP_USERDATA (-21)

#define WM_CLOSE 0x0010
#define WM_TIMER 0x0113

// Registers a class by name (ASCII letters compare without case) for an
// instance: answers its atom, or 0 with ERROR_CLASS_ALREADY_EXISTS when the
// instance has that class already, ERROR_INVALID_PARAMETER for a missing
// procedure or name, negative extra sizes or (ExW) a wrong cbSize.
ATOM RegisterClassW(const WNDCLASSW* window_class);
ATOM RegisterClassExW(const WNDCLASSEXW* window_class);

// Makes a window of a registered class (by name or atom; the instance's own
// class first, else any of that name), owned by the calling thread, which
// gets its message queue now. The parent is null, HWND_MESSAGE or a window.
// Fails (null) with ERROR_CANNOT_FIND_WND_CLASS or ERROR_INVALID_WINDOW_HANDLE.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR title, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);

// GWLP_USERDATA, GWLP_WNDPROC, GWLP_HINSTANCE or an offset into the class's
// extra window bytes (8 of them from the offset); other places fail with
// ERROR_INVALID_INDEX, windows that do not exist with
// ERROR_INVALID_WINDOW_HANDLE (0). Setting answers the value before.
LONG_PTR GetWindowLongPtrW(HWND window, int index);
LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value);

// The thread that owns the window (and its process into *process_id); 0
// for a handle that is no window of a class.
DWORD GetWindowThreadProcessId(HWND window, LPDWORD process_id);

// Posts to the queue of the window's thread, from any thread, waking its
// waits. A null window posts a thread message to the caller. A window that
// does not exist (or no longer) fails with ERROR_INVALID_WINDOW_HANDLE; a
// full queue with ERROR_NOT_ENOUGH_QUOTA.
BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The default handling: WM_CLOSE destroys the window; everything else
// answers 0.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Timers are recorded by window and id; no WM_TIMER is ever generated
// (nothing here draws or waits on one). SetTimer answers the id (a new one
// for a null window), or 0 with ERROR_INVALID_WINDOW_HANDLE; KillTimer fails
// with ERROR_TIMER_NOT_FOUND for a timer that is not set.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure);
BOOL KillTimer(HWND window, UINT_PTR id);
