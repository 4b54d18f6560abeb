#pragma once
// OemUIDevMode: the UI plug-in's private DEVMODE part, 20 bytes (five
// little-endian DWORDs) that Unidrv appends to the public DEVMODE after its
// own. Nothing reads driverData or advancedData: a job's settings travel
// through the registry. Unidrv allocates the part at the size OEMDM_SIZE
// answers; its size field comes from a stored DEVMODE, so it is never
// trusted beyond those 20 bytes.
#include <cstddef>

#include "winplat/printoem.h"
#include "winplat/types.h"

struct OemUIDevMode {
    DWORD size;          // 20
    DWORD signature;     // kOemUISignature
    DWORD version;       // 1
    DWORD driverData;    // 2010 by default; a merge turns values above 100 into 0
    DWORD advancedData;  // 0 by default; likewise
};
static_assert(sizeof(OemUIDevMode) == 20 && offsetof(OemUIDevMode, driverData) == 12, "OemUIDevMode layout");

// "WNDS" as a little-endian DWORD, also what GetInfo reports.
constexpr DWORD kOemUISignature = 0x574E4453;
constexpr DWORD kOemUIVersion = 1;
constexpr DWORD kOemUIDefaultDriverData = 2010;

// COemUI2::DevMode: OEMDM_SIZE, _DEFAULT, _CONVERT and _MERGE give S_OK; a
// null param or another mode sets ERROR_INVALID_PARAMETER and gives E_FAIL.
HRESULT HandleOemUIDevMode(DWORD mode, POEMDMPARAM param);
// FALSE when either part is null. With equal signatures out's data words
// are cleared, then min(in size, out size, 20) bytes are copied and out's
// size and version forced to 20 and 1; otherwise out becomes
// {20, WNDS, 1, 0, 0}. TRUE.
BOOL ConvertOemUIDevMode(const OemUIDevMode* in, OemUIDevMode* out);
// Rewrites size, signature and version, and clears a data word above 100.
void ValidateOemUIDevMode(OemUIDevMode* part);
