#pragma once
// Flattening: a path's Beziers replaced by lines within a flatness.
#include "gdiplus_matrix_object.h"
#include "gdiplus_path_object.h"

namespace winplat {
namespace gdiplus {

// The segments one Bezier (p0 .. p3) needs so that no point of the curve is
// farther than flatness from the lines: n uniform steps with
// 0.75 M / n^2 <= flatness, M the larger second difference of the control
// points (this bounds the distance for any cubic). At most 65536.
int BezierSegments(const Gdiplus::PointF p[4], double flatness);

// The points of `source`, mapped by `matrix` (may be null), with every
// Bezier replaced by lines; the end points of each Bezier stay exact and
// keep their marks. OutOfMemory leaves `out` partly filled.
Gdiplus::Status FlattenPoints(const PathPoints& source, const Affine* matrix, double flatness, PathPoints& out);

// Ok for a finite flatness above 0, else InvalidParameter.
Gdiplus::Status CheckFlatness(Gdiplus::REAL flatness);

}  // namespace gdiplus
}  // namespace winplat
