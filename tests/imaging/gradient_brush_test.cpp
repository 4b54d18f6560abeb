// The gradient forms of LBrush: their GDI+ gradients with the colours,
// wrap modes, centre and blends asked for, and every GDI+ object gone with
// the brush.
#include <gtest/gtest.h>

#include "imaging/LGdiplusSession.h"
#include "imaging/LinearGradientDualBrush.h"
#include "imaging/PathGradientDualBrush.h"
#include "winplat/testing.h"

namespace {

// kHalfRed has alpha 128, so GDI+ reads it as the ARGB value 0x80FF0000. kBlue is opaque and reads
// as 0xFF0000FF. These are the two values the colour checks below expect.
const AlphaColour kHalfRed(Colour(255, 0, 0), 128);
const AlphaColour kBlue(Colour(0, 0, 255), 255);

// Each test gets a running GDI+ from the member session. TearDown then checks that the brushes
// built in the test body have deleted every path and brush they created.
class GradientBrush : public testing::Test
{
protected:
    // TearDown runs after the test body has ended, so its brushes are already destroyed and any
    // Path or Brush still counted as live was not released. The kind is printed so a failure shows
    // which count was off.
    void TearDown() override
    {
        using winplat::test::GdiplusObjectKind;
        for (GdiplusObjectKind kind : {GdiplusObjectKind::Path, GdiplusObjectKind::Brush})
            EXPECT_EQ(winplat::test::CountLiveGdiplusObjects(kind), 0u) << "kind " << static_cast<int>(kind);
    }

    // As a member, the session is built before the test body and destroyed after it. GDI+ must be
    // running while the brushes make and delete their objects.
    LGdiplusSession gdiplus;
};

TEST_F(GradientBrush, LinearTakesColoursWrapAndBlends)
{
    // By the check below, wrap 1 gives TileFlipXY, and both 0 and 2 give plain Tile.
    for (int32_t wrap : {0, 1, 2}) {
        LinearGradientDualBrush brush(LPointF(0, 0), LPointF(100, 0), kHalfRed, kBlue, wrap);
        // A gradient brush has no GDI handle; its only form is the GDI+ brush.
        EXPECT_EQ(brush.GetHandle(), nullptr);
        auto* gradient = static_cast<Gdiplus::LinearGradientBrush*>(brush.GetGdiplusBrush());
        ASSERT_NE(gradient, nullptr);
        EXPECT_EQ(gradient->GetWrapMode(), wrap == 1 ? Gdiplus::WrapModeTileFlipXY : Gdiplus::WrapModeTile);
        Gdiplus::Color colours[2];
        ASSERT_EQ(gradient->GetLinearColors(colours), Gdiplus::Ok);
        EXPECT_EQ(colours[0].GetValue(), 0x80FF0000u);
        EXPECT_EQ(colours[1].GetValue(), 0xFF0000FFu);
    }
    // The gradient pointer is taken once and read again after each setter. This shows the setters
    // change the GDI+ object the brush already made.
    LinearGradientDualBrush brush(LPointF(0, 0), LPointF(0, 50), kBlue, kBlue, 0);
    auto* gradient = static_cast<Gdiplus::LinearGradientBrush*>(brush.GetGdiplusBrush());
    // Only the end colour changes, from blue to half red, so the second linear colour now reads
    // 0x80FF0000.
    brush.SetColours(kBlue, kHalfRed);
    Gdiplus::Color colours[2];
    gradient->GetLinearColors(colours);
    EXPECT_EQ(colours[1].GetValue(), 0x80FF0000u);
    const AlphaColour preset[] = {kBlue, kHalfRed, kBlue};
    const float positions[] = {0, 0.5f, 1};
    // Three preset colours at positions 0, 0.5 and 1 become three GDI+ interpolation colours.
    brush.SetPresetBlend(preset, positions, 3);
    EXPECT_EQ(gradient->GetInterpolationColorCount(), 3);
    const float factors[] = {0, 1, 0.25f, 1};
    const float places[] = {0, 0.2f, 0.6f, 1};
    // Four factors at four places give a blend count of 4. The last-status check confirms the most
    // recent GDI+ call on the gradient succeeded.
    brush.SetBlend(factors, places, 4);
    EXPECT_EQ(gradient->GetBlendCount(), 4);
    EXPECT_EQ(gradient->GetLastStatus(), Gdiplus::Ok);
}

TEST_F(GradientBrush, PathIsAnEllipseAroundAMovedCentre)
{
    // From the checks below, the ellipse keeps its centre at (50, 40) with radii 20 and 10, so its
    // box is 30, 30, 40 by 20. The gradient's centre point is moved by the offset taken away: (50
    // - 10, 40 - 5) = (40, 35).
    PathGradientDualBrush brush(LPointF(50, 40), LPointF(10, 5), 20, 10, kHalfRed, kBlue);
    auto* gradient = static_cast<Gdiplus::PathGradientBrush*>(brush.GetGdiplusBrush());
    ASSERT_NE(gradient, nullptr);
    Gdiplus::PointF centre;
    gradient->GetCenterPoint(&centre);
    EXPECT_FLOAT_EQ(centre.X, 40);
    EXPECT_FLOAT_EQ(centre.Y, 35);
    Gdiplus::RectF box;
    gradient->GetRectangle(&box);
    EXPECT_NEAR(box.X, 30, 1e-4);
    EXPECT_NEAR(box.Y, 30, 1e-4);
    EXPECT_NEAR(box.Width, 40, 1e-4);
    EXPECT_NEAR(box.Height, 20, 1e-4);
    // No wrap mode is passed, and the path gradient comes out clamped.
    EXPECT_EQ(gradient->GetWrapMode(), Gdiplus::WrapModeClamp);
    Gdiplus::Color colour;
    gradient->GetCenterColor(&colour);
    EXPECT_EQ(colour.GetValue(), 0x80FF0000u);
    brush.SetCentreColour(kBlue);
    gradient->GetCenterColor(&colour);
    EXPECT_EQ(colour.GetValue(), 0xFF0000FFu);
    // The surround colour is read back through a four-entry buffer, with count passed as its
    // capacity. Only the first entry is checked.
    brush.SetSurroundColour(kHalfRed);
    Gdiplus::Color surround[4];
    INT count = 4;
    ASSERT_EQ(gradient->GetSurroundColors(surround, &count), Gdiplus::Ok);
    EXPECT_EQ(surround[0].GetValue(), 0x80FF0000u);
    const AlphaColour preset[] = {kBlue, kHalfRed};
    const float positions[] = {0, 1};
    brush.SetPresetBlend(preset, positions, 2);
    EXPECT_EQ(gradient->GetInterpolationColorCount(), 2);
    // A count of zero changes nothing, so the two colours set before remain.
    brush.SetPresetBlend(preset, positions, 0);  // nothing to set: ignored
    EXPECT_EQ(gradient->GetInterpolationColorCount(), 2);
}

}  // namespace
