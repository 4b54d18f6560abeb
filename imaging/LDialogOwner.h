#pragma once
// LDialogOwner: the window a dialog belongs to, as the colour dialogs take
// it. It carries the window handle only; it owns nothing.
#include "winplat/types.h"

class LDialogOwner
{
public:
    // No owner: the dialog belongs to no window.
    LDialogOwner() = default;
    explicit LDialogOwner(HWND window) : window(window) {}

    HWND GetWindowHandle() const { return window; }

private:
    HWND window = nullptr;
};
