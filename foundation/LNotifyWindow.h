#pragma once
// The hidden window that carries a notification object's messages to its
// thread: registered under the object's class name in this module, with the
// object in GWLP_USERDATA for the window procedure.
#include "winplat/window_classes.h"

// A window of class className (registered with procedure on first use)
// under parent (HWND_MESSAGE for a message-only one), owned by this thread
// and pointing at owner; null when it cannot be made.
HWND LCreateNotifyWindow(const WCHAR* className, WNDPROC procedure, HWND parent, void* owner);
