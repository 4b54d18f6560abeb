#pragma once
// Band images: what Unidrv rendered into the 24-bit band, placed on the
// vector PDF page as an image, so that the page shows exactly what the band
// shows there. The drawing hooks use it for every drawing they cannot
// record as vectors (an exclusive-or mix, a pattern or hatch brush, a
// raster operation, a gradient).
//
// Rectangles are band device units (1/288 inch); the band top is added to
// y and everything divided by 4 to give points, rounded half away from
// zero. Only 24-bit surfaces are read: any other format places nothing.
// Nothing is reported; an allocation failure skips the image.
#include "winplat/ddi.h"

// Places the pixels of rect of pso as a Flate RGB image of that size.
// The caller's rectangle is not changed: a copy is cut to the surface, and
// an empty or inverted rectangle places nothing. TRUE.
BOOL CopySurfaceRectToPdf(SURFOBJ* pso, const RECTL* rect, LONG bandTop);

// The same pixels placed through WriteSurfaceToPdf: below 10,240 bytes of
// RGB as Flate, from there on as a JPEG of quality 80 (AlphaBlend, PlgBlt).
void CopySurfaceRectAsImage(SURFOBJ* pso, const RECTL* rect, LONG bandTop);

// rect cut to the surface and, when clip is given, to its bounds; false
// when nothing is left.
bool OemCutToBand(const SURFOBJ* pso, const CLIPOBJ* pco, RECTL& rect);
