#pragma once
// Conversions between UTF-16 and the 8-bit encodings into buffers of fixed
// size, all through MultiByteToWideChar and WideCharToMultiByte (flags 0, no
// default character).
//
// Every converter takes (destination, source, count): it converts the whole
// NUL-terminated source (not null) and writes at most count elements
// (characters or bytes), the terminating NUL included, so the result is
// always terminated. A text too long for the buffer is cut after its last
// complete character: no UTF-8 or double-byte sequence is cut, no surrogate
// pair split, and nothing follows the text but its NUL. A count of 0 (or
// less) writes nothing. A text that does not convert at all leaves "".
//
// The ANSI forms (LAnsiToWide, LWideToAnsi) are declared in LStrFunctions.h.
#include "winplat/types.h"

// The two directions for any code page; every converter below is one of them.
void LConvertToWide(UINT code_page, WCHAR* destination, const char* source, int count);
void LConvertFromWide(UINT code_page, char* destination, const WCHAR* source, int count);

// UTF-8 (65001).
void LUtf8ToWide(WCHAR* destination, const char* source, int count);
void WideToUtf8(char* destination, const WCHAR* source, int count);
// ISO 8859-1 (28591).
void LLatin1ToWide(WCHAR* destination, const char* source, int count);
void LWideToLatin1(char* destination, const WCHAR* source, int count);
// Windows Western (1252).
void LWin1252ToWide(WCHAR* destination, const char* source, int count);
void LWideToWin1252(char* destination, const WCHAR* source, int count);
// Shift JIS (932).
void LShiftJisToWide(WCHAR* destination, const char* source, int count);
void LWideToShiftJis(char* destination, const WCHAR* source, int count);
// Korean, Unified Hangul Code (949).
void LKoreanToWide(WCHAR* destination, const char* source, int count);
void LWideToKorean(char* destination, const WCHAR* source, int count);
// ISO 8859-5, Cyrillic (28595).
void LCyrillicToWide(WCHAR* destination, const char* source, int count);
void LWideToCyrillic(char* destination, const WCHAR* source, int count);
// KOI8-R (20866), to UTF-16 only.
void LKoi8rToWide(WCHAR* destination, const char* source, int count);
// GB18030 (54936).
void LGb18030ToWide(WCHAR* destination, const char* source, int count);
void LWideToGb18030(char* destination, const WCHAR* source, int count);

// Fixed-size UTF-8 forms: WideToUtf8 into n bytes (two names, one
// behaviour), into a 260-byte path buffer, and LUtf8ToWide into a
// 260-character path buffer or count characters.
void LWideToUtf8N(char* destination, const WCHAR* source, int n);
void LWideToUtf8Buffer(char* destination, const WCHAR* source, int n);
void LWideToUtf8Path(char* destination, const WCHAR* source);
void LUtf8ToWidePath(WCHAR* destination, const char* source);
void LUtf8ToWideN(WCHAR* destination, const char* source, int count);
