// GDI+ pens from a LineStyle and string formats from an LTextFormat: the
// code mappings, the order-independent result on the pen, the custom dash
// pattern, and the format flags.
#include <gtest/gtest.h>

#include <string>

#include "imaging/ApplyLineStyleToPen.h"
#include "imaging/ApplyTextFormat.h"
#include "imaging/FontAttributes.h"
#include "imaging/LGdiplusSession.h"
#include "imaging/OptionalColour.h"

namespace {

// For each code, the row checks all four mappings at once. Only the dash style has distinct values
// up to code 5, which gives custom. Code 3 already gives a flat dash cap. Codes 4, 5 and -1 give
// flat caps, a miter join and, for -1, a solid dash.
TEST(PenStyle, CodesMapToGdiplusValues)
{
    struct Row {
        int32_t code;
        Gdiplus::LineCap cap;
        Gdiplus::DashCap dashCap;
        Gdiplus::LineJoin join;
        Gdiplus::DashStyle dash;
    } rows[] = {
        {0, Gdiplus::LineCapFlat, Gdiplus::DashCapFlat, Gdiplus::LineJoinMiter, Gdiplus::DashStyleSolid},
        {1, Gdiplus::LineCapSquare, Gdiplus::DashCapRound, Gdiplus::LineJoinBevel, Gdiplus::DashStyleDash},
        {2, Gdiplus::LineCapRound, Gdiplus::DashCapTriangle, Gdiplus::LineJoinRound, Gdiplus::DashStyleDot},
        {3, Gdiplus::LineCapTriangle, Gdiplus::DashCapFlat, Gdiplus::LineJoinMiterClipped, Gdiplus::DashStyleDashDot},
        {4, Gdiplus::LineCapFlat, Gdiplus::DashCapFlat, Gdiplus::LineJoinMiter, Gdiplus::DashStyleDashDotDot},
        {5, Gdiplus::LineCapFlat, Gdiplus::DashCapFlat, Gdiplus::LineJoinMiter, Gdiplus::DashStyleCustom},
        {-1, Gdiplus::LineCapFlat, Gdiplus::DashCapFlat, Gdiplus::LineJoinMiter, Gdiplus::DashStyleSolid},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(ToGdiplusLineCap(row.code), row.cap);
        EXPECT_EQ(ToGdiplusDashCap(row.code), row.dashCap);
        EXPECT_EQ(ToGdiplusLineJoin(row.code), row.join);
        EXPECT_EQ(ToGdiplusDashStyle(row.code), row.dash);
    }
}

// The dash offset is set to 5, yet the pen reports 0, so it is the one attribute left behind. The
// three-value dash array turns the pen's style to custom and becomes its pattern.
TEST(PenStyle, PenTakesEveryAttributeButTheDashOffset)
{
    LGdiplusSession gdiplus;
    LineStyle style;
    style.SetStartCap(LineStyle::kCapRound);
    style.SetEndCap(LineStyle::kCapTriangle);
    style.SetDashCap(LineStyle::kDashCapRound);
    style.SetLineJoin(LineStyle::kJoinBevel);
    style.SetMiterLimit(3);
    style.SetDashOffset(5);
    // Three entries, each set through the pointer that At returns.
    LArray<float> dashes(3);
    *dashes.At(0) = 4;
    *dashes.At(1) = 2;
    *dashes.At(2) = 1;
    style.SetDashArray(dashes);
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), 2);
    ApplyLineStyleToPen(pen, style);
    EXPECT_EQ(pen.GetStartCap(), Gdiplus::LineCapRound);
    EXPECT_EQ(pen.GetEndCap(), Gdiplus::LineCapTriangle);
    EXPECT_EQ(pen.GetDashCap(), Gdiplus::DashCapRound);
    EXPECT_EQ(pen.GetLineJoin(), Gdiplus::LineJoinBevel);
    EXPECT_EQ(pen.GetMiterLimit(), 3.0f);
    EXPECT_EQ(pen.GetDashStyle(), Gdiplus::DashStyleCustom);
    // An assert rather than an expect, so GetDashPattern never reads three values from a pen that
    // holds a different count.
    ASSERT_EQ(pen.GetDashPatternCount(), 3);
    float pattern[3] = {};
    pen.GetDashPattern(pattern, 3);
    EXPECT_EQ(pattern[0], 4.0f);
    EXPECT_EQ(pattern[2], 1.0f);
    EXPECT_EQ(pen.GetDashOffset(), 0.0f);

    // Custom without a pattern: the style alone.
    LineStyle bare;
    // A custom dash style with no array: the pen takes the style alone, and its last status must
    // still be Ok.
    bare.SetDashStyle(LineStyle::kDashCustom);
    Gdiplus::Pen plain(Gdiplus::Color(255, 0, 0, 0), 1);
    ApplyLineStyleToPen(plain, bare);
    EXPECT_EQ(plain.GetDashStyle(), Gdiplus::DashStyleCustom);
    EXPECT_EQ(plain.GetLastStatus(), Gdiplus::Ok);
}

// Read across the rows: a third argument of 0 sets 0x1000 and a false last argument sets 0x4000,
// so the first row has both. The first argument picks near, center or far for 0, 1 or 2. The
// second picks the line alignment the other way round. Out-of-range codes (7, -1) fall back to
// near. The fourth argument picks trimming: 0 none, 1 character, 2 word, 3 ellipsis character.
TEST(TextFormat, FlagsAlignmentAndTrimming)
{
    LGdiplusSession gdiplus;
    struct Row {
        LTextFormat format;
        INT flags;
        Gdiplus::StringAlignment alignment, lineAlignment;
        Gdiplus::StringTrimming trimming;
    } rows[] = {
        {LTextFormat(0, 0, 0, 0, false), 0x5000, Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear,
         Gdiplus::StringTrimmingNone},
        {LTextFormat(1, 2, 1, 3, true), 0, Gdiplus::StringAlignmentCenter, Gdiplus::StringAlignmentFar,
         Gdiplus::StringTrimmingEllipsisCharacter},
        {LTextFormat(2, 1, 0, 2, true), 0x1000, Gdiplus::StringAlignmentFar, Gdiplus::StringAlignmentCenter,
         Gdiplus::StringTrimmingWord},
        {LTextFormat(7, -1, 5, 1, false), 0x4000, Gdiplus::StringAlignmentNear, Gdiplus::StringAlignmentNear,
         Gdiplus::StringTrimmingCharacter},
    };
    for (const Row& row : rows) {
        // The format starts with a flag set, so the row expecting 0 shows that ApplyTextFormat
        // replaces the flags instead of adding to them.
        Gdiplus::StringFormat format(Gdiplus::StringFormatFlagsNoFitBlackBox, 0);
        ApplyTextFormat(format, row.format);
        EXPECT_EQ(format.GetFormatFlags(), row.flags);
        EXPECT_EQ(format.GetAlignment(), row.alignment);
        EXPECT_EQ(format.GetLineAlignment(), row.lineAlignment);
        EXPECT_EQ(format.GetTrimming(), row.trimming);
    }
}

// A 300-character name keeps its first 259 characters. The bold and strike-out bits passed
// together are read back one by one.
TEST(FontAttributes, FaceNameIsCutTo259Characters)
{
    std::u16string longName(300, u'x');
    FontAttributes font(longName.c_str(), 12.5f, FontAttributes::kBold | FontAttributes::kStrikeOut);
    EXPECT_EQ(std::u16string(font.GetFaceName()), std::u16string(259, u'x'));
    EXPECT_TRUE(font.IsBold());
    EXPECT_FALSE(font.IsItalic());
    EXPECT_FALSE(font.IsUnderline());
    EXPECT_TRUE(font.IsStrikeOut());
    font.SetFaceName(u"Arial");
    EXPECT_EQ(std::u16string(font.GetFaceName()), u"Arial");
    // A null name gives an empty face name, not a crash.
    FontAttributes unnamed(nullptr, 1, 0);
    EXPECT_EQ(unnamed.GetFaceName()[0], 0);
}

// The red byte is lowest: 0x12, 0x34, 0x56 packs to 0x563412, and 0x00FF8001 unpacks to red 0x01,
// green 0x80, blue 0xFF.
TEST(Colour, PackedAsAColorRef)
{
    Colour colour(0x12, 0x34, 0x56);
    EXPECT_EQ(colour.GetColorRef(), 0x563412u);
    Colour packed(0x00FF8001u);
    EXPECT_EQ(packed.GetRed(), 0x01);
    EXPECT_EQ(packed.GetGreen(), 0x80);
    EXPECT_EQ(packed.GetBlue(), 0xFF);
    // A default AlphaColour is opaque black, and a default OptionalColour is unset.
    AlphaColour opaque;
    EXPECT_EQ(opaque.GetAlpha(), 255);
    EXPECT_EQ(opaque.GetColour().GetColorRef(), 0u);
    OptionalColour unset;
    EXPECT_EQ(unset.IsSet(), 0);
}

}  // namespace
