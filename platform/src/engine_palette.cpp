// Palettes made by EngCreatePalette.
#include <new>

#include "engine_objects.h"
#include "winplat/engine.h"

using winplat::engine::EnginePalette;

// Validates the mode's own inputs before allocating: an indexed palette needs 1 to 65536 colours
// and a table, a bit-field one three nonzero masks, and RGB, BGR and CMYK need neither; any other
// mode, or the creation-failure test switch, gives null.
HPALETTE EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed, FLONG flGreen, FLONG flBlue)
{
    using namespace winplat::engine;
    constexpr ULONG kMaxColours = 65536;
    if (CreationFails())
        return nullptr;
    switch (iMode) {
    case PAL_INDEXED:
        if (cColors == 0 || cColors > kMaxColours || !pulColors)
            return nullptr;
        break;
    case PAL_BITFIELDS:
        if (flRed == 0 || flGreen == 0 || flBlue == 0)
            return nullptr;
        break;
    case PAL_RGB:
    case PAL_BGR:
    case PAL_CMYK:
        break;
    default:
        return nullptr;
    }
    EnginePalette* palette = new (std::nothrow) EnginePalette;
    if (!palette)
        return nullptr;
    palette->mode = iMode;
    if (iMode == PAL_INDEXED)
        palette->colours.assign(pulColors, pulColors + cColors);
    palette->masks[0] = flRed;
    palette->masks[1] = flGreen;
    palette->masks[2] = flBlue;
    // The palette is known only by a fresh handle value, which is its registry key; the three
    // masks are stored whatever the mode.
    void* handle = NewHandleValue();
    EnterObject(handle, Kind::Palette, Owner::Caller, palette);
    return static_cast<HPALETTE>(handle);
}

BOOL EngDeletePalette(HPALETTE hpal)
{
    EnginePalette* palette = winplat::engine::RemoveAnyOwner<EnginePalette>(hpal);
    delete palette;
    return palette ? TRUE : FALSE;
}
