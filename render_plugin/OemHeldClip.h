#pragma once
// A clip taken from the engine while its drawing call lasts, to be written
// when the drawing is: at once by the path and text hooks, or later for the
// held-back run of merge mode, whose CLIPOBJ is gone by the time it is
// drawn. It holds the clip's path in page points and, for a path clip whose
// bounds GDI cut to the band, those bounds as a second clip: each band's copy
// of a drawing paints that band's part only.
#include "foundation/LOwner.h"
#include "imaging/LGraphicsPath.h"
#include "pdf/PdfDocument.h"
#include "winplat/ddi.h"

class OemHeldClip
{
public:
    OemHeldClip() = default;
    OemHeldClip(const OemHeldClip&) = delete;
    OemHeldClip& operator=(const OemHeldClip&) = delete;

    // Takes pco's clip (band device units, bandTop added), or none for a
    // missing or trivial one. A path clip is cut to its bounds unless
    // wholePath. False, holding none, when the engine cannot give the path
    // or memory runs out: the drawing must then not be recorded unclipped.
    bool TakeFrom(CLIPOBJ* pco, LONG bandTop, bool wholePath = false);
    // Takes a rectangle of page device units as the clip (a band's rows).
    bool TakeRect(const RECTL& rect);
    // Holds no clip.
    void Clear();
    bool IsClipped() const { return clip_.IsSet(); }

    // Writes "q" and the clip paths when a clip is held and answers true:
    // the drawing then ends with "Q" (OemClipScope.h closes it). Nothing
    // when none is held.
    bool Begin(PdfDocument& document) const;

private:
    LOwner<LGraphicsPath> clip_;
    LOwner<LGraphicsPath> cut_;
};
