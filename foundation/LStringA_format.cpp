// LStringA's formatting: the engine's entry points (LFormat.h).
#include <cstdarg>

#include "foundation/LFormat.h"
#include "foundation/LStringA.h"

// Both forms pass the caller's arguments to LVFormatA as a va_list and differ only in the write
// mode; va_end follows before returning.
uint64_t LStringA::AppendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    uint64_t length = LVFormatA(*this, LWriteMode::kAppend, format, args);
    va_end(args);
    return length;
}

uint64_t LStringA::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    uint64_t length = LVFormatA(*this, LWriteMode::kOverwrite, format, args);
    va_end(args);
    return length;
}
