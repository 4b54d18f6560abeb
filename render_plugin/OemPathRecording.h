#pragma once
// What the path hooks record on the open page of a vector PDF: each
// drawing as its own content pieces, in this order: with a clip that is not
// trivial, "q" and the clip path ("W n" / "W* n"); the paint (a stroke, a
// fill, or a fill then the stroke over it, as GDI paints); with the clip,
// "Q" (OemClipScope.h). Paths are in page points (OemPathConversion.h) with the band top
// added to band-relative device y; a line and a cosmetic pen's outline run
// half a device unit right and down, through the middles of the pixels
// they light.
//
// Each answers whether the drawing was recorded as vectors. False means the
// mix or a brush cannot be drawn as a vector colour (R2_XORPEN, a pattern),
// or the path or clip could not be had (no memory): the hook then records
// the rendered band area instead (OemBandFallback.h).
// A drawing with no brush to paint with records nothing and answers true.
#include "pdf/PdfDocument.h"
#include "winplat/ddi.h"

bool OemRecordStrokePath(PdfDocument& document, LONG bandTop, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                         LINEATTRS* plineattrs, MIX mix);
bool OemRecordFillPath(PdfDocument& document, LONG bandTop, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, MIX mix,
                       FLONG flOptions);
// Both colours come from the fill mix (the stroke's brush with it).
bool OemRecordStrokeAndFillPath(PdfDocument& document, LONG bandTop, PATHOBJ* ppo, CLIPOBJ* pco,
                                BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill, MIX mixFill,
                                FLONG flOptions);
// A cosmetic line (one device pixel wide) from (x1, y1) to (x2, y2) in the
// colour of its own brush and mix, inside its clip.
bool OemRecordLine(PdfDocument& document, LONG bandTop, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2,
                   LONG y2, MIX mix);
