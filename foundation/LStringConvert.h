#pragma once
// Conversions between UTF-16 and the 8-bit encodings into the library's
// growable strings. Each reserves room for the longest result the encoding
// can give (the exact size where that is asked of Windows), converts with
// the fixed-buffer converters (LTextConvert.h) and sets the string's length
// to the converted text's length. Sources are NUL-terminated and not null.
//
// Each returns false, leaving the string as it was, when the room cannot be
// had (or the text is too long for one conversion call).
#include "foundation/LString.h"
#include "foundation/LStringA.h"
#include "winplat/types.h"

// Narrow text in a fixed code page to UTF-16; room strlen + 1 characters.
bool LLatin1ToString(LString& target, const char* source);
bool LWin1252ToString(LString& target, const char* source);
bool LShiftJisToString(LString& target, const char* source);
bool LKoreanToString(LString& target, const char* source);
bool LCyrillicToString(LString& target, const char* source);
// GB18030; room 4 x strlen + 1 characters.
bool LGb18030ToString(LString& target, const char* source);
// UTF-8; room the exact count Windows reports. Empty or unconvertible text
// (a count of 1 or less) just empties the string.
bool LUtf8ToString(LString& target, const char* source);
// The text of an LStringA in UTF-8 or ANSI; room length + 1 characters.
bool LUtf8ToString(LString& target, const LStringA& source);
bool LAnsiToString(LString& target, const LStringA& source);

// UTF-16 to narrow text: room wcslen + 1 bytes for 28591, 1252 and 28595,
// 2 x (wcslen + 1) for 932 and 949, 4 x wcslen + 1 for 54936.
bool LStringToLatin1(LStringA& target, const WCHAR* source);
bool LStringToWin1252(LStringA& target, const WCHAR* source);
bool LStringToCyrillic(LStringA& target, const WCHAR* source);
bool LStringToShiftJis(LStringA& target, const WCHAR* source);
bool LStringToKorean(LStringA& target, const WCHAR* source);
bool LStringToGb18030(LStringA& target, const WCHAR* source);
// UTF-8; room 6 x length + 1 bytes.
bool LStringToUtf8(LStringA& target, const WCHAR* source);
bool LStringToUtf8(LStringA& target, const LString& source);
// ANSI; room the exact byte count Windows reports, + 1.
bool LStringToAnsi(LStringA& target, const WCHAR* source);
bool LStringToAnsi(LStringA& target, const LString& source);
