#pragma once
// The engine objects GDI makes for the raster operations of a page
// program: brushes (solid, hatch, pattern), the source surface of an
// application's bitmap with its colour translation to the device, and the
// bounds a raster operation may touch.
#include "host/unidrv/UnidrvDrawOp.h"

// A BRUSHOBJ of the brush, realised for target's device (hatch and pattern
// brushes through the device's DrvRealizeBrush); null when out of memory,
// for a brush of opacity 0 or a pattern that cannot be realised. Freed with
// UnidrvDeleteBrushObj, which frees a pattern's surface with it.
BRUSHOBJ* UnidrvCreateBrushObj(const UnidrvBrush& brush, SURFOBJ* target);
void UnidrvDeleteBrushObj(BRUSHOBJ* brush);

// A source surface over an image's own pixels (never copied), locked for
// one DDI call, with the translation of its colours to the 24-bit PAL_BGR
// band. Unlocks and frees both when it goes.
class UnidrvSourceSurface
{
public:
    explicit UnidrvSourceSurface(const UnidrvImage& image);
    ~UnidrvSourceSurface();
    UnidrvSourceSurface(const UnidrvSourceSurface&) = delete;
    UnidrvSourceSurface& operator=(const UnidrvSourceSurface&) = delete;

    // Null when the surface or its translation could not be made.
    SURFOBJ* GetSurface() const { return failed_ ? nullptr : surface_; }
    // Null for a trivial translation (a 24- or 32-bit source).
    XLATEOBJ* GetXlate() const { return xlate_; }

private:
    HBITMAP handle_ = nullptr;
    SURFOBJ* surface_ = nullptr;
    XLATEOBJ* xlate_ = nullptr;
    bool failed_ = false;
};

// The page device units a raster operation may touch, right and bottom
// exclusive.
RECTL UnidrvGetRasterBounds(const UnidrvDrawOp& op);
