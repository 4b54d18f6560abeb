// Brush objects: solid and patterned brushes and their colour.
#include <new>

#include "engine_objects.h"
#include "winplat/engine.h"

namespace winplat {
namespace engine {
namespace {

constexpr ULONG kNoSolidColour = 0xFFFFFFFFu;

BRUSHOBJ* NewBrush(ULONG colour, ULONG index)
{
    EngineBrush* brush = new (std::nothrow) EngineBrush;
    if (!brush)
        return nullptr;
    brush->pub = BRUSHOBJ{index, nullptr, 0};
    brush->colour = colour;
    EnterObject(&brush->pub, Kind::Brush, Owner::Caller, brush);
    return &brush->pub;
}

}  // namespace

BRUSHOBJ* CreateSolidBrushObj(COLORREF colour, ULONG paletteMode, BYTE opacity)
{
    colour &= 0x00FFFFFFu;
    if (opacity == 0)
        return nullptr;
    const ULONG logical = colour | (static_cast<ULONG>(255 - opacity) << 24);
    if (paletteMode == PAL_RGB)
        return NewBrush(logical, colour);
    if (paletteMode == PAL_BGR)
        return NewBrush(logical, GetBValue(colour) | (GetGValue(colour) << 8) | (GetRValue(colour) << 16));
    return nullptr;
}

BRUSHOBJ* CreatePatternBrushObj() { return NewBrush(kNoSolidColour, kNoSolidColour); }

BOOL DeleteBrushObj(BRUSHOBJ* pbo)
{
    return DeleteCallerObject<EngineBrush>(pbo);
}

}  // namespace engine
}  // namespace winplat

ULONG BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* pbo)
{
    // The logical colour the brush was made with: a driver that changes
    // iSolidColor for its own rendering does not change it.
    winplat::engine::EngineBrush* brush = winplat::engine::Find<winplat::engine::EngineBrush>(pbo);
    return brush ? brush->colour : winplat::engine::kNoSolidColour;
}
