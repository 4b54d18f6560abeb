#pragma once
// Widening: the outline a pen strokes around a path.
#include "gdiplus_matrix_object.h"
#include "gdiplus_path_object.h"
#include "gdiplus_pen_object.h"

namespace winplat {
namespace gdiplus {

// The widened form of `source` (mapped by `matrix`, may be null, first) as
// closed convex pieces of positive area; see winplat/gdiplus_path.h.
Gdiplus::Status WidenPoints(const PathPoints& source, const Gdiplus::GpPen& pen, const Affine* matrix,
                            double flatness, PathPoints& out);

}  // namespace gdiplus
}  // namespace winplat
