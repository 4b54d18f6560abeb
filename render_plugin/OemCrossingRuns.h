#pragma once
// Text runs that cross the bottom of a band. Unidrv hands such a run once
// for every band it touches, each time with the clip of that band only,
// and the run is recorded once, in the first band that gets it. In that
// band a clip that reaches the band's bottom does not tell where the
// application's clip ends below it, so the run's clip piece is reserved in
// its place on the page and written when the page ends, from the clips of
// every band that got the run: a band whose clip holds all of the run's
// part there leaves it whole, a band that did not get the run (its clip
// missed it) hides that part.
//
// Module-wide, one page at a time: the send-page hook writes the pieces
// (OemFinishCrossingRuns) before the page ends; StartDoc drops them.
// Rectangles are page device units (the band top added).
#include "pdf/PdfDocument.h"
#include "winplat/ddi.h"

struct OemCrossingRun {
    static constexpr ULONG kMaxRects = 32;

    RECTL bounds = {};        // the run's background
    LONG lastBandTop = -1;    // the band that got it last
    LONG seenBottom = 0;      // where the bands that got it, one after another, end
    bool cut = false;         // a band's clip hid part of the run
    bool trivial = false;     // the last band's clip was trivial: nothing cut below
    int32_t clipPiece = 0;    // the reserved "q" and clip; 0: none reserved
    ULONG rectCount = 0;
    RECTL rects[kMaxRects] = {};
};

// Whether a rectangular clip holds all of the run's background within the
// band (background in band units): it is then the band's edge, not the
// application's clip.
bool OemClipCutsOnlyTheBand(CLIPOBJ* pco, const RECTL& background, LONG bandHeight);
// A new entry for a run first recorded in the band at bandTop; null when
// the table is full (a later band then cannot tell the run was recorded:
// OemCrossingRunsLost).
OemCrossingRun* OemAddCrossingRun(const RECTL& bounds, LONG bandTop);
// The entry of a run recorded in an earlier band and not yet handed in the
// band at bandTop; null when there is none.
OemCrossingRun* OemFindCrossingRun(const RECTL& bounds, LONG bandTop);
// Whether an entry could not be kept on this page.
bool OemCrossingRunsLost();
// What the band at bandTop (bandWidth x bandHeight) lets the run show:
// background is the run's background in band units. A trivial clip, or a
// rectangle holding all of the run's part in the band, shows the band's
// rows whole; any other clip of rectangles shows its rectangles.
void OemAddBandClip(OemCrossingRun& run, CLIPOBJ* pco, const RECTL& background, LONG bandTop, LONG bandWidth,
                    LONG bandHeight);
// Writes every reserved piece of the page and empties the table.
void OemFinishCrossingRuns(PdfDocument& document);
// Empties the table without writing (a new document).
void OemClearCrossingRuns();
