#pragma once
// Text runs that reach beyond the band they are handed in. Unidrv hands
// such a run once for every band it touches, each time with that band's
// clip, and every band draws its own part of it in the band's drawing
// order: what the band drew before the run lies under that part, what it
// draws after lies over it. So the page takes the run's part in each band
// where the band draws it, cut to the band. Its text is written once, by
// the band that holds its first glyph's origin as a rule (which band:
// OemBandTextWriting, OemTextRunPlan.h); the other bands draw their parts as
// the glyphs' outlines, which readers do not take for text.
//
// The table tells a run handed again from a new one. Module-wide, one page
// at a time: the send-page hook and StartDoc empty it. Rectangles and
// points are page device units (the band top added).
#include <cstdint>

#include "winplat/ddi.h"

struct OemCrossingRun {
    RECTL bounds = {};        // the run's background
    POINTL origin = {};       // its first glyph's origin
    ULONG glyphs = 0;
    uint32_t textHash = 0;
    LONG lastBandTop = -1;    // the band that got it last
    LONG reachBottom = 0;     // the row below all the run may touch
    bool textWritten = false; // a band wrote its text
    uint32_t serial = 0;      // tells the entry from the page's others (OemOwedText.h)
};

// What identifies a run from band to band: its background, first glyph and
// text are the same in every band that gets it.
struct OemRunKey {
    RECTL bounds;
    POINTL origin;
    ULONG glyphs;
    uint32_t textHash;
};

// A hash of count UTF-16 units of text (none for a null text).
uint32_t OemHashRunText(const WCHAR* text, ULONG count);
// The entry of a run that an earlier band got and the band at bandTop has
// not yet had; null when there is none. The same run drawn twice at one
// place has two entries, and each band takes them in order.
OemCrossingRun* OemFindCrossingRun(const OemRunKey& key, LONG bandTop);
// A new entry for a run first handed in the band at bandTop, which may touch
// rows down to reachBottom (excluded); null when the table is full (later
// bands then cannot tell the run: OemCrossingRunsLost).
OemCrossingRun* OemAddCrossingRun(const OemRunKey& key, LONG bandTop, LONG reachBottom);
// Marks the entry of serial written, when it is still kept.
void OemMarkCrossingRunWritten(uint32_t serial);
// Whether an entry could not be kept on this page.
bool OemCrossingRunsLost();
// Empties the table and the texts owed of its runs (a new page or
// document).
void OemClearCrossingRuns();
