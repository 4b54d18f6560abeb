#pragma once
// The answer of vellumdrv's DWORD queries (GetInfo, DrvQueryDriverInfo):
// *needed := 4; then value is stored when buffer holds 4 bytes, else the
// last error is ERROR_INSUFFICIENT_BUFFER and the answer false. needed is
// not null.
#include "winplat/types.h"

bool OemStoreDword(DWORD value, PVOID buffer, DWORD size, PDWORD needed);
