// Clip objects: the builders' regions and paths, rectangle enumeration in
// the asked order, and the clip as a path.
#include <algorithm>
#include <cstring>
#include <new>

#include "engine_objects.h"
#include "winplat/engine.h"

namespace winplat {
namespace engine {
namespace {

EngineClip* NewClip(BYTE complexity, BYTE fill_complexity, BYTE mode, const RECTL& bounds)
{
    EngineClip* clip = new (std::nothrow) EngineClip;
    if (!clip)
        return nullptr;
    // Every clip gets a fresh unique number. The clip is not yet registered; Register does that.
    clip->pub.iUniq = NextUniqueNumber();
    // Empty bounds are normalised to all zeros, so an empty clip always looks the same to drivers.
    clip->pub.rclBounds = IsEmptyRect(bounds) ? RECTL{0, 0, 0, 0} : bounds;
    clip->pub.iDComplexity = complexity;
    clip->pub.iFComplexity = fill_complexity;
    clip->pub.iMode = mode;
    clip->pub.fjOptions = 0;
    return clip;
}

// The rectangles the clip enumerates, in its own order: a region's own,
// else the bounds (a trivial clip, one rectangle, or a path's bounds).
std::vector<RECTL> OwnRectangles(const EngineClip& clip)
{
    // Only a complex rectangle clip has its own list; a path clip enumerates just its bounds.
    if (clip.pub.iDComplexity == DC_COMPLEX && clip.pub.iMode == TC_RECTANGLES)
        return clip.rects;
    if (IsEmptyRect(clip.pub.rclBounds))
        return {};
    return {clip.pub.rclBounds};
}

CLIPOBJ* Register(EngineClip* clip)
{
    if (!clip)
        return nullptr;
    // Filling the order here lets CLIPOBJ_bEnum walk the clip's own rectangles even when no
    // CLIPOBJ_cEnumStart came first.
    clip->order = OwnRectangles(*clip);
    EnterObject(&clip->pub, Kind::Clip, Owner::Caller, clip);
    return &clip->pub;
}

PathFigure RectangleFigure(const RECTL& r)
{
    // Each rectangle becomes a closed figure, in 28.4 fixed point, that starts at the top-left
    // corner and runs clockwise through the top-right, bottom-right and bottom-left corners.
    PathFigure figure{POINTFIX{LTOFX(r.left), LTOFX(r.top)}, {}, true, true};
    figure.runs.push_back(PathRun{false,
                                  {POINTFIX{LTOFX(r.right), LTOFX(r.top)}, POINTFIX{LTOFX(r.right), LTOFX(r.bottom)},
                                   POINTFIX{LTOFX(r.left), LTOFX(r.bottom)}}});
    return figure;
}

}  // namespace

CLIPOBJ* CreateTrivialClip(const RECTL& bounds)
{
    return Register(NewClip(DC_TRIVIAL, FC_RECT, TC_RECTANGLES, bounds));
}

CLIPOBJ* CreateRectClip(const RECTL& rect) { return Register(NewClip(DC_RECT, FC_RECT, TC_RECTANGLES, rect)); }

CLIPOBJ* CreateRegionClip(const RECTL* rects, ULONG count)
{
    std::vector<RECTL> kept;
    // A null array counts as no rectangles, and empty rectangles are dropped.
    for (ULONG i = 0; rects && i < count; ++i) {
        if (!IsEmptyRect(rects[i]))
            kept.push_back(rects[i]);
    }
    // With at most one rectangle left, the result is a plain rectangle clip, which may be empty.
    if (kept.size() <= 1)
        return CreateRectClip(kept.empty() ? RECTL{0, 0, 0, 0} : kept.front());
    // The bounds are the union of what was kept. For example, {0,0,10,10} and {20,5,30,15} give
    // {0,0,30,15}, with FC_RECT4 because there are no more than four rectangles.
    RECTL bounds = kept.front();
    for (const RECTL& r : kept) {
        bounds.left = std::min(bounds.left, r.left);
        bounds.top = std::min(bounds.top, r.top);
        bounds.right = std::max(bounds.right, r.right);
        bounds.bottom = std::max(bounds.bottom, r.bottom);
    }
    EngineClip* clip = NewClip(DC_COMPLEX, kept.size() <= 4 ? FC_RECT4 : FC_COMPLEX, TC_RECTANGLES, bounds);
    if (clip)
        clip->rects = std::move(kept);
    return Register(clip);
}

CLIPOBJ* CreatePathClip(const PathBuilder& path, const RECTL* cut)
{
    if (path.Failed())
        return nullptr;
    // The fixed-point bounds are rounded outward to whole pixels. For example, a left edge of 0x18
    // (1.5) floors to 1 and a right edge of 0x58 (5.5) ceils to 6.
    RECTFX fx = FigureBounds(path.Figures());
    RECTL bounds{FXTOLFLOOR(fx.xLeft), FXTOLFLOOR(fx.yTop), FXTOLCEILING(fx.xRight), FXTOLCEILING(fx.yBottom)};
    if (cut) {
        // The cut only narrows the bounds. If the result is empty, NewClip zeros it.
        bounds.left = bounds.left > cut->left ? bounds.left : cut->left;
        bounds.top = bounds.top > cut->top ? bounds.top : cut->top;
        bounds.right = bounds.right < cut->right ? bounds.right : cut->right;
        bounds.bottom = bounds.bottom < cut->bottom ? bounds.bottom : cut->bottom;
    }
    EngineClip* clip = NewClip(DC_COMPLEX, FC_COMPLEX, TC_PATHOBJ, bounds);
    // The figures are copied, so the builder may be reused or destroyed afterwards.
    if (clip)
        clip->figures = path.Figures();
    return Register(clip);
}

BOOL DeleteClipObj(CLIPOBJ* pco)
{
    return DeleteCallerObject<EngineClip>(pco);
}

}  // namespace engine
}  // namespace winplat

using winplat::engine::EngineClip;

ULONG CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL, ULONG iType, ULONG iDirection, ULONG cLimit)
{
    EngineClip* clip = winplat::engine::Find<EngineClip>(pco);
    if (!clip)
        return 0;
    // Each start rewinds the enumeration. Any type other than CT_RECTANGLES then leaves nothing to
    // enumerate and returns 0.
    clip->cursor = 0;
    clip->order.clear();
    if (iType != CT_RECTANGLES)
        return 0;
    clip->order = winplat::engine::OwnRectangles(*clip);
    // CD_ANY keeps the region's own order; the others sort by rows, then
    // by the horizontal direction.
    bool leftwards = iDirection == CD_LEFTDOWN || iDirection == CD_LEFTUP;
    bool upwards = iDirection == CD_RIGHTUP || iDirection == CD_LEFTUP;
    // CD_ANY and any value above CD_LEFTUP keep the clip's own order. The sort is stable, so
    // rectangles on the same row at the same left edge stay in region order.
    if (iDirection != CD_ANY && iDirection <= CD_LEFTUP) {
        std::stable_sort(clip->order.begin(), clip->order.end(), [&](const RECTL& a, const RECTL& b) {
            if (a.top != b.top)
                return upwards ? a.top > b.top : a.top < b.top;
            return leftwards ? a.left > b.left : a.left < b.left;
        });
    }
    ULONG count = static_cast<ULONG>(clip->order.size());
    // A count above a non-zero cLimit is reported as 0xFFFFFFFF; the rectangles can still be
    // enumerated.
    return cLimit != 0 && count > cLimit ? 0xFFFFFFFFu : count;
}

BOOL CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul)
{
    EngineClip* clip = winplat::engine::Find<EngineClip>(pco);
    if (!clip || !pul || cj < sizeof(ULONG))
        return FALSE;
    // The buffer holds a count followed by as many rectangles as fit. For example, cj = 4 + 3 * 16
    // gives room for 3. BatchLimit, when it is non-zero, caps each call further.
    size_t room = (cj - offsetof(ENUMRECTS, arcl)) / sizeof(RECTL);
    ULONG limit = winplat::engine::BatchLimit();
    if (limit != 0)
        room = std::min<size_t>(room, limit);
    size_t take = std::min(room, clip->order.size() - clip->cursor);
    // Written byte-wise: the caller's buffer holds more rectangles than
    // ENUMRECTS declares.
    BYTE* out = reinterpret_cast<BYTE*>(pul);
    ULONG written = static_cast<ULONG>(take);
    std::memcpy(out, &written, sizeof written);
    if (take != 0)
        std::memcpy(out + offsetof(ENUMRECTS, arcl), clip->order.data() + clip->cursor, take * sizeof(RECTL));
    clip->cursor += take;
    // Without room for one rectangle nothing can follow: FALSE ends the loop.
    return room != 0 && clip->cursor < clip->order.size() ? TRUE : FALSE;
}

PATHOBJ* CLIPOBJ_ppoGetPath(CLIPOBJ* pco)
{
    using namespace winplat::engine;
    EngineClip* clip = Find<EngineClip>(pco);
    // No path is made when CreationFails reports true.
    if (!clip || CreationFails())
        return nullptr;
    // A path clip hands out its own figures. Any other clip is turned into one rectangle figure
    // per rectangle it would enumerate.
    std::vector<PathFigure> figures = clip->figures;
    if (clip->pub.iMode != TC_PATHOBJ) {
        for (const RECTL& r : OwnRectangles(*clip))
            figures.push_back(RectangleFigure(r));
    }
    // The path is marked as owned by the driver that asked for it.
    EnginePath* path = NewPath(figures, 0, Owner::Driver);
    return path ? &path->pub : nullptr;
}
