#pragma once
// The held-back text run of merge mode (documents whose name ends in
// ".pdf"): each Unicode run waits until the next one arrives; when that one
// starts on the same line left of the held run's right edge, the held run
// is squeezed to end 5 device units before it. The path and raster hooks,
// SendPage and EndDoc draw it first, so that nothing drawn later can come
// before it on the page; StartDoc drops it. Module-wide, one document at a
// time.
//
// Bounds are in page device units (the band top added), so that runs of
// different bands never compare as neighbours.
#include "foundation/LString.h"
#include "pdf/PdfDocument.h"
#include "render_plugin/OemHeldClip.h"
#include "winplat/ddi.h"

struct OemPendingRun {
    bool pending = false;
    LString text;
    int32_t x = 0;      // left of the run, points
    int32_t y = 0;      // top of the run (baseline - ascent), points
    double angle = 0;   // baseline angle, radians, counter-clockwise
    RECTL bounds = {};  // the background rectangle, page device units
    double scale = 1;   // the horizontal scale it is drawn at
    // The clip it is drawn in: the application's, or for a run across a
    // band edge the rows of the band it is written in (OemCrossingRuns.h),
    // whose neighbours draw the rest.
    OemHeldClip clip;
};

// The held run (for the text hook and the tests).
OemPendingRun& OemGetPendingRun();
// Drops the held run without drawing it.
void OemClearPendingText();
// Draws the held run into the job's document (when there is one) and lets
// it go.
void FlushPendingText();
// The same into a given document (the text hook's own).
void FlushPendingTextTo(PdfDocument& document);
// The document's word spacing 0 and its horizontal scale fitted so that
// text, measured in the current font at full width, spans bounds' width
// (device units) with a margin of 0.95, unless what it shows (the text
// without its trailing spaces) at its own scale already fits bounds, or
// reaches past them (and the 5 units' gap kept before the successor) by no
// more than a fifth of the em, as kerning or rounding places a successor:
// it then keeps its own scale. Answers the scale set, which is for the held
// run only: drawing the held run puts it back to 1.
double FitPendingTextToRect(PdfDocument& document, const WCHAR* text, const RECTL& bounds, double ownScale = 1.0);
