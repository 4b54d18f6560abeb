#pragma once
// Shell and system services a program reaches for now and then: the desktop
// settings (SystemParametersInfoW), the debugger's output, file security.
// They change nothing on the host: each call is recorded for the tests
// (winplat/testing_shell.h).
#include "winplat/security.h"
#include "winplat/types.h"

#define SPI_SETDESKWALLPAPER 0x0014
#define SPIF_UPDATEINIFILE 0x0001
#define SPIF_SENDCHANGE 0x0002

// Answers TRUE for every action and records it with the text of pvParam for
// SPI_SETDESKWALLPAPER (a null text is recorded as empty).
BOOL SystemParametersInfoW(UINT action, UINT ui_param, PVOID pv_param, UINT win_ini);
void OutputDebugStringA(LPCSTR text);
void OutputDebugStringW(LPCWSTR text);

// The DACL of the descriptor is recorded with the path (the file or folder
// must exist: ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND otherwise); host
// permissions are never changed. Only DACL_SECURITY_INFORMATION is kept.
BOOL SetFileSecurityW(LPCWSTR path, SECURITY_INFORMATION information, PSECURITY_DESCRIPTOR descriptor);
