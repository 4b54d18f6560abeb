/*
 * Helpers built on the virtual text setters. SetStatus targets level 0, and the format variants
 * format into a stack buffer before forwarding.
 */
#include "foundation/LProgress.h"

#include <cstdarg>

#include "foundation/LFormatString.h"

namespace {

constexpr int kFormattedTextSize = 8192;

}  // namespace

void LProgress::SetStatus(const WCHAR* text)
{
    SetStatusText(text, 0);
}

void LProgress::SetTextFormat(const WCHAR* format, ...)
{
    // Each call takes 8192 characters of stack.
    WCHAR text[kFormattedTextSize];
    va_list args;
    va_start(args, format);
    LVFormatStringW(text, kFormattedTextSize, format, args);
    va_end(args);
    SetText(text);
}

void LProgress::SetStatusTextFormat(uint32_t level, const WCHAR* format, ...)
{
    WCHAR text[kFormattedTextSize];
    va_list args;
    va_start(args, format);
    LVFormatStringW(text, kFormattedTextSize, format, args);
    va_end(args);
    SetStatusText(text, level);
}
