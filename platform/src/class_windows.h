#pragma once
// The windows made from registered classes, for the functions that post to,
// dispatch to and destroy them (the dialog stand-in's windows are another
// table, windows_fake.cpp).
#include "winplat/window_classes.h"

namespace winplat {

// Whether the handle is a live window of a class.
bool IsClassWindow(HWND window);

// DestroyWindow for a window of a class: only its own thread may destroy
// it (else ERROR_ACCESS_DENIED); WM_DESTROY reaches its procedure first.
// ERROR_INVALID_WINDOW_HANDLE when it is no such window.
BOOL DestroyClassWindow(HWND window);

// What dispatching a message needs: the procedure of a live window (null
// otherwise) and the thread that owns it.
WNDPROC FindWindowProcedure(HWND window, DWORD* owner_thread);

}  // namespace winplat
