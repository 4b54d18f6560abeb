#pragma once
// The per-format pixel writers of LPixelWriteIterator. A write followed by a
// read gives back each channel of the 24- and 32-bit formats as written
// (Bgr24 drops alpha); the 16-bit formats keep each channel's top bits, and
// Channel8 only the blue byte.
//
// Bgra32 blue, green, red, alpha; Rgba32 red, green, blue, alpha; Bgr24
// blue, green, red; Rgb565 ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3);
// Argb1555 and Rgb555 alike (a >= 128 ? 0x8000 : 0) | ((r & 0xF8) << 7) |
// ((g & 0xF8) << 2) | (b >> 3); Channel8 the blue byte; None (Packed4 and
// any other value) nothing.
#include "imaging/LPixelWriteIterator.h"

void LWritePixelBgra32(const LPixelWriteIterator& iterator, const LPixelColour& colour);
void LWritePixelRgba32(const LPixelWriteIterator& iterator, const LPixelColour& colour);
void LWritePixelBgr24(const LPixelWriteIterator& iterator, const LPixelColour& colour);
void LWritePixelRgb565(const LPixelWriteIterator& iterator, const LPixelColour& colour);
void LWritePixelArgb1555(const LPixelWriteIterator& iterator, const LPixelColour& colour);
void LWritePixelRgb555(const LPixelWriteIterator& iterator, const LPixelColour& colour);
void LWritePixelChannel8(const LPixelWriteIterator& iterator, const LPixelColour& colour);
void LWritePixelNone(const LPixelWriteIterator& iterator, const LPixelColour& colour);

LPixelWriteIterator::Writer LPixelWriterFor(LPixelFormat format);
