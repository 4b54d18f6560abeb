/*
 * Turns a WM_USER posted to a message-only window into a call to the owning object's OnNotify. The
 * constructor passes this object to LCreateNotifyWindow. The procedure reads the object back from
 * the window's user data and passes every other message to the default handler.
 */
#include "foundation/LTQN.h"

#include "foundation/LNotifyWindow.h"
#include "winplat/messages.h"
#include "winplat/window_classes.h"
#include "winplat/windows.h"

namespace {

const WCHAR kClassName[] = u"LTQN";

LRESULT CALLBACK NotifyWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message != WM_USER)
        return DefWindowProcW(window, message, wparam, lparam);
    // While the user data is still null, the message is dropped and 0 is returned.
    if (auto* handler = reinterpret_cast<LTQN*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
        handler->OnNotify();
    return 0;
}

}  // namespace

LTQN::LTQN()
{
    window = LCreateNotifyWindow(kClassName, &NotifyWindowProcedure, HWND_MESSAGE, this);
}

LTQN::~LTQN() { Close(); }

void LTQN::Close()
{
    if (!window)
        return;
    DestroyWindow(window);
    window = nullptr;
}
