/*
 * Worker-side calls turn each progress operation into a notification posted through the relay's
 * Notifier, and the window thread's message loop later runs Receive, which replays it on the
 * target. Text travels as a copied block that ends in its terminator. Status texts are written to
 * one slot per level under the lock, and only a code is posted. Progress travels as a whole
 * percent inside the value, and the hooks travel as bare codes.
 */
#include "foundation/LProgressRelay.h"

#include <cmath>

#include "foundation/LStrFunctions.h"

namespace {

// Notification codes.
constexpr uint32_t kText = 0;
constexpr uint32_t kStatus0 = 1;
constexpr uint32_t kStatus1 = 2;
constexpr uint32_t kProgress = 3;
constexpr uint32_t kHook1 = 4;
constexpr uint32_t kHook2 = 5;

constexpr int kStatusSize = 260;

size_t UnitCount(const WCHAR* text)
{
    size_t n = 0;
    while (text[n])
        ++n;
    return n;
}

}  // namespace

LProgressRelay::LProgressRelay(LProgress* target, const char* tag) : LThread(tag), target(target), notifier(this)
{
}

void LProgressRelay::SetText(const WCHAR* text)
{
    if (!text)
        return;
    // The size counts the terminator so that Receive can check the block ends in it; for example,
    // "ab" posts 6 bytes.
    notifier.PostData(kText, text, (UnitCount(text) + 1) * sizeof(WCHAR));
}

void LProgressRelay::SetStatusText(const WCHAR* text, uint32_t level)
{
    if (level > 1)
        return;
    {
        LCriticalSectionLock guard(&lock);
        LStrCpyNW(level == 0 ? statusText0 : statusText1, text ? text : u"", kStatusSize);
    }
    // The code is posted after the slot is written, so the Receive it triggers reads this text or
    // a newer one; two quick calls both end up showing the later text.
    notifier.PostCode(level == 0 ? kStatus0 : kStatus1);
}

void LProgressRelay::SetProgress(double fraction)
{
    // The integer part of the percentage; what no integer holds counts as 0.
    double percent = std::trunc(fraction * 100.0);
    // For example, 0.456 gives 45.6, which truncates to 45, and Receive shows 0.45; NaN fails both
    // comparisons and sends 0.
    int64_t value = (percent > -1e15 && percent < 1e15) ? static_cast<int64_t>(percent) : 0;
    notifier.PostCodeValue(kProgress, static_cast<uint64_t>(value));
}

void LProgressRelay::Hook1() { notifier.PostCode(kHook1); }

void LProgressRelay::Hook2() { notifier.PostCode(kHook2); }

void LProgressRelay::Receive(uint32_t code, const unsigned char* data, uint64_t sizeOrValue)
{
    if (!target)
        return;
    switch (code) {
    case kText: {
        // Our own blocks end in their terminator; anything else is dropped.
        const size_t units = static_cast<size_t>(sizeOrValue / sizeof(WCHAR));
        const WCHAR* text = reinterpret_cast<const WCHAR*>(data);
        if (data && units > 0 && text[units - 1] == 0)
            target->SetText(text);
        break;
    }
    case kStatus0:
    case kStatus1: {
        WCHAR copy[kStatusSize];
        {
            LCriticalSectionLock guard(&lock);
            LStrCpyNW(copy, code == kStatus0 ? statusText0 : statusText1, kStatusSize);
        }
        target->SetStatusText(copy, code == kStatus0 ? 0 : 1);
        break;
    }
    case kProgress:
        target->SetProgress(static_cast<double>(static_cast<int64_t>(sizeOrValue)) * 0.01);
        break;
    case kHook1:
        target->Hook1();
        break;
    case kHook2:
        target->Hook2();
        break;
    default:
        break;
    }
}
