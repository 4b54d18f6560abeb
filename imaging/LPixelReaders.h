#pragma once
// The per-format pixel readers of LPixelIterator and the widening of 5- and
// 6-bit channels to 8 bits.
//
// Each channel is widened from its own bits only, to the nearest 8-bit
// value: v of 5 bits gives (v x 255 + 15) / 31, which is the bit
// replication (v << 3) | (v >> 2) with 24, 57, 198 and 231 moved one step
// towards the exact value; v of 6 bits gives (v x 255 + 31) / 63, the bit
// replication (v << 2) | (v >> 4) moved up by one in 44..60 and down by one
// in 195..211.
#include <cstdint>

#include "imaging/LPixelIterator.h"

uint8_t LWiden5(uint32_t value);
uint8_t LWiden6(uint32_t value);

// The pixel under the iterator's cursor, by format:
// Bgra32 the four bytes; Rgba32 the same with the first and third exchanged;
// Bgr24 its three bytes with alpha 255; Argb1555 the widened channels with
// alpha 255 when bit 15 is set, else 0; Rgb555 the same with alpha 255;
// Rgb565 the widened channels with alpha 255; Channel8 the byte as blue, with
// green, red and alpha 0; None (for Packed4 and any other value) opaque
// magenta without reading memory.
LPixelColour LReadPixelBgra32(const LPixelIterator& iterator);
LPixelColour LReadPixelRgba32(const LPixelIterator& iterator);
LPixelColour LReadPixelBgr24(const LPixelIterator& iterator);
LPixelColour LReadPixelArgb1555(const LPixelIterator& iterator);
LPixelColour LReadPixelRgb555(const LPixelIterator& iterator);
LPixelColour LReadPixelRgb565(const LPixelIterator& iterator);
LPixelColour LReadPixelChannel8(const LPixelIterator& iterator);
LPixelColour LReadPixelNone(const LPixelIterator& iterator);

LPixelIterator::Reader LPixelReaderFor(LPixelFormat format);
