/*
 * Writes the private DEVMODE part's defaults, and converts an earlier part while bounding the copy
 * to 16 bytes.
 */
#include "render_plugin/OemDevMode.h"

#include <cstring>

void SetOemDevModeDefaults(OemDevMode* part)
{
    if (!part)
        return;
    part->size = sizeof(OemDevMode);
    part->signature = kOemSignature;
    part->version = kOemVersion;
    part->reserved = 0;
}

void ConvertOemDevMode(const OemDevMode* in, OemDevMode* out)
{
    if (!in || !out)
        return;
    // A different signature means out holds someone else's part, so defaults replace it.
    if (in->signature != out->signature) {
        SetOemDevModeDefaults(out);
        return;
    }
    out->reserved = 0;
    // For example, in->size 12 and out->size 20 copy 12 bytes.
    DWORD count = in->size < out->size ? in->size : out->size;
    if (count > sizeof(OemDevMode))
        count = sizeof(OemDevMode);
    // in and out may be one part: memmove.
    memmove(out, in, count);
    // Size and version are set after the copy, overriding whatever in carried.
    out->size = sizeof(OemDevMode);
    out->version = kOemVersion;
}
