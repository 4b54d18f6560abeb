#pragma once
// What a page's gradients ask of the bands, so that a job is refused at once
// when its gradients would take far longer to shade than its pages to draw.
//
// The bands shade a gradient rectangle's pixels on the page. A triangle's
// pixels are found row by row within the rectangle that holds it, and each
// row it spans costs about as much again as two shaded pixels (a sliver
// across the page costs its rows, whatever its area): a triangle counts
// that rectangle, on the page, widened by kPrintGradientRowPixels. The
// work of a gradient-fill is the sum of these areas in device pixels, on
// the page upright or turned (the orientation is the printer's, not the
// job's), whichever is more; what lies off the page costs nothing.
#include <cstdint>

#include "host/unidrv/UnidrvDrawOp.h"

// A page's gradients together may ask this many times the page's area.
constexpr uint64_t kPrintGradientPageAreas = 4;
// What one row of a triangle counts beside its pixels.
constexpr uint64_t kPrintGradientRowPixels = 2;

// The work of one gradient-fill (raster's vertices, mesh and mode) on a
// page of width x height device pixels.
uint64_t GetPrintGradientWork(const UnidrvRaster& raster, LONG width, LONG height);
