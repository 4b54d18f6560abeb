#pragma once
// The drawing values of the PDF writer from the graphics engine's brush,
// mix and line objects, shared by the path, text and raster hooks.
//
// Units: device units are 1/288 inch, four to a PDF point; every length
// handed to the writer is in points.
#include "imaging/LineStyle.h"
#include "imaging/OptionalColour.h"
#include "winplat/ddi.h"

// The colour a drawing with the foreground ROP2 code `mix` (the low byte of
// a MIX) and a brush records. No brush: the colour stays unset and the
// answer is true (nothing to paint with it). Otherwise R2_BLACK gives
// black, R2_WHITE white, R2_COPYPEN the brush's colour, R2_NOTCOPYPEN its
// inverse; R2_NOP, any other mix, and a brush without a solid colour
// (BRUSHOBJ_ulGetBrushColor 0xFFFFFFFF) answer false and leave the colour
// unset: such a drawing cannot be recorded as a vector. The brush colour's
// top byte is its transparency (0 opaque, as Windows always reports it), so
// the recorded alpha is 255 minus that byte; black and white are opaque.
bool ColourFromMix(OptionalColour& colour, int mix, BRUSHOBJ* brush);

// Whether a fill's flOptions ask for the winding rule (FP_WINDINGMODE).
bool IsWindingFill(FLONG flOptions);

// The line's caps, join, miter limit and style. Caps follow la->iEndCap,
// the join la->iJoin (see the table in OemDrawingValues.cpp). A style of
// more than one entry becomes the dash array in multiples of the line's
// width, as LineStyle keeps it: a geometric line's FLOATL entries are
// lengths in the units of its width and are divided by it; a cosmetic
// line's entries are LONGs, taken as multiples of its one-pixel width. With
// LA_STARTGAP the style's first entry is a gap: the dash array starts with
// its second (an odd count doubled first, as it repeats with dashes and
// gaps swapped) and ends with that gap, and the dash offset is where the
// gap starts. A style of one entry is ignored.
void LineAttrsToPen(LineStyle& style, const LINEATTRS* la);

// The line's width in points: a geometric width (FLOATL, device units) or a
// cosmetic one (a LONG count of pixels) divided by four; a quarter point,
// one device pixel, without line attributes.
float LineWidthInPoints(const LINEATTRS* la);
