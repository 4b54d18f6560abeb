#pragma once
// The text of crossing runs that a band above the band of their baseline
// left to that band (OemTextRunPlan.h). GDI hands a band a run only where
// its clip shows some of it, and cuts the clip's bounds to the band, so a
// band cannot tell an application's clip that ends at its bottom edge from
// one that goes on: the band of the baseline may never get the run. Its
// text is then written from here once the bands have passed its baseline
// (or at the page's end), in the clip of the band part that left it, so
// that it is written once all the same.
//
// Module-wide, one page at a time: emptied with the crossing-run table.
// Rows are page device units.
#include <cstdint>

#include "foundation/LString.h"
#include "imaging/FontAttributes.h"
#include "pdf/PdfDocument.h"
#include "render_plugin/OemHeldClip.h"

struct OemOwedText {
    uint32_t run = 0;       // the crossing entry's serial (OemCrossingRuns.h)
    LONG baselineRow = 0;   // the row of the first glyph's origin
    LString text;
    FontAttributes font{nullptr, 0, 0};
    bool coloured = false;  // the run has a fore brush
    Colour colour;
    int32_t x = 0;          // as the text is drawn: left and top in points
    int32_t y = 0;
    double angle = 0;
    double scale = 1;
    OemHeldClip clip;       // the clip of the band part that left it
};

// The record for the text of crossing entry run, emptied: the one it
// has, or a free one; null when all are owed (the band must then write the
// text at once).
OemOwedText* OemOweText(uint32_t run);
// The text of crossing entry run was written: it is owed no more.
void OemSettleText(uint32_t run);
// Writes the owed texts whose baseline lies above row (all for a row past
// the page) and marks their crossing entries written.
void OemWriteOwedTexts(PdfDocument& document, LONG row);
// Whether any text is owed.
bool OemTextsOwed();
// Owes nothing (a new page or document).
void OemClearOwedTexts();
