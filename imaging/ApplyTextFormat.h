#pragma once
// The GDI+ string format of an LTextFormat: alignment, line alignment,
// trimming, and the flags NoWrap (lines do not wrap) and NoClip.
#include <cstdint>

#include "imaging/LTextFormat.h"
#include "winplat/gdiplus.h"

// 1 Center, 2 Far, anything else Near.
Gdiplus::StringAlignment ToGdiplusStringAlignment(int32_t code);
// 1 Character, 2 Word, 3 EllipsisCharacter, anything else None.
Gdiplus::StringTrimming ToGdiplusStringTrimming(int32_t code);

// The format flags become NoWrap (0x1000) when wrap is 0, plus NoClip
// (0x4000) when clip is false; other flags are cleared.
void ApplyTextFormat(Gdiplus::StringFormat& stringFormat, const LTextFormat& format);
