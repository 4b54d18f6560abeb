/*
 * Turns a CLIPOBJ into the rectangles of a band a drawing may change, each cut to the band and the
 * drawing's reach, with their bounding box and, for a complex path clip, its path. Read resets all
 * state first, so each call stands alone.
 */
#include "host/unidrv/UnidrvClipArea.h"

#include <algorithm>

#include "winplat/engine.h"

namespace {

RECTL Intersect(const RECTL& a, const RECTL& b)
{
    return RECTL{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

void UnidrvClipArea::Keep(const RECTL& rect, const RECTL& area)
{
    RECTL part = Intersect(rect, area);
    if (IsEmpty(part))
        return;
    // The box is taken from the first kept part rather than grown from its zero start, which would
    // stretch it to the origin.
    if (rects_.empty()) {
        box_ = part;
    } else {
        box_ = RECTL{std::min(box_.left, part.left), std::min(box_.top, part.top), std::max(box_.right, part.right),
                     std::max(box_.bottom, part.bottom)};
    }
    rects_.push_back(part);
}

bool UnidrvClipArea::Read(CLIPOBJ* pco, LONG width, LONG height, const RECTL& reach, bool readPath, bool* failed)
{
    *failed = false;
    rects_.clear();
    box_ = RECTL{0, 0, 0, 0};
    hasPath_ = false;
    const RECTL area = Intersect(RECTL{0, 0, width, height}, reach);
    if (IsEmpty(area))
        return false;
    if (!pco || pco->iDComplexity == DC_TRIVIAL) {
        Keep(area, area);
    } else if (pco->iDComplexity == DC_COMPLEX && pco->iMode == TC_RECTANGLES) {
        // Laid out as CLIPOBJ_bEnum fills it: a count, then up to 32 rectangles; the loop's i < 32
        // holds even if the count is larger.
        struct {
            ULONG count;
            RECTL rects[32];
        } batch;
        CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, CD_ANY, 0);
        BOOL more;
        do {
            batch.count = 0;
            more = CLIPOBJ_bEnum(pco, sizeof(batch), reinterpret_cast<ULONG*>(&batch));
            for (ULONG i = 0; i < batch.count && i < 32; ++i)
                Keep(batch.rects[i], area);
        } while (more);
    } else {
        // DC_RECT, a path clip, and any complexity GDI does not use: the bounds.
        Keep(pco->rclBounds, area);
        // The path is only read when the bounds left something of the area to draw in.
        if (readPath && pco->iDComplexity == DC_COMPLEX && !rects_.empty()) {
            PATHOBJ* path = CLIPOBJ_ppoGetPath(pco);
            if (!path) {
                *failed = true;
                rects_.clear();
                return false;
            }
            path_.Read(path);
            EngDeletePath(path);
            hasPath_ = true;
        }
    }
    return !rects_.empty();
}
