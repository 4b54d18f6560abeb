#pragma once
// LWindowProgress: a progress object that tells a window about changes by
// posting a message (wParam and lParam 0): for the first text and for
// progress that moved by more than 0.04 or reached 1.0. It never cancels
// and waits for real, as LNullProgress.
#include "foundation/LNullProgress.h"

class LWindowProgress : public LNullProgress
{
public:
    LWindowProgress(HWND window, uint32_t message) : window(window), message(message) {}
    ~LWindowProgress();
    LWindowProgress(const LWindowProgress&) = delete;
    LWindowProgress& operator=(const LWindowProgress&) = delete;

    void Notify();
    // Only the first text is kept (a copy) and notified.
    void SetText(const WCHAR* text) override;
    void SetProgress(double fraction) override;

    WCHAR* text = nullptr;  // owned
    HWND window;
    uint32_t message;
    double lastProgress = 0.0;
};
