#pragma once
// A 24-bit surface's pixels as an image of the recording document
// (OemRecording.h). The surface's rows start at pvScan0 and follow each
// other by the signed lDelta (negative for a bottom-up surface), so row 0
// is always the picture's top row. Nothing without a recording document,
// without pixels, or for a format other than BMF_24BPP.
#include "winplat/ddi.h"

// The Flate RGB quality boundary: surfaces of fewer bytes are written as
// RGB, larger ones as JPEG.
constexpr ULONG kOemJpegThreshold = 10240;
// The JPEG quality of placed surfaces.
constexpr int kOemSurfaceJpegQuality = 80;

// The surface's rows (blue, green, red; with swap exchanged to red first)
// as a Flate RGB image placed at rect (band device units, band top added)
// exactly, a quarter point a unit; nothing for an empty rect.
void WriteRgbPixelsToPdf(const SURFOBJ* surface, const RECTL* rect, LONG bandTop, bool swap);

// Below kOemJpegThreshold bytes WriteRgbPixelsToPdf; from there on a JPEG
// of kOemSurfaceJpegQuality through the document's GDI+ session, placed
// at dest as exactly (an empty dest places nothing).
void WriteSurfaceToPdf(const SURFOBJ* surface, const RECTL* dest, LONG bandTop);
