#pragma once
// Bounded printf by the runtime library (crt.h) into a caller's buffer of
// size characters: the text is cut at size - 1 and always terminated; a size
// of 0 or less writes nothing. Every 260-character text the system makes is
// formatted with these. A null format leaves "".
//
// The console printers write to the standard output and return the
// characters written (-1 on failure).
#include <cstdarg>

#include "winplat/types.h"

void LFormatString(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
void LVFormatString(char* buffer, int size, const char* format, va_list args);
void LFormatStringW(WCHAR* buffer, int size, const WCHAR* format, ...);
void LVFormatStringW(WCHAR* buffer, int size, const WCHAR* format, va_list args);

int LPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
int LPrintfW(const WCHAR* format, ...);
