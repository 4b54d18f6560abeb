/*
 * Makes the hidden window of a notification object: registers its class under this module's
 * instance, creates the window and stores the owner pointer where the window procedure reads it
 * back.
 */
#include "foundation/LNotifyWindow.h"

#include "foundation/LModuleInstance.h"
#include "winplat/window_classes.h"
#include "winplat/windows.h"

HWND LCreateNotifyWindow(const WCHAR* className, WNDPROC procedure, HWND parent, void* owner)
{
    HINSTANCE instance = LGetModuleInstance();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);  // made already by an earlier window: fails harmlessly
    HWND window = CreateWindowExW(0, className, u"", 0, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
    // A failed creation returns null with no owner stored anywhere.
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return window;
}
