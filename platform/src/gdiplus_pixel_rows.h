#pragma once
// A bitmap's rows as an encoder takes them: in place when the encoder reads
// the bitmap's own layout, else converted one row at a time to 8-bit R, G, B
// (and A) in that order. A plain record with no destructor, so that it may
// live across a codec's longjmp; CloseRowSource is its one cleanup.
#include "gdiplus_bitmap_object.h"

namespace winplat {
namespace gdiplus {

struct RowSource {
    const BitmapObject* bitmap;
    BYTE* buffer;  // one converted row; null while rows are read in place
    bool alpha;    // converted rows carry alpha
};

// In place (convert false), or converting into a buffer of the source's own
// (RGBA when alpha, else RGB: a bitmap without alpha gives A = 255). False
// when the buffer cannot be allocated.
bool OpenRowSource(RowSource& source, const BitmapObject& bitmap, bool convert, bool alpha);
// Row y of the picture (0 the top row), valid until the next call.
const BYTE* ReadRow(RowSource& source, INT y);
void CloseRowSource(RowSource& source);

}  // namespace gdiplus
}  // namespace winplat
