// GDI+ brushes: solid colours, gradients with blends and preset blends.
#include <gtest/gtest.h>

#include "gdiplus_fixture.h"

using namespace Gdiplus;

namespace {

using GdiplusBrush = GdiplusTest;

// Compares each field with EXPECT_FLOAT_EQ, which allows a few ULPs of difference instead of
// demanding exact equality.
void ExpectRect(const RectF& actual, const RectF& expected)
{
    EXPECT_FLOAT_EQ(actual.X, expected.X);
    EXPECT_FLOAT_EQ(actual.Y, expected.Y);
    EXPECT_FLOAT_EQ(actual.Width, expected.Width);
    EXPECT_FLOAT_EQ(actual.Height, expected.Height);
}

}  // namespace

TEST_F(GdiplusBrush, SolidBrushKeepsItsColour)
{
    SolidBrush brush(Color(255, 255, 0, 0));
    EXPECT_EQ(brush.GetType(), BrushTypeSolidColor);
    Color color;
    ASSERT_EQ(brush.GetColor(&color), Ok);
    // GetValue packs the colour as 0xAARRGGBB. ToCOLORREF drops alpha and reorders to 0x00BBGGRR,
    // so opaque red 0xFFFF0000 becomes 0x000000FF.
    EXPECT_EQ(color.GetValue(), 0xFFFF0000u);
    EXPECT_EQ(color.ToCOLORREF(), 0x000000FFu);
    // The single-argument Color takes a packed ARGB value. The clone must carry this later colour,
    // not the red the brush was built with.
    ASSERT_EQ(brush.SetColor(Color(0x80102030)), Ok);
    SolidBrush* copy = brush.Clone();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetColor(&color), Ok);
    EXPECT_EQ(color.GetValue(), 0x80102030u);
    // The clone is a separate brush the test must delete, or the fixture's TearDown would count a
    // live brush.
    delete copy;
}

TEST_F(GdiplusBrush, LinearGradientFromPointsOrRectangle)
{
    // The three-argument Color is opaque, with alpha 255.
    LinearGradientBrush along(PointF(0, 0), PointF(100, 0), Color(255, 0, 0), Color(0, 0, 255));
    EXPECT_EQ(along.GetType(), BrushTypeLinearGradient);
    EXPECT_EQ(along.GetWrapMode(), WrapModeTile);
    RectF rect;
    ASSERT_EQ(along.GetRectangle(&rect), Ok);
    // Worked example: the line from (0,0) to (100,0) has length 100, so the rectangle is 100 by
    // 100 with its top at y = -50.
    ExpectRect(rect, RectF(0, -50, 100, 100));  // as deep as long, centred on the line
    Color colors[2];
    ASSERT_EQ(along.GetLinearColors(colors), Ok);
    EXPECT_EQ(colors[0].GetValue(), 0xFFFF0000u);
    EXPECT_EQ(colors[1].GetValue(), 0xFF0000FFu);
    ASSERT_EQ(along.SetLinearColors(Color(1, 2, 3), Color(4, 5, 6)), Ok);
    ASSERT_EQ(along.GetLinearColors(colors), Ok);
    // SetLinearColors with three-argument colours also stores them with alpha 255.
    EXPECT_EQ(colors[1].GetValue(), Color::MakeARGB(255, 4, 5, 6));

    // Clamp is refused for a linear gradient, while a tiling mode is accepted and read back.
    EXPECT_EQ(along.SetWrapMode(WrapModeClamp), InvalidParameter);
    ASSERT_EQ(along.SetWrapMode(WrapModeTileFlipXY), Ok);
    EXPECT_EQ(along.GetWrapMode(), WrapModeTileFlipXY);

    // Two identical points give a zero-length gradient, and a zero-width rectangle is likewise
    // refused. Each refusal shows only through GetLastStatus.
    LinearGradientBrush same(PointF(5, 5), PointF(5, 5), Color(0, 0, 0), Color(0, 0, 0));
    EXPECT_EQ(same.GetLastStatus(), InvalidParameter);
    LinearGradientBrush empty(RectF(0, 0, 0, 10), Color(0, 0, 0), Color(0, 0, 0), LinearGradientModeVertical);
    EXPECT_EQ(empty.GetLastStatus(), InvalidParameter);
    // A rectangle constructor keeps its rectangle exactly as given.
    LinearGradientBrush box(RectF(1, 2, 30, 40), Color(0, 0, 0), Color(0, 0, 0), LinearGradientModeVertical);
    ASSERT_EQ(box.GetRectangle(&rect), Ok);
    ExpectRect(rect, RectF(1, 2, 30, 40));
}

// The blend members both gradient classes share.
template <typename Gradient>
void CheckBlends(Gradient& gradient)
{
    // A fresh gradient of either kind has neither blend factors nor preset colours.
    EXPECT_EQ(gradient.GetBlendCount(), 0);
    EXPECT_EQ(gradient.GetInterpolationColorCount(), 0);
    // Three factors at positions 0, 0.25 and 1: the colour has gone 80% of the way by a quarter of
    // the length.
    const REAL factors[3] = {0, 0.8f, 1};
    const REAL positions[3] = {0, 0.25f, 1};
    ASSERT_EQ(gradient.SetBlend(factors, positions, 3), Ok);
    REAL f[3], p[3];
    ASSERT_EQ(gradient.GetBlendCount(), 3);
    ASSERT_EQ(gradient.GetBlend(f, p, 3), Ok);
    EXPECT_EQ(f[1], 0.8f);
    EXPECT_EQ(p[1], 0.25f);
    // Asking for 2 of the 3 stored entries is refused with InsufficientBuffer rather than
    // truncated.
    EXPECT_EQ(gradient.GetBlend(f, p, 2), InsufficientBuffer);

    const Color colors[2] = {Color(255, 0, 0), Color(0, 255, 0)};
    const REAL ends[2] = {0, 1};
    // A preset colour blend and a factor blend exclude each other. Setting one empties the other,
    // checked in both directions.
    ASSERT_EQ(gradient.SetInterpolationColors(colors, ends, 2), Ok);
    EXPECT_EQ(gradient.GetBlendCount(), 0) << "a preset blend drops the factors";
    Color back[2];
    REAL at[2];
    ASSERT_EQ(gradient.GetInterpolationColors(back, at, 2), Ok);
    EXPECT_EQ(back[1].GetValue(), 0xFF00FF00u);
    EXPECT_EQ(at[1], 1.0f);
    ASSERT_EQ(gradient.SetBlend(factors, positions, 3), Ok);
    EXPECT_EQ(gradient.GetInterpolationColorCount(), 0) << "factors drop the preset blend";

    // Positions must run from 0 to 1 without falling.
    const REAL notFromZero[3] = {0.1f, 0.5f, 1};
    const REAL notToOne[3] = {0, 0.5f, 0.9f};
    const REAL falling[3] = {0, 0.7f, 0.3f};
    // Each bad position array is refused with InvalidParameter.
    for (const REAL* bad : {notFromZero, notToOne, falling})
        EXPECT_EQ(gradient.SetBlend(factors, bad, 3), InvalidParameter);
    // A count of 1 is refused, since a single position cannot run from 0 to 1.
    EXPECT_EQ(gradient.SetBlend(factors, positions, 1), InvalidParameter);
    // After every refusal, the 3-entry blend set before is still in place.
    EXPECT_EQ(gradient.GetBlendCount(), 3) << "refused blends change nothing";
}

TEST_F(GdiplusBrush, LinearBlendsRoundTripAndReplaceEachOther)
{
    LinearGradientBrush linear(PointF(0, 0), PointF(10, 10), Color(0, 0, 0), Color(255, 255, 255));
    CheckBlends(linear);
    // The clone must copy the blend factors along with the rest of the brush.
    LinearGradientBrush* copy = linear.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBlendCount(), 3);
    delete copy;
}

TEST_F(GdiplusBrush, PathBlendsRoundTripAndReplaceEachOther)
{
    GraphicsPath ellipse;
    // The float literals pick the REAL overload of AddEllipse.
    ellipse.AddEllipse(0.0f, 0.0f, 20.0f, 10.0f);
    PathGradientBrush radial(&ellipse);
    CheckBlends(radial);
}

TEST_F(GdiplusBrush, LinearGradientTransform)
{
    LinearGradientBrush brush(PointF(0, 0), PointF(10, 0), Color(0, 0, 0), Color(0, 0, 0));
    Matrix matrix;
    // TranslateTransform defaults to MatrixOrderPrepend, so from identity it sets the offset
    // (5,6). Appending a scale of 2 then scales that offset to (10,12), giving the elements
    // {2,0,0,2,10,12}.
    ASSERT_EQ(brush.TranslateTransform(5, 6), Ok);
    ASSERT_EQ(brush.ScaleTransform(2, 2, MatrixOrderAppend), Ok);
    ASSERT_EQ(brush.GetTransform(&matrix), Ok);
    REAL m[6];
    matrix.GetElements(m);
    EXPECT_EQ(std::vector<REAL>(m, m + 6), (std::vector<REAL>{2, 0, 0, 2, 10, 12}));
    // ResetTransform returns the brush to the identity matrix.
    ASSERT_EQ(brush.ResetTransform(), Ok);
    ASSERT_EQ(brush.GetTransform(&matrix), Ok);
    EXPECT_TRUE(matrix.IsIdentity());
}

TEST_F(GdiplusBrush, PathGradientCentreAndSurroundColours)
{
    GraphicsPath ellipse;
    ellipse.AddEllipse(0.0f, 0.0f, 20.0f, 10.0f);
    PathGradientBrush brush(&ellipse);
    ASSERT_EQ(brush.GetLastStatus(), Ok);
    EXPECT_EQ(brush.GetType(), BrushTypePathGradient);
    // A path gradient defaults to Clamp, unlike the Tile default of a linear gradient.
    EXPECT_EQ(brush.GetWrapMode(), WrapModeClamp);
    // 13 points: the ellipse is stored as four Beziers, one start point plus 4 × 3 control and end
    // points.
    EXPECT_EQ(brush.GetPointCount(), 13);
    PointF centre;
    // By default the centre is the middle of the ellipse's bounds, (10,5). The tolerance allows
    // for floating-point computation.
    ASSERT_EQ(brush.GetCenterPoint(&centre), Ok);
    EXPECT_NEAR(centre.X, 10, 1e-3);
    EXPECT_NEAR(centre.Y, 5, 1e-3);
    RectF rect;
    ASSERT_EQ(brush.GetRectangle(&rect), Ok);
    EXPECT_NEAR(rect.Width, 20, 1e-4);
    EXPECT_NEAR(rect.Height, 10, 1e-4);

    ASSERT_EQ(brush.SetCenterPoint(PointF(3, 4)), Ok);
    ASSERT_EQ(brush.SetCenterColor(Color(9, 8, 7)), Ok);
    Color colour;
    ASSERT_EQ(brush.GetCenterColor(&colour), Ok);
    EXPECT_EQ(colour.GetValue(), Color::MakeARGB(255, 9, 8, 7));
    ASSERT_EQ(brush.GetCenterPoint(&centre), Ok);
    EXPECT_TRUE(centre.Equals(PointF(3, 4)));

    // A new path gradient reports one surround colour.
    EXPECT_EQ(brush.GetSurroundColorCount(), 1);
    // 14 entries, so the test can try one more colour than the path's 13 points.
    Color surround[14];
    // The count is passed by pointer, and the call writes back how many colours it used.
    INT count = 1;
    ASSERT_EQ(brush.SetSurroundColors(surround, &count), Ok);
    count = 14;
    EXPECT_EQ(brush.SetSurroundColors(surround, &count), InvalidParameter) << "more colours than points";
    surround[0] = Color(1, 1, 1);
    surround[1] = Color(2, 2, 2);
    count = 2;
    ASSERT_EQ(brush.SetSurroundColors(surround, &count), Ok);
    EXPECT_EQ(count, 2);
    Color back[2];
    INT room = 1;
    // Room for 1 while 2 colours are set is refused with InsufficientBuffer.
    EXPECT_EQ(brush.GetSurroundColors(back, &room), InsufficientBuffer);
    room = 2;
    ASSERT_EQ(brush.GetSurroundColors(back, &room), Ok);
    EXPECT_EQ(back[1].GetValue(), Color::MakeARGB(255, 2, 2, 2));

    // The expected centre is the mean of the three points: (0+30+0)/3 = 10 and (0+0+30)/3 = 10.
    const PointF triangle[3] = {PointF(0, 0), PointF(30, 0), PointF(0, 30)};
    PathGradientBrush fromPoints(triangle, 3);
    ASSERT_EQ(fromPoints.GetCenterPoint(&centre), Ok);
    EXPECT_NEAR(centre.X, 10, 1e-4);
    EXPECT_NEAR(centre.Y, 10, 1e-4);
    // A single point cannot form a path gradient and is refused.
    PathGradientBrush tooFew(triangle, 1);
    EXPECT_EQ(tooFew.GetLastStatus(), InvalidParameter);
}
