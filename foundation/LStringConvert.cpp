/*
 * Converts between LString or LStringA and one code page per function, through two helpers. Each
 * helper reserves room on the target, lets LConvertToWide or LConvertFromWide write into its
 * buffer, and then takes the length from the terminated result. Room sizes the reserve from the
 * source length with a factor per code page, while ToAnsi and the NUL-terminated UTF-8 reader ask
 * the system for the exact size first. A false return means the room exceeded INT_MAX or could not
 * be reserved, and it leaves the target as it was.
 */
#include "foundation/LStringConvert.h"

#include <climits>
#include <cstring>

#include "foundation/LStrFunctions.h"
#include "foundation/LTextConvert.h"
#include "winplat/codepage.h"
#include "winplat/crt.h"

namespace {

// Reserves room units (at most INT_MAX, the most one conversion takes),
// converts into them and takes the converted text's length.
bool ConvertToString(UINT code_page, LString& target, const char* source, uint64_t room)
{
    // Reserve keeps a larger existing buffer, so the conversion overwrites it from the start; the
    // INT_MAX test lets room pass as the converter's int size.
    if (room > INT_MAX || !target.Reserve(room))
        return false;
    LConvertToWide(code_page, target.GetBuffer(), source, static_cast<int>(room));
    target.SetLength(crt::wcslen(target.GetBuffer()));
    return true;
}

bool ConvertToStringA(UINT code_page, LStringA& target, const WCHAR* source, uint64_t room)
{
    if (room > INT_MAX || !target.Reserve(room))
        return false;
    LConvertFromWide(code_page, target.GetBuffer(), source, static_cast<int>(room));
    target.SetLength(strlen(target.GetBuffer()));
    return true;
}

// factor x n + extra units, or more than any conversion takes when n alone
// is already too long (so the product cannot wrap).
uint64_t Room(uint64_t factor, uint64_t n, uint64_t extra)
{
    // Example: UTF-8 from 10 wide units gets 6 * 10 + 1 = 61 bytes; a length past INT_MAX gives
    // UINT64_MAX, which the helpers then refuse.
    return n > INT_MAX ? UINT64_MAX : factor * n + extra;
}

bool ToAnsi(LStringA& target, const WCHAR* source)
{
    // With a length of -1 and no buffer, the call returns the bytes needed including the NUL, or 0
    // on failure; one more byte is reserved on top.
    int needed = WideCharToMultiByte(CP_ACP, 0, source, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return false;
    return ConvertToStringA(CP_ACP, target, source, static_cast<uint64_t>(needed) + 1);
}

}  // namespace

bool LLatin1ToString(LString& target, const char* source)
{
    return ConvertToString(28591, target, source, Room(1, strlen(source), 1));
}

bool LWin1252ToString(LString& target, const char* source)
{
    return ConvertToString(1252, target, source, Room(1, strlen(source), 1));
}

bool LShiftJisToString(LString& target, const char* source)
{
    return ConvertToString(932, target, source, Room(1, strlen(source), 1));
}

bool LKoreanToString(LString& target, const char* source)
{
    return ConvertToString(949, target, source, Room(1, strlen(source), 1));
}

bool LCyrillicToString(LString& target, const char* source)
{
    return ConvertToString(28595, target, source, Room(1, strlen(source), 1));
}

bool LGb18030ToString(LString& target, const char* source)
{
    return ConvertToString(54936, target, source, Room(4, strlen(source), 1));
}

bool LUtf8ToString(LString& target, const char* source)
{
    int needed = MultiByteToWideChar(CP_UTF8, 0, source, -1, nullptr, 0);
    // A result of 1 is only the NUL of an empty text, and 0 is a failure; both clear the target
    // and report success.
    if (needed <= 1) {
        target.Clear();
        return true;
    }
    return ConvertToString(CP_UTF8, target, source, static_cast<uint64_t>(needed));
}

bool LUtf8ToString(LString& target, const LStringA& source)
{
    // The LStringA forms take the stored length instead of measuring the text again; an
    // unallocated source reads as "" with length 0.
    return ConvertToString(CP_UTF8, target, source.GetText(), Room(1, source.GetLength(), 1));
}

bool LAnsiToString(LString& target, const LStringA& source)
{
    return ConvertToString(CP_ACP, target, source.GetText(), Room(1, source.GetLength(), 1));
}

bool LStringToLatin1(LStringA& target, const WCHAR* source)
{
    return ConvertToStringA(28591, target, source, Room(1, crt::wcslen(source), 1));
}

bool LStringToWin1252(LStringA& target, const WCHAR* source)
{
    return ConvertToStringA(1252, target, source, Room(1, crt::wcslen(source), 1));
}

bool LStringToCyrillic(LStringA& target, const WCHAR* source)
{
    return ConvertToStringA(28595, target, source, Room(1, crt::wcslen(source), 1));
}

bool LStringToShiftJis(LStringA& target, const WCHAR* source)
{
    return ConvertToStringA(932, target, source, Room(2, crt::wcslen(source), 2));
}

bool LStringToKorean(LStringA& target, const WCHAR* source)
{
    return ConvertToStringA(949, target, source, Room(2, crt::wcslen(source), 2));
}

bool LStringToGb18030(LStringA& target, const WCHAR* source)
{
    return ConvertToStringA(54936, target, source, Room(4, crt::wcslen(source), 1));
}

bool LStringToUtf8(LStringA& target, const WCHAR* source)
{
    return ConvertToStringA(CP_UTF8, target, source, Room(6, crt::wcslen(source), 1));
}

bool LStringToUtf8(LStringA& target, const LString& source)
{
    return ConvertToStringA(CP_UTF8, target, source.GetText(), Room(6, source.GetLength(), 1));
}

bool LStringToAnsi(LStringA& target, const WCHAR* source)
{
    return ToAnsi(target, source);
}

bool LStringToAnsi(LStringA& target, const LString& source)
{
    return ToAnsi(target, source.GetText());
}
