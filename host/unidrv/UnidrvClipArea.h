#pragma once
// What of a band a drawing may change: the band, cut to the drawing's reach
// and to the clip's rectangles, and the clip's path when the clip is one.
// DC_TRIVIAL leaves the band; DC_RECT its bounds; DC_COMPLEX its
// rectangles as CLIPOBJ_cEnumStart/CLIPOBJ_bEnum hand them out, or for a
// path clip (iMode other than TC_RECTANGLES) its bounds and its path, read
// through CLIPOBJ_ppoGetPath and freed again. The inside of a clip path is
// taken by the winding rule: a clip path is the outline of a region, for
// which the two rules agree.
#include <vector>

#include "host/unidrv/UnidrvPathReader.h"

class UnidrvClipArea
{
public:
    // Reads the clip (null: none) for a drawing on a band of the given size
    // that stays inside reach. False when nothing of the band is left to
    // change, or the clip's path could not be had (failed is then set).
    // readPath false takes a path clip as its bounds.
    bool Read(CLIPOBJ* pco, LONG width, LONG height, const RECTL& reach, bool readPath, bool* failed);

    // The rectangles, which do not overlap, and their bounds.
    const std::vector<RECTL>& GetRects() const { return rects_; }
    const RECTL& GetBox() const { return box_; }
    // Whether the drawing is further clipped to GetPath's inside.
    bool HasPath() const { return hasPath_; }
    const UnidrvPathReader& GetPath() const { return path_; }

private:
    void Keep(const RECTL& rect, const RECTL& area);

    std::vector<RECTL> rects_;
    RECTL box_{};
    bool hasPath_ = false;
    UnidrvPathReader path_;
};
