/*
 * Reports to a window by posting its message with both parameters zero, so the message itself
 * carries no data. Without a window nothing is posted.
 */
#include "foundation/LWindowProgress.h"

#include <cmath>
#include <cstring>
#include <new>

#include "winplat/window_classes.h"

namespace {

// Progress closer than this to the last notified value is not told.
constexpr double kProgressStep = 0.04;

}  // namespace

LWindowProgress::~LWindowProgress() { delete[] text; }

void LWindowProgress::Notify()
{
    if (window)
        PostMessageW(window, message, 0, 0);
}

void LWindowProgress::SetText(const WCHAR* newText)
{
    // The text is set once; later calls, and a null text, change nothing.
    if (text || !newText)
        return;
    size_t units = 0;
    while (newText[units])
        ++units;
    text = new (std::nothrow) WCHAR[units + 1];
    if (!text)
        return;
    std::memcpy(text, newText, (units + 1) * sizeof(WCHAR));
    Notify();
}

void LWindowProgress::SetProgress(double fraction)
{
    // With 0.10 last told, 0.13 is not posted and 0.15 is; 1.0 is always posted.
    if (std::fabs(fraction - lastProgress) > kProgressStep || fraction == 1.0) {
        lastProgress = fraction;
        Notify();
    }
}
