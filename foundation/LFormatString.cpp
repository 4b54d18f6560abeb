#include "foundation/LFormatString.h"

#include "winplat/crt.h"

void LVFormatString(char* buffer, int size, const char* format, va_list args)
{
    if (size <= 0)
        return;
    buffer[0] = 0;  // what a refused or null format leaves
    if (format)
        crt::vsnprintf(buffer, static_cast<size_t>(size), format, args);
    buffer[size - 1] = 0;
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
    if (size <= 0)
        return;
    buffer[0] = 0;
    // The Windows form fills the whole buffer when the text is longer; the
    // last character then becomes the terminator.
    if (format)
        crt::_vsnwprintf(buffer, static_cast<size_t>(size), format, args);
    buffer[size - 1] = 0;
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
