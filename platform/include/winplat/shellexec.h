#pragma once
// Opening files and folders through the shell. Nothing is opened on the
// host: each request is recorded for tests (winplat/testing.h) and answered
// as done, unless a test asks for a failure.
#include "winplat/process.h"
#include "winplat/types.h"

// Results of ShellExecuteW at or below 32 are failures.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

// Performs the verb ("open", "explore", ...; null for the default) on a file
// or folder. Answers a value above 32 when done; a failure a test asked for
// is answered as that value, with the same last error.
HINSTANCE ShellExecuteW(HWND window, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                        INT show);
