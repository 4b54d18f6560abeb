#pragma once
// OemDevMode: vellumdrv's private part of the DEVMODE, 16 bytes of four
// little-endian DWORDs. It carries no settings: a job's options travel
// through the registry.
#include "winplat/types.h"

struct OemDevMode {
    DWORD size;       // 16
    DWORD signature;  // kOemSignature
    DWORD version;    // 1
    DWORD reserved;   // 0
};
static_assert(sizeof(OemDevMode) == 16, "OemDevMode layout");

// The signature of the private part, also what GetInfo reports.
constexpr DWORD kOemSignature = 0x4D534654u;
constexpr DWORD kOemVersion = 1;

// Writes {16, kOemSignature, 1, 0}; nothing for a null part.
void SetOemDevModeDefaults(OemDevMode* part);

// Converts an earlier part into out. Nothing when either is null. A part of
// another signature gives the defaults. A part of ours is copied over out
// for min(in->size, out->size, 16) bytes (both sizes come from DEVMODEs that
// applications hand in, so neither is trusted beyond the part's 16 bytes);
// out's reserved field is cleared first, and its size and version are then
// set to 16 and 1.
void ConvertOemDevMode(const OemDevMode* in, OemDevMode* out);
