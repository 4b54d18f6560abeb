#include "foundation/LFormatString.h"

#include "winplat/crt.h"

namespace {

// The runtime's bounded formatting into size characters, then the last one
// set to 0: a text cut at size - 1 and always terminated. The buffer is
// emptied first for what a refused or null format leaves.
template <typename C, typename Format>
void FormatBounded(C* buffer, int size, const C* format, va_list args, Format vformat)
{
    if (size <= 0)
        return;
    buffer[0] = 0;
    if (format)
        vformat(buffer, static_cast<size_t>(size), format, args);
    buffer[size - 1] = 0;
}

}  // namespace

void LVFormatString(char* buffer, int size, const char* format, va_list args)
{
    FormatBounded(buffer, size, format, args, crt::vsnprintf);
}

void LFormatString(char* buffer, int size, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    LVFormatString(buffer, size, format, args);
    va_end(args);
}

void LVFormatStringW(WCHAR* buffer, int size, const WCHAR* format, va_list args)
{
    // The Windows form fills the whole buffer when the text is longer.
    FormatBounded(buffer, size, format, args, crt::_vsnwprintf);
}

void LFormatStringW(WCHAR* buffer, int size, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    LVFormatStringW(buffer, size, format, args);
    va_end(args);
}

int LPrintf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = crt::vprintf(format, args);
    va_end(args);
    return written;
}

int LPrintfW(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = crt::vwprintf(format, args);
    va_end(args);
    return written;
}
