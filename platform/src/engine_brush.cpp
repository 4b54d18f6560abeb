// Brush objects: solid, pattern and hatch brushes, their colour and their
// realisation by the device's driver.
#include <cstdlib>
#include <new>

#include "engine_objects.h"
#include "winplat/engine.h"

namespace winplat {
namespace engine {
namespace {

// Marks a brush that has no solid colour. Pattern and hatch brushes take it as both their logical
// colour and their iSolidColor, and BRUSHOBJ_ulGetBrushColor returns it for a pointer that is not
// a registered brush.
constexpr ULONG kNoSolidColour = 0xFFFFFFFFu;

// Allocates without throwing and returns null if that fails. The public iSolidColor takes index,
// the driver-side value, with no realisation yet. The logical colour is kept apart in colour. The
// brush is registered as caller-owned so that Find and DeleteBrushObj recognise it.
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
    // The top byte is dropped here because it is reused below for transparency.
    colour &= 0x00FFFFFFu;
    // A fully transparent brush is refused rather than created.
    if (opacity == 0)
        return nullptr;
    // The top byte holds 255 minus the opacity, so an opaque brush keeps a clean COLORREF. For
    // example, opacity 128 stores 127 << 24.
    const ULONG logical = colour | (static_cast<ULONG>(255 - opacity) << 24);
    if (paletteMode == PAL_RGB)
        return NewBrush(logical, colour);
    // BGR devices get red and blue swapped in the index. For example, a COLORREF of 0x00332211
    // (red 0x11, blue 0x33) gives the index 0x112233. Any palette mode other than PAL_RGB or
    // PAL_BGR yields null.
    if (paletteMode == PAL_BGR)
        return NewBrush(logical, GetBValue(colour) | (GetGValue(colour) << 8) | (GetRValue(colour) << 16));
    return nullptr;
}

// This brush has no pattern, so BRUSHOBJ_pvGetRbrush always returns null for it.
BRUSHOBJ* CreatePatternBrushObj() { return NewBrush(kNoSolidColour, kNoSolidColour); }

namespace {

void FreeBrush(EngineBrush* brush)
{
    // Frees the block BRUSHOBJ_pvAllocRbrush handed out. ownPattern and ownXlate are set only by
    // CreateHatchBrushObj, so a pattern brush leaves its caller's surface and translation alone.
    std::free(brush->realised);
    if (brush->ownPattern)
        EngDeleteSurface(brush->ownPattern);
    FreeXlate(brush->ownXlate);
    delete brush;
}

// Row y of a hatch style's 8 x 8 pattern, its leftmost pixel the high bit.
BYTE HatchRow(ULONG hatch, int y)
{
    // Only row 0 of a horizontal hatch is set, while a vertical hatch sets the leftmost pixel of
    // every row. For example, at y = 3 the forward diagonal is 0x10, the backward is 0x08 and the
    // diagonal cross is 0x18.
    const BYTE horizontal = y == 0 ? 0xFF : 0x00;
    const BYTE vertical = 0x80;
    const BYTE forward = static_cast<BYTE>(0x80 >> y);  // (i, i)
    const BYTE backward = static_cast<BYTE>(0x01 << y); // (7 - i, i)
    switch (hatch) {
    case HS_HORIZONTAL: return horizontal;
    case HS_VERTICAL: return vertical;
    case HS_FDIAGONAL: return forward;
    case HS_BDIAGONAL: return backward;
    case HS_CROSS: return horizontal | vertical;
    // The default catches HS_DIAGCROSS and any other value below HS_DDI_MAX, because the caller
    // has already rejected larger values.
    default: return forward | backward;  // HS_DIAGCROSS
    }
}

}  // namespace

BRUSHOBJ* CreateHatchBrushObj(ULONG hatch, COLORREF foreground, COLORREF background, SURFOBJ* target,
                              ULONG paletteMode)
{
    // The style and palette mode are checked before anything is allocated, so a refusal leaves
    // nothing to undo.
    if (hatch >= HS_DDI_MAX || (paletteMode != PAL_BGR && paletteMode != PAL_RGB))
        return nullptr;
    // An 8 x 8 one-bit top-down bitmap whose rows are 4 bytes apart; only the first byte of each
    // row is drawn.
    HSURF surface = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{8, 8}, 4, BMF_1BPP, BMF_TOPDOWN, nullptr));
    SURFOBJ* pattern = surface ? EngLockSurface(surface) : nullptr;
    // Index 0 is the background and index 1 the foreground, so a set bit in the pattern paints the
    // foreground.
    const RGBQUAD colours[2] = {{GetBValue(background), GetGValue(background), GetRValue(background), 0},
                                {GetBValue(foreground), GetGValue(foreground), GetRValue(foreground), 0}};
    XLATEOBJ* xlate = pattern ? CreatePaletteXlateObj(colours, 2, paletteMode) : nullptr;
    // Each step runs only if the one before it succeeded. The cleanup below then undoes, in
    // reverse order, just the steps that happened.
    BRUSHOBJ* pbo = xlate ? NewBrush(kNoSolidColour, kNoSolidColour) : nullptr;
    EngineBrush* brush = Find<EngineBrush>(pbo);
    if (!brush) {
        if (xlate)
            DeleteXlateObj(xlate);
        if (pattern)
            EngUnlockSurface(pattern);
        if (surface)
            EngDeleteSurface(surface);
        return nullptr;
    }
    // One byte holds a row's eight pixels.
    for (int y = 0; y < 8; ++y)
        SurfaceRow(*pattern, y)[0] = HatchRow(hatch, y);
    // The engine keeps the pattern's memory while the brush lives; the lock
    // is not needed to read it.
    EngUnlockSurface(pattern);
    brush->hatch = hatch;
    brush->pattern = pattern;
    brush->xlate = xlate;
    brush->target = target;
    // Recording these makes FreeBrush delete the surface and translation together with the brush.
    brush->ownPattern = surface;
    brush->ownXlate = Find<EngineXlate>(xlate);
    return pbo;
}

BRUSHOBJ* CreatePatternBrushObj(SURFOBJ* pattern, XLATEOBJ* xlate, SURFOBJ* target)
{
    // The pattern and translation are borrowed, not owned. BRUSHOBJ_pvGetRbrush checks again that
    // the pattern still exists before it realises the brush.
    if (!Find<EngineSurface>(pattern))
        return nullptr;
    BRUSHOBJ* pbo = NewBrush(kNoSolidColour, kNoSolidColour);
    EngineBrush* brush = Find<EngineBrush>(pbo);
    if (!brush)
        return nullptr;
    brush->pattern = pattern;
    brush->xlate = xlate;
    brush->target = target;
    return pbo;
}

BOOL SetDeviceBrushRealizer(HDEV hdev, PFN_DrvRealizeBrush realize)
{
    EngineDevice* device = Find<EngineDevice>(hdev);
    if (!device)
        return FALSE;
    // This is the callback BRUSHOBJ_pvGetRbrush uses to realise any brush whose target surface
    // belongs to this device.
    device->realize = realize;
    return TRUE;
}

BOOL DeleteBrushObj(BRUSHOBJ* pbo)
{
    return DeleteCallerObject<EngineBrush>(pbo, FreeBrush);
}

}  // namespace engine
}  // namespace winplat

ULONG BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* pbo)
{
    // The logical colour the brush was made with: a driver that changes
    // iSolidColor for its own rendering does not change it.
    winplat::engine::EngineBrush* brush = winplat::engine::Find<winplat::engine::EngineBrush>(pbo);
    // The top byte carries the transparency CreateSolidBrushObj stored there.
    return brush ? brush->colour : winplat::engine::kNoSolidColour;
}

PVOID BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj)
{
    winplat::engine::EngineBrush* brush = winplat::engine::Find<winplat::engine::EngineBrush>(pbo);
    if (!brush || cj == 0)
        return nullptr;
    // The block is zeroed and replaces any earlier one, which is freed. A size of zero is refused.
    void* block = std::calloc(1, cj);
    if (!block)
        return nullptr;
    std::free(brush->realised);
    brush->realised = block;
    return block;
}

PVOID BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo)
{
    using namespace winplat::engine;
    EngineBrush* brush = Find<EngineBrush>(pbo);
    if (!brush || !brush->pattern)
        return nullptr;
    // A brush is realised at most once; later calls reuse the cached block.
    if (brush->pub.pvRbrush)
        return brush->pub.pvRbrush;
    // The pattern may have been freed by its owner since: then there is
    // nothing to realise.
    EngineSurface* target = Find<EngineSurface>(brush->target);
    EngineDevice* device = target ? Find<EngineDevice>(target->pub.hdev) : nullptr;
    if (!device || !device->realize || !Find<EngineSurface>(brush->pattern))
        return nullptr;
    // Cleared first so that the check after the call sees only a block the driver allocated during
    // this realisation.
    std::free(brush->realised);
    brush->realised = nullptr;
    // The realisation succeeds only if the driver returns TRUE and also called
    // BRUSHOBJ_pvAllocRbrush. A TRUE without a block leaves the brush unrealised.
    if (!device->realize(pbo, &target->pub, brush->pattern, nullptr, brush->xlate, brush->hatch) ||
        !brush->realised)
        return nullptr;
    brush->pub.pvRbrush = brush->realised;
    return brush->pub.pvRbrush;
}
