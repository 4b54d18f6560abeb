/*
 * Turns UTF-16 units into UTF-8 one at a time. ASCII units go straight to the byte writer and
 * others through WideToUtf8. A high surrogate waits in held_ until the next unit or Terminate
 * shows whether it has its pair.
 */
#include "foundation/LUtf8StringWriter.h"

#include <cstring>

#include "foundation/LTextConvert.h"

namespace {

bool IsHighSurrogate(WCHAR unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(WCHAR unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Room for the UTF-8 of one character, with plenty to spare.
constexpr int kScratchSize = 260;

}  // namespace

void LUtf8StringWriter::Put(WCHAR unit)
{
    // D83D then DE00 is written as one four-byte character; D83D then 0041 writes the lone half
    // alone, then 'A'.
    if (held_) {
        WCHAR high = held_;
        held_ = 0;
        if (IsLowSurrogate(unit)) {
            PutCharacter(high, unit);
            return;
        }
        PutCharacter(high, 0);
    }
    if (unit < 0x80)
        bytes_.Put(static_cast<char>(unit));
    else if (IsHighSurrogate(unit))
        held_ = unit;
    else
        PutCharacter(unit, 0);
}

void LUtf8StringWriter::PutRun(const WCHAR* units, uint64_t count)
{
    for (uint64_t i = 0; i < count; ++i)
        Put(units[i]);
}

void LUtf8StringWriter::PutText(const WCHAR* text)
{
    // Stops at the terminator, which is not written.
    for (; *text; ++text)
        Put(*text);
}

char* LUtf8StringWriter::Terminate()
{
    if (held_) {
        WCHAR high = held_;
        held_ = 0;
        PutCharacter(high, 0);
    }
    return bytes_.Terminate();
}

void LUtf8StringWriter::PutCharacter(WCHAR first, WCHAR second)
{
    const WCHAR character[3] = {first, second, 0};
    char scratch[kScratchSize];
    // The conversion is NUL-terminated in scratch, so strlen gives its byte count.
    WideToUtf8(scratch, character, kScratchSize);
    bytes_.PutRun(scratch, strlen(scratch));
}
