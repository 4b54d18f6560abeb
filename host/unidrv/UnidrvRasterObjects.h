#pragma once
// The engine objects GDI makes for the raster operations of a page
// program: brushes (solid, hatch, pattern), the source surface of an
// application's bitmap with its colour translation to the device, and the
// bounds a raster operation may touch.
#include "host/unidrv/UnidrvDrawOp.h"

// A BRUSHOBJ of the brush; null when out of memory or for a brush of
// opacity 0.
BRUSHOBJ* UnidrvCreateBrushObj(const UnidrvBrush& brush);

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

    // Null when the surface could not be made.
    SURFOBJ* GetSurface() const { return surface_; }
    // Null for a trivial translation (a 24- or 32-bit source).
    XLATEOBJ* GetXlate() const { return xlate_; }

private:
    HBITMAP handle_ = nullptr;
    SURFOBJ* surface_ = nullptr;
    XLATEOBJ* xlate_ = nullptr;
};

// The page device units a raster operation may touch, right and bottom
// exclusive.
RECTL UnidrvGetRasterBounds(const UnidrvDrawOp& op);
