#pragma once
// Unidrv's realisation of a pattern or hatch brush (its DrvRealizeBrush),
// kept in the block the engine gives it (BRUSHOBJ_pvAllocRbrush): the
// pattern's pixels taken through the brush's XLATEOBJ to band colour
// indices, row 0 on top. A brush's pattern pixel for band pixel (x, y) is
// the one at ((x - origin.x) mod width, (y - origin.y) mod height), so a
// brush whose origin is the page's origin lines up across bands.
//
// UnidrvBrushPixels is what the drawing functions read a brush through:
// its solid colour, or its realisation (BRUSHOBJ_pvGetRbrush, which has the
// engine call DrvRealizeBrush through the plug-in's hook the first time).
#include "winplat/ddi.h"

struct UnidrvRealizedBrush {
    static constexpr ULONG kSignature = 0x55524252;  // "RBRU"
    // The largest pattern realised, in pixels.
    static constexpr ULONGLONG kMaxPixels = 1u << 20;

    ULONG signature;
    LONG width;
    LONG height;
    ULONG hatch;
    ULONG pixels[1];  // width x height of them

    // Realises the brush from its pattern (any format of 1 to 32 bits)
    // through pxlo; FALSE for a pattern that cannot be read, one larger than
    // kMaxPixels, or no memory.
    static BOOL Realize(BRUSHOBJ* pbo, SURFOBJ* psoPattern, XLATEOBJ* pxlo, ULONG iHatch);
    // The brush's realisation, realising it when it has none yet; null for a
    // solid brush or one that cannot be realised.
    static const UnidrvRealizedBrush* Of(BRUSHOBJ* pbo);

    ULONG At(LONG x, LONG y) const
    {
        LONG px = x % width, py = y % height;
        px += px < 0 ? width : 0;
        py += py < 0 ? height : 0;
        return pixels[static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)];
    }
};

class UnidrvBrushPixels
{
public:
    // The brush's colour: its solid colour index, else its realised
    // pattern aligned to origin (null: the band's origin), else its logical
    // colour. False when it has none of them (or there is no brush).
    bool Init(BRUSHOBJ* pbo, const POINTL* origin);
    bool IsSolid() const { return pattern_ == nullptr; }
    ULONG At(LONG x, LONG y) const { return pattern_ ? pattern_->At(x - origin_.x, y - origin_.y) : colour_; }

private:
    const UnidrvRealizedBrush* pattern_ = nullptr;
    ULONG colour_ = 0;
    POINTL origin_{0, 0};
};
