#pragma once
// LOneShotTimer: a window timer that fires once: Fire, called when the
// timer comes due, kills it and hands its id to OnTimer.
#include "winplat/types.h"

class LOneShotTimer
{
public:
    virtual void OnTimer(UINT_PTR id) = 0;

    // KillTimer(object's window, id), then object->OnTimer(id).
    static void Fire(UINT_PTR id, LOneShotTimer* object);

    HWND window = nullptr;

protected:
    LOneShotTimer() = default;
    ~LOneShotTimer() = default;
};
