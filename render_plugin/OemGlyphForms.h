#pragma once
// A band's part of a text run whose text another band wrote: the glyphs'
// outlines, each a form the document writes once (PdfDocument::
// GetGlyphForm) and this band places at the glyph's origin, in one content
// piece, inside the part's clip (the caller's).
#include "imaging/Colour.h"
#include "pdf/PdfDocument.h"
#include "winplat/ddi.h"

// Places the run's glyphs whose ink reaches into shown (band device units)
// as their outline forms, filled in colour by the winding rule, as the bands
// fill them. The others are cut away by the band: a line of text across a
// band's edge would otherwise place every glyph once a band. A glyph whose
// ink is not known is kept. Nothing is placed when an outline cannot be
// read. The run's enumeration starts again afterwards.
void OemFillGlyphOutlines(PdfDocument& document, LONG bandTop, STROBJ* pstro, FONTOBJ* pfo, const Colour& colour,
                          const RECTL& shown);
