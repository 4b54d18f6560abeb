#pragma once
// What the text hook records of a run on a vector PDF page.
//
// A Unicode run becomes PDF text: the font chosen from the engine's font
// metrics, its size in points and its baseline angle from the font's
// transform, the fore brush's colour, drawn line by line from the position
// of its first glyph (top = baseline - ascent). In merge mode it is held
// back instead (OemPendingText.h). A run that reaches beyond its band is
// drawn by every band it touches, cut to the band, in the band's order; one
// band writes its text, the others its glyphs' outlines (OemCrossingRuns.h).
//
// A glyph-index run becomes the filled outlines of its glyphs over its
// opaque rectangle, inside its clip.
#include "pdf/PdfDocument.h"
#include "winplat/ddi.h"

// Selects the font of a FONTOBJ at size points: bold when FM_SEL_BOLD or a
// weight of 600 or more, italic with FM_SEL_ITALIC, the face from the
// IFIMETRICS. False, selecting nothing, when the engine gives no metrics.
bool SelectFontFromFontObj(PdfDocument& document, FONTOBJ* pfo, float size);
// The baseline's angle in radians, counter-clockwise, from the font's
// transform: pi/2 - atan2 of the image of (0, 10000); -pi/2 when that is
// the zero vector.
double GetTextAngle(FONTOBJ* pfo);
// The em height in points: the transform's length of (eM21, eM22) times
// the units per em, at the device's resolution; at least 2.
float GetTextSize(FONTOBJ* pfo);

// The text path of a Unicode run in the band at bandTop, bandWidth x
// bandHeight. Records nothing of a run that has nothing in the band, and no
// text when its first glyph or its font's metrics cannot be had (the run
// still goes to Unidrv). An opaque rectangle given with its brush is filled
// first, at once, in merge mode too. The underline and strike-out bars the
// engine hands with the run (prclExtra, ended by an empty rectangle; at
// other angles than quarter turns they come as a path of their own, which
// the path hook records) are filled where they lie, in the run's colour, at
// once in merge mode too.
void OemRecordTextRun(PdfDocument& document, LONG bandTop, LONG bandWidth, LONG bandHeight, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                      RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, bool merge,
                      const RECTL* prclExtra = nullptr);
// The outline path of a glyph-index run: true when it was recorded as
// vectors; false when a mix or brush has no vector colour or the clip
// cannot be had (the band fallback then records it). The bars handed with
// the run (prclExtra, ended by an empty rectangle) are filled after the
// glyphs in the text colour.
bool OemRecordGlyphOutlines(PdfDocument& document, LONG bandTop, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco,
                            RECTL* prclOpaque, BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, MIX mix,
                            const RECTL* prclExtra = nullptr);
