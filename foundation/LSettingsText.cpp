/*
 * Converts settings text to and from integers and booleans with the C runtime's wide-character
 * functions.
 */
#include "foundation/LSettingsText.h"

#include <cstdarg>
#include <cstdint>

#include "winplat/crt.h"

int LSprintfW(WCHAR* buffer, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    // SIZE_MAX sets no bound, so the caller's buffer must hold the whole result.
    int written = crt::vswprintf(buffer, SIZE_MAX, format, args);
    va_end(args);
    return written;
}

int32_t LStrToInt(const WCHAR* text)
{
    return static_cast<int32_t>(crt::wcstol(text, nullptr, 10));
}

int32_t LStrToIntOr(const WCHAR* text, int32_t defaultValue)
{
    return *text ? LStrToInt(text) : defaultValue;
}

bool LStrToBoolOr(const WCHAR* text, bool defaultValue)
{
    // Only the first character is tested: "0" and "0abc" give false, while "no" gives true.
    return *text ? text[0] != u'0' : defaultValue;
}

int LFormatInt(WCHAR* buffer, int32_t value)
{
    return LSprintfW(buffer, u"%d", value);
}

void LFormatBool(WCHAR* buffer, bool value)
{
    buffer[0] = value ? u'1' : u'0';
    buffer[1] = 0;
}
