#pragma once
// The GDI+ enumerations and constants that paths, pens, brushes and text use,
// with the values GDI+ gives them. Each is an INT underneath: a caller may
// pass any value, which the functions refuse when it names no member.
#include "winplat/gdiplus_base.h"

namespace Gdiplus {

// The flatness the path functions use when none is given: the largest
// distance, in world units, between a curve and the lines that replace it.
constexpr REAL FlatnessDefault = 1.0f / 4.0f;

enum FillMode : INT {
    FillModeAlternate = 0,
    FillModeWinding = 1
};

enum Unit : INT {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6
};

enum MatrixOrder : INT {
    MatrixOrderPrepend = 0,
    MatrixOrderAppend = 1
};

// One type byte per path point: the low three bits say what the point is,
// the high bits carry marks.
enum PathPointType : INT {
    PathPointTypeStart = 0,           // first point of a figure
    PathPointTypeLine = 1,            // end of a line from the previous point
    PathPointTypeBezier = 3,          // control or end point of a cubic Bezier
    PathPointTypePathTypeMask = 0x07,
    PathPointTypeDashMode = 0x10,
    PathPointTypePathMarker = 0x20,
    PathPointTypeCloseSubpath = 0x80,  // last point of a closed figure
    PathPointTypeBezier3 = 3
};

enum LineCap : INT {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
    LineCapCustom = 0xff,
    LineCapAnchorMask = 0xf0
};

enum DashCap : INT {
    DashCapFlat = 0,
    DashCapRound = 2,
    DashCapTriangle = 3
};

enum LineJoin : INT {
    LineJoinMiter = 0,
    LineJoinBevel = 1,
    LineJoinRound = 2,
    LineJoinMiterClipped = 3
};

enum DashStyle : INT {
    DashStyleSolid = 0,
    DashStyleDash = 1,
    DashStyleDot = 2,
    DashStyleDashDot = 3,
    DashStyleDashDotDot = 4,
    DashStyleCustom = 5
};

enum PenAlignment : INT {
    PenAlignmentCenter = 0,
    PenAlignmentInset = 1
};

enum PenType : INT {
    PenTypeSolidColor = 0,
    PenTypeHatchFill = 1,
    PenTypeTextureFill = 2,
    PenTypePathGradient = 3,
    PenTypeLinearGradient = 4,
    PenTypeUnknown = -1
};

enum BrushType : INT {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4
};

enum WrapMode : INT {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4
};

enum LinearGradientMode : INT {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3
};

enum StringAlignment : INT {
    StringAlignmentNear = 0,
    StringAlignmentCenter = 1,
    StringAlignmentFar = 2
};

enum StringTrimming : INT {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5
};

enum StringFormatFlags : INT {
    StringFormatFlagsDirectionRightToLeft = 0x00000001,
    StringFormatFlagsDirectionVertical = 0x00000002,
    StringFormatFlagsNoFitBlackBox = 0x00000004,
    StringFormatFlagsDisplayFormatControl = 0x00000020,
    StringFormatFlagsNoFontFallback = 0x00000400,
    StringFormatFlagsMeasureTrailingSpaces = 0x00000800,
    StringFormatFlagsNoWrap = 0x00001000,
    StringFormatFlagsLineLimit = 0x00002000,
    StringFormatFlagsNoClip = 0x00004000
};

enum FontStyle : INT {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8
};

}  // namespace Gdiplus

// Longest family name GDI+ hands back, terminator included (as GDI's LOGFONT).
#ifndef LF_FACESIZE
#define LF_FACESIZE 32
#endif
