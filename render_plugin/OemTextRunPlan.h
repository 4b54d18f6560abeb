#pragma once
// What one band records of a Unicode run, decided before anything is
// written: where the run lies on the page, whether it crosses band edges
// (its entry in the crossing-run table, OemCrossingRuns.h), whether this
// band writes its text or draws its part as outlines, the clip its parts
// are drawn in and what the band shows of it. The text hook's writer
// (OemTextRecording.cpp) carries the plan out and reads nothing of these
// rules itself.
//
// Planning a run registers it in the crossing-run table (a run first seen
// reaching beyond its band gets an entry, one seen again is marked as had
// by this band); the writer marks the entry's text written when it writes
// it. Rectangles are band device units unless said otherwise.
#include <cstdint>

#include "render_plugin/OemCrossingRuns.h"
#include "winplat/ddi.h"

// A run as one band sees it, for the rule of which band writes the text of
// a run that crosses band edges.
struct OemRunInBand {
    RECTL ink = {};            // the glyphs' ink, or the background when no ink is known
    POINTL origin = {};        // the first glyph's origin
    RECTL shown = {};          // the band's rows and columns that the clip's bounds leave
    LONG bandHeight = 0;
    bool crossing = false;     // the run reaches beyond the band
    bool textWritten = false;  // an earlier band wrote its text
};

// What a band does with the text of a run.
enum class OemTextWriting {
    kWrite,     // writes it
    kOutlines,  // draws its part as outlines: another band writes the text
    kLeave,     // draws its part as outlines and leaves the text to the band
                // of the baseline, keeping it in case that band never gets
                // the run (OemOwedText.h)
};

// What this band does with the run's text. A run in its band alone is
// written. A crossing run's text is written once, by a band that shows
// some of its ink (a reader may leave out text that its clip hides whole):
// the band that holds its first glyph's origin, so that all the runs of a
// line are written by one band in their order; a band after it when that
// band showed none of the ink; a band before it when the ink ends there.
// The bands above the baseline's that show ink leave it to that band.
OemTextWriting OemBandTextWriting(const OemRunInBand& run);

struct OemTextRunPlan {
    // Nothing of the run in this band (GDI's bounds of a run hold a margin,
    // or an earlier band got it when the table could not keep it).
    bool recordsNothing = false;
    // The first glyph's origin is known; without it only the opaque
    // rectangle is recorded.
    bool hasGlyph = false;
    LONG bandTop = 0;                   // the band's first row on the page
    POINTL origin = {};
    RECTL pageBounds = {};              // the background, page device units
    OemCrossingRun* crossing = nullptr; // the run's entry when it crosses band edges
    bool writesText = false;            // else the band's part is drawn as outlines
    bool leavesText = false;            // and its text left to the band of the baseline
    LONG baselineRow = 0;               // the first glyph's origin's row on the page
    // The clip the run's parts are drawn in: the application's (null for
    // none, or when it is only the band's edge), or, when cutToBand, the
    // band's rows (page device units) in place of a trivial clip.
    CLIPOBJ* clip = nullptr;
    bool cutToBand = false;
    RECTL band = {};
    RECTL shown = {};                   // the band's part the clip shows
    int32_t x = 0;                      // the text's left, points
};

// The plan of the run pstro in the band at bandTop, bandWidth x
// bandHeight, with its clip, opaque rectangle and bars (prclExtra, ended
// by an empty rectangle; null for none).
OemTextRunPlan OemPlanTextRun(LONG bandTop, LONG bandWidth, LONG bandHeight, STROBJ* pstro, FONTOBJ* pfo,
                              CLIPOBJ* pco, const RECTL* prclOpaque, const RECTL* prclExtra = nullptr);

// The run's baseline on the page, points from the top: its first glyph's
// origin. The text is drawn from the whole-point top whose line has its
// baseline nearest this (PdfDocument::GetLineTopForBaseline).
double OemTextBaseline(const OemTextRunPlan& plan);
