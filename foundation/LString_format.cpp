// LString's formatting: the engine's entry points (LFormat.h).
#include <cstdarg>

#include "foundation/LFormat.h"
#include "foundation/LString.h"

// Appends the formatted text after the string's current contents and returns whatever LVFormatW
// returns.
uint64_t LString::AppendFormat(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    uint64_t length = LVFormatW(*this, LWriteMode::kAppend, format, args);
    va_end(args);
    return length;
}

// Same as AppendFormat, except that the formatted text replaces whatever the string held.
uint64_t LString::Format(const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    uint64_t length = LVFormatW(*this, LWriteMode::kOverwrite, format, args);
    va_end(args);
    return length;
}
