#pragma once
// Stroking flattened figures into the closed convex pieces that make up a
// widened path: one quadrilateral per segment, one piece per join and cap,
// each oriented the same way, so that their union under the winding rule
// is the area the pen covers.
#include "gdiplus_path_object.h"

namespace winplat {
namespace gdiplus {

struct Vec {
    double x, y;
};

enum class CapShape { Flat, Square, Round, Triangle };

struct StrokeStyle {
    double halfWidth = 0.5;
    CapShape startCap = CapShape::Flat;
    CapShape endCap = CapShape::Flat;
    CapShape dashCap = CapShape::Flat;
    Gdiplus::LineJoin join = Gdiplus::LineJoinMiter;
    double miterLimit = 10;   // miter length over the width
    double flatness = 0.25;   // how far round parts may fall inside the circle
    const Gdiplus::REAL* dashes = nullptr;  // lengths in world units (already times the width)
    size_t dashCount = 0;
    double dashOffset = 0;  // in world units
};

// Collects pieces as closed figures of a path.
class PieceSink
{
public:
    explicit PieceSink(PathPoints& out) : out_(out) {}
    // Adds the polygon, turned to positive area first.
    bool Add(const Vec* points, size_t count);

private:
    PathPoints& out_;
};

// Strokes one polyline (consecutive repeats allowed). A closed polyline gets
// joins all round and no caps; an open one gets the given caps.
Gdiplus::Status StrokePolyline(const Vec* points, size_t count, bool closed, CapShape startCap, CapShape endCap,
                               const StrokeStyle& style, PieceSink& sink);

// As StrokePolyline, cut into the dashes of the style first (restarting the
// pattern at the polyline's start); a style without dashes strokes solid.
Gdiplus::Status StrokeDashed(const Vec* points, size_t count, bool closed, const StrokeStyle& style,
                             PieceSink& sink);

}  // namespace gdiplus
}  // namespace winplat
