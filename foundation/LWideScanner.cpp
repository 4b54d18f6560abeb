// LWideScanner (LWideScanner.h).
#include "foundation/LWideScanner.h"

#include "winplat/crt.h"

namespace {

// The range starts at 1, so the terminator is never a blank.
bool IsBlank(WCHAR c) { return c >= 1 && c <= 32; }

// wcschr also finds the set's terminator, so 0 is excluded here.
bool InSet(const WCHAR* set, WCHAR c) { return c != 0 && crt::wcschr(set, c) != nullptr; }

}  // namespace

template <typename Keep>
void LWideScanner::Copy(WCHAR (&out)[kLNameSize], Keep keep)
{
    uint64_t stored = 0;
    // The cursor keeps moving after out is full: a 300-character word stores 259 and leaves the
    // cursor past all 300.
    for (; *cursor != 0 && keep(*cursor); ++cursor) {
        if (stored < kLNameSize - 1)
            out[stored++] = *cursor;
    }
    out[stored] = 0;
}

void LWideScanner::SkipBlanks()
{
    while (IsBlank(*cursor))
        ++cursor;
}

void LWideScanner::SkipChars(const WCHAR* set)
{
    while (InSet(set, *cursor))
        ++cursor;
}

void LWideScanner::SkipPast(WCHAR character)
{
    while (*cursor != 0 && *cursor != character)
        ++cursor;
    // Steps over the found character; at the end nothing moves.
    Advance();
}

bool LWideScanner::SkipPastText(const WCHAR* text)
{
    const WCHAR* found = crt::wcsstr(cursor, text);
    if (!found) {
        // On a miss the cursor stops on the terminator.
        cursor += crt::wcslen(cursor);
        return false;
    }
    cursor = found + crt::wcslen(text);
    return true;
}

void LWideScanner::ReadWord(WCHAR (&out)[kLNameSize])
{
    Copy(out, [](WCHAR c) { return c > 32; });
    SkipBlanks();
}

const WCHAR* LWideScanner::ReadLine(WCHAR (&out)[kLNameSize])
{
    Copy(out, [](WCHAR c) { return c != '\r' && c != '\n'; });
    return cursor;
}

void LWideScanner::ReadUntil(const WCHAR* set, WCHAR (&out)[kLNameSize])
{
    Copy(out, [set](WCHAR c) { return !InSet(set, c); });
}
