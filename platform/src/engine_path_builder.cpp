// PathBuilder: collects a path's figures for the host and the tests.
#include "engine_objects.h"
#include "winplat/engine_build.h"

namespace winplat {
namespace engine {

void PathBuilder::MoveTo(POINTFIX point, bool resetStyle)
{
    figures_.push_back(PathFigure{point, {}, false, resetStyle});
}

void PathBuilder::LineTo(POINTFIX point) { Append(false, &point, 1); }

void PathBuilder::BezierTo(POINTFIX control1, POINTFIX control2, POINTFIX end)
{
    const POINTFIX points[3] = {control1, control2, end};
    Append(true, points, 3);
}

void PathBuilder::CloseFigure()
{
    if (figures_.empty()) {
        failed_ = true;
        return;
    }
    figures_.back().closed = true;
}

void PathBuilder::Append(bool bezier, const POINTFIX* points, size_t count)
{
    // A closed figure takes no more segments; GDI starts a new one at the
    // point the figure closed on, its start.
    if (figures_.empty()) {
        failed_ = true;
        return;
    }
    if (figures_.back().closed)
        MoveTo(figures_.back().start, false);
    std::vector<PathRun>& runs = figures_.back().runs;
    if (runs.empty() || runs.back().bezier != bezier)
        runs.push_back(PathRun{bezier, {}});
    runs.back().points.insert(runs.back().points.end(), points, points + count);
}

PATHOBJ* PathBuilder::Create(FLONG fl) const
{
    if (failed_)
        return nullptr;
    EnginePath* path = NewPath(figures_, fl, Owner::Caller);
    return path ? &path->pub : nullptr;
}

}  // namespace engine
}  // namespace winplat
