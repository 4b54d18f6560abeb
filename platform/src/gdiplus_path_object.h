#pragma once
// The platform's path object: points, one type byte per point, the fill
// mode, and whether the next addition starts a new figure. The figure rules
// are those of winplat/gdiplus_path.h.
#include "gdiplus_object.h"
#include "gdiplus_vector.h"
#include "winplat/gdiplus_flat.h"

namespace winplat {
namespace gdiplus {

constexpr BYTE kTypeMask = Gdiplus::PathPointTypePathTypeMask;
constexpr BYTE kClose = Gdiplus::PathPointTypeCloseSubpath;

inline bool SamePoint(const Gdiplus::PointF& a, const Gdiplus::PointF& b) { return a.X == b.X && a.Y == b.Y; }
inline bool IsValidFillMode(Gdiplus::FillMode mode)
{
    return mode == Gdiplus::FillModeAlternate || mode == Gdiplus::FillModeWinding;
}

// Points and types, kept the same length.
struct PathPoints {
    GpVector<Gdiplus::PointF> points;
    GpVector<BYTE> types;

    size_t Size() const { return points.Size(); }
    bool Reserve(size_t more) { return points.Reserve(Size() + more) && types.Reserve(Size() + more); }
    // After Reserve, cannot fail.
    void Add(const Gdiplus::PointF& point, BYTE type)
    {
        points.Push(point);
        types.Push(type);
    }
    bool CopyFrom(const PathPoints& other) { return points.CopyFrom(other.points) && types.CopyFrom(other.types); }
    void Swap(PathPoints& other)
    {
        points.Swap(other.points);
        types.Swap(other.types);
    }
    void Clear()
    {
        points.Clear();
        types.Clear();
    }
    // The index one past the last point of the figure that starts at first.
    size_t FigureEnd(size_t first) const
    {
        size_t end = first + 1;
        while (end < Size() && (types[end] & kTypeMask) != Gdiplus::PathPointTypeStart)
            ++end;
        return end;
    }
};

// True when the types describe figures: a Start first, Bezier points in
// threes after a point of the figure, a close mark only on a figure's last
// point.
bool AreValidTypes(const BYTE* types, size_t count);

}  // namespace gdiplus
}  // namespace winplat

class Gdiplus::GpPath
{
public:
    bool FigureOpen() const
    {
        return data.Size() > 0 && !newFigure && (data.types.Back() & winplat::gdiplus::kClose) == 0;
    }

    winplat::gdiplus::LiveObject<winplat::gdiplus::Kind::Path> live;
    winplat::gdiplus::PathPoints data;
    FillMode fillMode = FillModeAlternate;
    bool newFigure = true;  // the next addition starts a figure
};
