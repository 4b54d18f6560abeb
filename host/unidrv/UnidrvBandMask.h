#pragma once
// A coverage mask over a band: an 8-bit cairo image, as large as the
// largest band seen, that the band renderer draws a shape into (without
// anti-aliasing, so every pixel is 0 or a level the renderer chose) before
// it applies the shape to the band's pixels. Only the box a drawing may
// touch is cleared and read, so a small shape costs little on a wide band;
// the surface and its context live from drawing to drawing.
//
//   cairo_t* cr = mask.Begin(width, height, box);   // box cleared, clip set
//   ... cairo drawing, or Pixels() written directly, then Touched(box) ...
//   if (!mask.End()) fail;                           // cairo ran out of memory
//   read Pixels() inside box
#include "winplat/ddi.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

class UnidrvBandMask
{
public:
    UnidrvBandMask() = default;
    ~UnidrvBandMask();
    UnidrvBandMask(const UnidrvBandMask&) = delete;
    UnidrvBandMask& operator=(const UnidrvBandMask&) = delete;

    // A context that draws into the mask of a band of width x height pixels,
    // with the box (which must lie in the band) cleared, clipped to the
    // box's rows (it may draw beside the box, which is then not to be
    // read), without anti-aliasing, with an opaque source and an empty
    // path. Null when the surface cannot be had.
    cairo_t* Begin(LONG width, LONG height, const RECTL& box);
    // Ends the drawing; false when cairo failed (the next Begin starts anew).
    bool End();

    // The mask's pixel (0, 0), for direct reading and writing; Stride bytes
    // a row. After writing, Touched tells cairo before it draws again.
    BYTE* Pixels();
    LONG Stride() const { return stride_; }
    void Touched(const RECTL& box);

private:
    void Release();

    cairo_surface_t* surface_ = nullptr;
    cairo_t* context_ = nullptr;
    LONG width_ = 0;
    LONG height_ = 0;
    LONG stride_ = 0;
};
