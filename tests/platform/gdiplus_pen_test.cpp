// GDI+ pens: every attribute round trip, dash styles and patterns, brushes.
#include <gtest/gtest.h>

#include "gdiplus_fixture.h"

using namespace Gdiplus;

namespace {

using GdiplusPen = GdiplusTest;

// Sizes the vector from the pen's count and calls GetDashPattern only when there is something to
// read, so a solid pen yields an empty vector without a call.
std::vector<REAL> Pattern(const Pen& pen)
{
    std::vector<REAL> pattern(pen.GetDashPatternCount());
    if (!pattern.empty()) {
        EXPECT_EQ(pen.GetDashPattern(pattern.data(), static_cast<INT>(pattern.size())), Ok);
    }
    return pattern;
}

}  // namespace

TEST_F(GdiplusPen, KeepsWhatItIsGiven)
{
    // Color takes alpha first, so this pen is half transparent. The checks that follow are the
    // defaults of a new pen.
    Pen pen(Color(128, 10, 20, 30), 2.5f);
    EXPECT_EQ(pen.GetWidth(), 2.5f);
    EXPECT_EQ(pen.GetStartCap(), LineCapFlat);
    EXPECT_EQ(pen.GetLineJoin(), LineJoinMiter);
    EXPECT_EQ(pen.GetMiterLimit(), 10.0f);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleSolid);
    EXPECT_EQ(pen.GetAlignment(), PenAlignmentCenter);

    // A single call sets the start cap, the end cap and the dash cap.
    ASSERT_EQ(pen.SetLineCap(LineCapSquare, LineCapTriangle, DashCapRound), Ok);
    ASSERT_EQ(pen.SetLineJoin(LineJoinMiterClipped), Ok);
    ASSERT_EQ(pen.SetMiterLimit(3.5f), Ok);
    ASSERT_EQ(pen.SetAlignment(PenAlignmentInset), Ok);
    ASSERT_EQ(pen.SetDashOffset(1.5f), Ok);
    ASSERT_EQ(pen.SetWidth(4), Ok);
    // The clone must carry every attribute set above, so the loop checks the original and the copy
    // alike. The copy is deleted afterwards by this test.
    Pen* copy = pen.Clone();
    ASSERT_NE(copy, nullptr);
    for (const Pen* p : {static_cast<const Pen*>(&pen), static_cast<const Pen*>(copy)}) {
        EXPECT_EQ(p->GetStartCap(), LineCapSquare);
        EXPECT_EQ(p->GetEndCap(), LineCapTriangle);
        EXPECT_EQ(p->GetDashCap(), DashCapRound);
        EXPECT_EQ(p->GetLineJoin(), LineJoinMiterClipped);
        EXPECT_EQ(p->GetMiterLimit(), 3.5f);
        EXPECT_EQ(p->GetAlignment(), PenAlignmentInset);
        EXPECT_EQ(p->GetDashOffset(), 1.5f);
        EXPECT_EQ(p->GetWidth(), 4.0f);
        Color color;
        EXPECT_EQ(p->GetColor(&color), Ok);
        EXPECT_EQ(color.GetValue(), Color::MakeARGB(128, 10, 20, 30));
    }
    delete copy;

    ASSERT_EQ(pen.SetMiterLimit(0.5f), Ok);
    EXPECT_EQ(pen.GetMiterLimit(), 1.0f) << "limits below 1 are taken as 1";
}

TEST_F(GdiplusPen, RefusesValuesOutsideTheirEnumerations)
{
    Pen pen(Color(0, 0, 0));
    // Each cast value lies outside or between the defined enumerators of its type, and
    // LineCapCustom is not accepted by SetStartCap.
    EXPECT_EQ(pen.SetDashCap(static_cast<DashCap>(1)), InvalidParameter);
    EXPECT_EQ(pen.SetStartCap(LineCapCustom), InvalidParameter);
    EXPECT_EQ(pen.SetLineJoin(static_cast<LineJoin>(4)), InvalidParameter);
    EXPECT_EQ(pen.SetDashStyle(static_cast<DashStyle>(6)), InvalidParameter);
    EXPECT_EQ(pen.SetAlignment(static_cast<PenAlignment>(2)), InvalidParameter);
    // The refusals are recorded as the last status, and the caps keep their defaults.
    EXPECT_EQ(pen.GetLastStatus(), InvalidParameter);
    EXPECT_EQ(pen.GetStartCap(), LineCapFlat);
    EXPECT_EQ(pen.GetDashCap(), DashCapFlat);
}

TEST_F(GdiplusPen, DashStylesSetTheirPatterns)
{
    struct StyleCase {
        DashStyle style;
        std::vector<REAL> pattern;
    };
    // The patterns are in multiples of the pen width: this pen is 2 wide, yet Dash reads back as
    // {3, 1}.
    const StyleCase cases[] = {
        {DashStyleDash, {3, 1}},
        {DashStyleDot, {1, 1}},
        {DashStyleDashDot, {3, 1, 1, 1}},
        {DashStyleDashDotDot, {3, 1, 1, 1, 1, 1}},
        {DashStyleSolid, {}},
        {DashStyleCustom, {}},  // Custom keeps what there is: nothing after Solid
    };
    // One pen serves every case in order, so Custom sees the empty pattern that Solid left.
    Pen pen(Color(0, 0, 0), 2);
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        ASSERT_EQ(pen.SetDashStyle(c.style), Ok);
        EXPECT_EQ(pen.GetDashStyle(), c.style);
        EXPECT_EQ(Pattern(pen), c.pattern);
    }
}

TEST_F(GdiplusPen, DashPatternsRoundTripAndMakeTheStyleCustom)
{
    Pen pen(Color(0, 0, 0), 2);
    const REAL pattern[3] = {4, 1.5f, 0.25f};
    // Setting a pattern switches the style to Custom.
    ASSERT_EQ(pen.SetDashPattern(pattern, 3), Ok);
    EXPECT_EQ(pen.GetDashStyle(), DashStyleCustom);
    EXPECT_EQ(Pattern(pen), (std::vector<REAL>{4, 1.5f, 0.25f}));
    REAL small[2];
    // The pattern holds three entries, so a buffer for two is refused.
    EXPECT_EQ(pen.GetDashPattern(small, 2), InsufficientBuffer);

    const REAL zero[2] = {1, 0};
    const REAL negative[2] = {1, -1};
    // A zero entry, a negative entry and a zero count are each refused.
    EXPECT_EQ(pen.SetDashPattern(zero, 2), InvalidParameter);
    EXPECT_EQ(pen.SetDashPattern(negative, 2), InvalidParameter);
    EXPECT_EQ(pen.SetDashPattern(pattern, 0), InvalidParameter);
    EXPECT_EQ(Pattern(pen).size(), 3u) << "a refused pattern changes nothing";

    // Switching to Dash and then to Custom keeps Dash's pattern rather than the earlier one.
    ASSERT_EQ(pen.SetDashStyle(DashStyleDash), Ok);
    ASSERT_EQ(pen.SetDashStyle(DashStyleCustom), Ok);
    EXPECT_EQ(Pattern(pen), (std::vector<REAL>{3, 1}));
}

TEST_F(GdiplusPen, AGradientBrushReplacesTheColour)
{
    LinearGradientBrush gradient(PointF(0, 0), PointF(10, 0), Color(255, 0, 0), Color(0, 0, 255));
    Pen pen(&gradient, 3);
    ASSERT_EQ(pen.GetLastStatus(), Ok);
    EXPECT_EQ(pen.GetPenType(), PenTypeLinearGradient);
    EXPECT_EQ(pen.GetWidth(), 3.0f);
    Color color;
    // A gradient pen has no single colour, so GetColor reports WrongState.
    EXPECT_EQ(pen.GetColor(&color), WrongState);

    // SetColor replaces the gradient with a solid brush of that colour.
    ASSERT_EQ(pen.SetColor(Color(1, 2, 3)), Ok);
    EXPECT_EQ(pen.GetPenType(), PenTypeSolidColor);
    // The returned brush is deleted below, so the caller owns it.
    Brush* brush = pen.GetBrush();
    ASSERT_NE(brush, nullptr);
    ASSERT_EQ(brush->GetType(), BrushTypeSolidColor);
    ASSERT_EQ(static_cast<SolidBrush*>(brush)->GetColor(&color), Ok);
    EXPECT_EQ(color.GetValue(), Color::MakeARGB(255, 1, 2, 3));
    delete brush;

    // Setting a solid brush makes GetColor answer again with that brush's opaque colour.
    SolidBrush solid(Color(4, 5, 6));
    ASSERT_EQ(pen.SetBrush(&solid), Ok);
    ASSERT_EQ(pen.GetColor(&color), Ok);
    EXPECT_EQ(color.GetValue(), Color::MakeARGB(255, 4, 5, 6));
}
