#pragma once
// Code-page conversions. CP_ACP is Windows-1252, the ANSI code page of a
// Western European Windows; CP_UTF8 is UTF-8.
#include "winplat/types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

// The ANSI code page: 1252.
UINT GetACP();
UINT GetOEMCP();

// As on Windows: a length of -1 takes the text with its NUL. A count of 0
// asks for the size needed. When the output does not fit, what fits is
// written and the call fails with ERROR_INSUFFICIENT_BUFFER (result 0).
// Characters the code page cannot hold become '?' (or the given default).
int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                        int wide_count);
int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR wide, int wide_length, LPSTR text,
                        int count, LPCSTR default_char, LPBOOL used_default_char);
