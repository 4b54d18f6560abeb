// The GDI+ string format of an LTextFormat.
#include "imaging/ApplyTextFormat.h"

// Centre and far map to their GDI+ values; any other code aligns to the near edge.
Gdiplus::StringAlignment ToGdiplusStringAlignment(int32_t code)
{
    switch (code) {
    case LTextFormat::kCentre:
        return Gdiplus::StringAlignmentCenter;
    case LTextFormat::kFar:
        return Gdiplus::StringAlignmentFar;
    default:
        return Gdiplus::StringAlignmentNear;
    }
}

// Unknown trimming codes fall back to no trimming, so text is neither cut nor given an ellipsis.
Gdiplus::StringTrimming ToGdiplusStringTrimming(int32_t code)
{
    switch (code) {
    case LTextFormat::kTrimCharacter:
        return Gdiplus::StringTrimmingCharacter;
    case LTextFormat::kTrimWord:
        return Gdiplus::StringTrimmingWord;
    case LTextFormat::kTrimEllipsisCharacter:
        return Gdiplus::StringTrimmingEllipsisCharacter;
    default:
        return Gdiplus::StringTrimmingNone;
    }
}

void ApplyTextFormat(Gdiplus::StringFormat& stringFormat, const LTextFormat& format)
{
    stringFormat.SetAlignment(ToGdiplusStringAlignment(format.GetAlignment()));
    // Line alignment uses the same table, so vertical placement follows the same codes as
    // horizontal.
    stringFormat.SetLineAlignment(ToGdiplusStringAlignment(format.GetLineAlignment()));
    stringFormat.SetTrimming(ToGdiplusStringTrimming(format.GetTrimming()));
    INT flags = 0;
    // Any nonzero wrap value leaves wrapping on, not only 1.
    if (format.GetWrap() == 0)
        flags |= Gdiplus::StringFormatFlagsNoWrap;
    // Clipping stays on unless the format asks for no clip.
    if (!format.GetClip())
        flags |= Gdiplus::StringFormatFlagsNoClip;
    stringFormat.SetFormatFlags(flags);
}
