#include "foundation/LTQN.h"

#include "foundation/LModuleInstance.h"
#include "winplat/messages.h"
#include "winplat/window_classes.h"
#include "winplat/windows.h"

namespace {

const WCHAR kClassName[] = u"LTQN";

LRESULT CALLBACK NotifyWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_USER)
        return DefWindowProcW(window, message, wparam, lparam);
    if (auto* handler = reinterpret_cast<LTQN*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        handler->OnNotify();
    return 0;
}

}  // namespace

LTQN::LTQN()
{
    HINSTANCE instance = LGetModuleInstance();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &NotifyWindowProcedure;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass);  // made already by an earlier window: fails harmlessly
    window = CreateWindowExW(0, kClassName, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (window)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LTQN::~LTQN() { Close(); }

void LTQN::Close()
{
    if (!window)
        return;
    DestroyWindow(window);
    window = nullptr;
}
