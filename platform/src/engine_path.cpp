// Path objects: creation, enumeration in batches, bounds and deletion.
#include <algorithm>
#include <limits>
#include <new>

#include "engine_objects.h"
#include "winplat/engine.h"

namespace winplat {
namespace engine {
namespace {

// FIX keeps four fraction bits, so a point lies on a whole device unit only when the low four bits
// of both coordinates are zero.
bool IsWholeUnit(const POINTFIX& p) { return (p.x & 0x0F) == 0 && (p.y & 0x0F) == 0; }

template <typename Visit>
void ForEachPoint(const std::vector<PathFigure>& figures, Visit visit)
{
    for (const PathFigure& figure : figures) {
        visit(figure.start);
        for (const PathRun& run : figure.runs) {
            for (const POINTFIX& point : run.points)
                visit(point);
        }
    }
}

// Each Bézier run counts one curve per three points and each line run one per point; figure starts
// are not counted, and the sum saturates at the ULONG maximum.
ULONG CountCurves(const std::vector<PathFigure>& figures)
{
    size_t curves = 0;
    for (const PathFigure& figure : figures) {
        for (const PathRun& run : figure.runs)
            curves += run.bezier ? run.points.size() / 3 : run.points.size();
    }
    return curves > std::numeric_limits<ULONG>::max() ? std::numeric_limits<ULONG>::max()
                                                      : static_cast<ULONG>(curves);
}

// How many points of a run the next batch takes. A batch always makes
// progress: the subpath's start comes with at least one segment, and curves
// are never split.
size_t BatchRoom(bool bezier, bool with_start, ULONG limit)
{
    // With no limit a batch takes the rest of the run; otherwise the figure's start, when it goes
    // in the same batch, uses one place. For example, limit 5 on a Bézier run with the start
    // leaves 4, rounded down to 3 points; limit 2 leaves 1, still raised to one whole curve of 3,
    // so that batch holds 4 points.
    if (limit == 0)
        return std::numeric_limits<size_t>::max();
    size_t room = with_start ? limit - 1 : limit;
    if (bezier)
        return 3 * std::max<size_t>(room / 3, 1);
    return std::max<size_t>(room, 1);
}

}  // namespace

RECTFX FigureBounds(const std::vector<PathFigure>& figures)
{
    RECTFX bounds{0, 0, 0, 0};
    bool first = true;
    ForEachPoint(figures, [&](const POINTFIX& p) {
        if (first) {
            bounds = RECTFX{p.x, p.y, p.x, p.y};
            first = false;
            return;
        }
        bounds.xLeft = std::min(bounds.xLeft, p.x);
        bounds.yTop = std::min(bounds.yTop, p.y);
        bounds.xRight = std::max(bounds.xRight, p.x);
        bounds.yBottom = std::max(bounds.yBottom, p.y);
    });
    return bounds;
}

EnginePath* NewPath(const std::vector<PathFigure>& figures, FLONG fl, Owner owner)
{
    bool has_curves = false;
    bool all_whole = true;
    for (const PathFigure& figure : figures) {
        for (const PathRun& run : figure.runs)
            has_curves = has_curves || (run.bezier && !run.points.empty());
    }
    ForEachPoint(figures, [&](const POINTFIX& p) { all_whole = all_whole && IsWholeUnit(p); });
    // PO_ALL_INTEGERS is refused when any point, figure starts included, has a fraction.
    if ((fl & PO_ALL_INTEGERS) && !all_whole)
        return nullptr;

    EnginePath* path = new (std::nothrow) EnginePath;
    if (!path)
        return nullptr;
    path->figures = figures;
    // Of the caller's flags only these three pass through; PO_BEZIERS is derived, set only when
    // some Bézier run has points.
    path->pub.fl = (fl & (PO_ELLIPSE | PO_ALL_INTEGERS | PO_WIDENED)) | (has_curves ? PO_BEZIERS : 0);
    path->pub.cCurves = CountCurves(figures);
    EnterObject(&path->pub, Kind::Path, owner, path);
    return path;
}

void FreePath(EnginePath* path)
{
    if (!path)
        return;
    // Removed under any owner, so both deletion services can end here; a path no longer registered
    // is only deleted.
    RemoveAnyOwner<EnginePath>(&path->pub);
    delete path;
}

// Only a path entered with Owner::Caller is freed; a driver's path answers FALSE.
BOOL DeletePathObj(PATHOBJ* ppo) { return DeleteCallerObject<EnginePath>(ppo, FreePath); }

}  // namespace engine
}  // namespace winplat

using winplat::engine::EnginePath;
using winplat::engine::PathFigure;
using winplat::engine::PathRun;

VOID PATHOBJ_vEnumStart(PATHOBJ* ppo)
{
    if (EnginePath* path = winplat::engine::Find<EnginePath>(ppo))
        path->cursor = winplat::engine::PathCursor{};
}

BOOL PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd)
{
    if (!ppd)
        return FALSE;
    *ppd = PATHDATA{0, 0, nullptr};
    EnginePath* path = winplat::engine::Find<EnginePath>(ppo);
    if (!path)
        return FALSE;
    winplat::engine::PathCursor& at = path->cursor;
    if (at.figure >= path->figures.size())
        return FALSE;

    const PathFigure& figure = path->figures[at.figure];
    std::vector<POINTFIX>& batch = path->batch;
    batch.clear();
    FLONG flags = 0;
    // The first batch of a figure carries its start point and the begin flags, with PD_RESETSTYLE
    // when the figure asks for it.
    if (!at.begun) {
        flags |= PD_BEGINSUBPATH | (figure.resetStyle ? PD_RESETSTYLE : 0);
        batch.push_back(figure.start);
        at.begun = true;
    }
    if (at.run < figure.runs.size()) {
        const PathRun& run = figure.runs[at.run];
        size_t room = winplat::engine::BatchRoom(run.bezier, (flags & PD_BEGINSUBPATH) != 0,
                                                 winplat::engine::BatchLimit());
        // A batch never crosses from one run into the next, so line and Bézier points never share
        // one PATHDATA.
        size_t take = std::min(room, run.points.size() - at.offset);
        batch.insert(batch.end(), run.points.begin() + at.offset, run.points.begin() + at.offset + take);
        at.offset += take;
        if (run.bezier)
            flags |= PD_BEZIERS;
        if (at.offset == run.points.size()) {
            ++at.run;
            at.offset = 0;
        }
    }
    // Also reached at once by a figure without runs, whose single batch is its start with both the
    // begin and end flags.
    if (at.run >= figure.runs.size()) {
        flags |= PD_ENDSUBPATH | (figure.closed ? PD_CLOSEFIGURE : 0);
        at = winplat::engine::PathCursor{at.figure + 1, 0, 0, false};
    }
    // The batch is rebuilt on each call, so this conversion leaves the stored figures in FIX.
    if (path->pub.fl & PO_ALL_INTEGERS) {
        // Such a path hands out whole device units instead of FIX.
        for (POINTFIX& point : batch)
            point = POINTFIX{FXTOL(point.x), FXTOL(point.y)};
    }
    ppd->flags = flags;
    ppd->count = static_cast<ULONG>(batch.size());
    ppd->pptfx = batch.data();
    // TRUE means more data follows; the last figure's final batch returns FALSE with its points,
    // and later calls return FALSE with a count of 0.
    return at.figure < path->figures.size() ? TRUE : FALSE;
}

VOID PATHOBJ_vGetBounds(PATHOBJ* ppo, PRECTFX prectfx)
{
    if (!prectfx)
        return;
    EnginePath* path = winplat::engine::Find<EnginePath>(ppo);
    *prectfx = path ? winplat::engine::FigureBounds(path->figures) : RECTFX{0, 0, 0, 0};
}

VOID EngDeletePath(PATHOBJ* ppo)
{
    using winplat::engine::Owner;
    if (EnginePath* path = winplat::engine::Remove<EnginePath>(ppo, Owner::Driver))
        winplat::engine::FreePath(path);
}
