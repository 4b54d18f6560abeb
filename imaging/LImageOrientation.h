#pragma once
// LImageOrientation: the order in which a pixel iterator visits a c x d area.
// The visit forms output rows; out(x, y) is the x-th pixel of output row y,
// in picture coordinates (y = 0 the top row):
//
//   Normal          c x d  (x, y)
//   Rotate90Ccw     d x c  (c-1-y, x)
//   Rotate180       c x d  (c-1-x, d-1-y)
//   Rotate90Cw      d x c  (y, d-1-x)
//   Transpose       d x c  (y, x)
//   FlipVertical    c x d  (x, d-1-y)
//   Transverse      d x c  (c-1-y, d-1-x)
//   FlipHorizontal  c x d  (c-1-x, y)
#include <cstdint>

enum class LImageOrientation : int32_t {
    Normal = 0,
    Rotate90Ccw = 1,
    Rotate180 = 2,
    Rotate90Cw = 3,
    Transpose = 4,
    FlipVertical = 5,
    Transverse = 6,
    FlipHorizontal = 7,
};

// The orientation that, applied to the memory rows of a bottom-up image,
// visits the picture as `orientation` visits a top-down one: Normal and
// FlipVertical, Rotate90Ccw and Transverse, Rotate180 and FlipHorizontal,
// Rotate90Cw and Transpose trade places; any other value becomes Normal.
inline LImageOrientation LOrientationForBottomUp(LImageOrientation orientation)
{
    switch (orientation) {
    case LImageOrientation::Normal: return LImageOrientation::FlipVertical;
    case LImageOrientation::FlipVertical: return LImageOrientation::Normal;
    case LImageOrientation::Rotate90Ccw: return LImageOrientation::Transverse;
    case LImageOrientation::Transverse: return LImageOrientation::Rotate90Ccw;
    case LImageOrientation::Rotate180: return LImageOrientation::FlipHorizontal;
    case LImageOrientation::FlipHorizontal: return LImageOrientation::Rotate180;
    case LImageOrientation::Rotate90Cw: return LImageOrientation::Transpose;
    case LImageOrientation::Transpose: return LImageOrientation::Rotate90Cw;
    default: return LImageOrientation::Normal;
    }
}
