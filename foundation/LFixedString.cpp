/*
 * Formats with the wide engine straight into the object's own buffer, through a writer capped at
 * kCapacity, and then stores the closing NUL.
 */
#include "foundation/LFixedString.h"

#include <cstdarg>

#include "foundation/LFixedStringWriter.h"
#include "foundation/LFormatEngine.h"

uint64_t LFixedString::Format(const WCHAR* format, ...)
{
    LFixedStringWriter writer(text_, kCapacity);
    va_list args;
    va_start(args, format);
    uint64_t length = FormatStringW(writer, format, args);
    va_end(args);
    writer.Finish();
    return length;
}
