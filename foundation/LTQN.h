#pragma once
// LTQN: a message-only window whose thread runs OnNotify each time WM_USER
// is posted to it (the posting is the caller's). Make, close and destroy it
// on the window's thread.
#include "winplat/types.h"

class LTQN
{
public:
    virtual void OnNotify() = 0;

    // Destroys the window.
    void Close();

    HWND window = nullptr;

protected:
    LTQN();
    ~LTQN();
    LTQN(const LTQN&) = delete;
    LTQN& operator=(const LTQN&) = delete;
};
