/*
 * Serves Unidrv's DevMode calls for the plug-in's 20-byte private DEVMODE part. HandleOemUIDevMode
 * answers the size and writes the defaults itself. For convert and merge it copies the input part
 * through ConvertOemUIDevMode, and a merge also passes the result through ValidateOemUIDevMode.
 */
#include "ui_plugin/OemUIDevMode.h"

#include <cstring>

#include "winplat/errors.h"
#include "winplat/kernel.h"

namespace {

// The highest data value a merge keeps.
constexpr DWORD kLargestDataValue = 100;

}  // namespace

BOOL ConvertOemUIDevMode(const OemUIDevMode* in, OemUIDevMode* out)
{
    if (!in || !out)
        return FALSE;
    if (out->signature == in->signature) {
        out->driverData = 0;
        out->advancedData = 0;
        // Both sizes come from stored bytes; the part itself is 20 bytes.
        DWORD count = in->size < out->size ? in->size : out->size;
        // A stored size above 20 is capped here, so the copy never writes past the 20-byte part.
        if (count > sizeof(OemUIDevMode))
            count = sizeof(OemUIDevMode);
        std::memmove(out, in, count);
        out->size = sizeof(OemUIDevMode);
        out->version = kOemUIVersion;
    } else {
        *out = OemUIDevMode{sizeof(OemUIDevMode), kOemUISignature, kOemUIVersion, 0, 0};
    }
    return TRUE;
}

void ValidateOemUIDevMode(OemUIDevMode* part)
{
    if (!part)
        return;
    part->size = sizeof(OemUIDevMode);
    part->signature = kOemUISignature;
    part->version = kOemUIVersion;
    // The default 2010 is above 100, so after a merge it becomes 0.
    if (part->driverData > kLargestDataValue)
        part->driverData = 0;
    if (part->advancedData > kLargestDataValue)
        part->advancedData = 0;
}

HRESULT HandleOemUIDevMode(DWORD mode, POEMDMPARAM param)
{
    if (!param) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_FAIL;
    }
    auto* in = static_cast<const OemUIDevMode*>(param->pOEMDMIn);
    auto* out = static_cast<OemUIDevMode*>(param->pOEMDMOut);
    switch (mode) {
    case OEMDM_SIZE:
        param->cbBufSize = sizeof(OemUIDevMode);
        return S_OK;
    case OEMDM_DEFAULT:
        if (out)
            *out = OemUIDevMode{sizeof(OemUIDevMode), kOemUISignature, kOemUIVersion, kOemUIDefaultDriverData, 0};
        return S_OK;
    case OEMDM_CONVERT:
        // The FALSE that Convert gives for a null part is not passed on; the call still answers
        // S_OK.
        ConvertOemUIDevMode(in, out);
        return S_OK;
    case OEMDM_MERGE:
        ConvertOemUIDevMode(in, out);
        ValidateOemUIDevMode(out);
        return S_OK;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return E_FAIL;
    }
}
