#pragma once
// LWideScanner: a cursor over a NUL-terminated wide text the caller keeps
// alive. A blank is any character from 1 to 32; the terminator always stops
// a scan. The readers keep at most kLNameSize - 1 characters and consume the
// rest of what they read, so a long word never splits into two.
#include "foundation/LStrFunctions.h"
#include "winplat/types.h"

class LWideScanner
{
public:
    explicit LWideScanner(const WCHAR* text) : cursor(text) {}

    void Set(const WCHAR* text) { cursor = text; }
    const WCHAR* Get() const { return cursor; }
    WCHAR Peek() const { return *cursor; }
    bool AtEnd() const { return *cursor == 0; }
    bool IsDigit() const { return *cursor >= '0' && *cursor <= '9'; }
    void Advance()
    {
        if (*cursor != 0)
            ++cursor;
    }

    void SkipBlanks();
    void SkipChars(const WCHAR* set);
    void SkipPast(WCHAR character);
    // Past text when it occurs (true); otherwise to the end (false).
    bool SkipPastText(const WCHAR* text);

    // Characters above 32, then the blanks after them.
    void ReadWord(WCHAR (&out)[kLNameSize]);
    // Up to a CR, LF or the end; the cursor stays on the CR or LF. Returns the
    // new cursor.
    const WCHAR* ReadLine(WCHAR (&out)[kLNameSize]);
    // Up to a character of set or the end; the cursor stays on it.
    void ReadUntil(const WCHAR* set, WCHAR (&out)[kLNameSize]);

private:
    // Copies characters while keep(c) holds, at most kLNameSize - 1 of them.
    template <typename Keep>
    void Copy(WCHAR (&out)[kLNameSize], Keep keep);

    const WCHAR* cursor;
};
