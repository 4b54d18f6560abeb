#pragma once
// The Windows version tests. The version is read from GetVersionExW on every
// call; each number is reduced to its low 8 bits. A failing call reads as
// version 0.0.
#include "winplat/types.h"

// The major and minor version numbers (0 to 255 each).
void GetWindowsVersion(DWORD& major, DWORD& minor);
// 6.0 or later.
bool LIsWindowsVistaOrLater();
// 6.1 or later.
bool LIsWindows7OrLater();
// 6.2 or later.
bool LIsWindows8OrLater();
