// BRUSHOBJ colours and the line attributes the host hands a stroke.
#include <gtest/gtest.h>

#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

TEST(BrushObj, SolidColourAndItsDeviceIndex)
{
    struct Case {
        COLORREF colour;
        ULONG mode;
        ULONG index;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), PAL_BGR, 0xFF0000},
        {RGB(0x12, 0x34, 0x56), PAL_BGR, 0x123456},
        {RGB(0x12, 0x34, 0x56), PAL_RGB, 0x563412},
        {RGB(255, 255, 255), PAL_BGR, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        BRUSHOBJ* pbo = winplat::engine::CreateSolidBrushObj(c.colour, c.mode);
        ASSERT_NE(pbo, nullptr);
        EXPECT_EQ(pbo->iSolidColor, c.index);
        EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(pbo), c.colour);
        // A driver lowering the device index for its own rendering does not
        // change the brush's colour.
        pbo->iSolidColor = 0x00FFFFFE;
        EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(pbo), c.colour);
        EXPECT_TRUE(winplat::engine::DeleteBrushObj(pbo));
    }
    EXPECT_EQ(winplat::engine::CreateSolidBrushObj(0, PAL_INDEXED), nullptr);
}

// The print host's translucent brushes: the device index is the colour's,
// the logical colour carries 255 - opacity on top; opaque ones read as on
// Windows, and opacity 0 (which could read as "no solid colour") is refused.
TEST(BrushObj, TranslucentBrushCarriesItsTransparencyOnTop)
{
    const struct {
        BYTE opacity;
        ULONG colour;
    } cases[] = {{255, 0x00FFFFFF}, {128, 0x7FFFFFFF}, {1, 0xFEFFFFFF}};
    for (const auto& c : cases) {
        BRUSHOBJ* pbo = winplat::engine::CreateSolidBrushObj(RGB(255, 255, 255), PAL_BGR, c.opacity);
        ASSERT_NE(pbo, nullptr);
        EXPECT_EQ(pbo->iSolidColor, 0xFFFFFFu);
        EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(pbo), c.colour);
        EXPECT_TRUE(winplat::engine::DeleteBrushObj(pbo));
    }
    EXPECT_EQ(winplat::engine::CreateSolidBrushObj(RGB(255, 255, 255), PAL_BGR, 0), nullptr);
}

TEST(BrushObj, PatternBrushHasNoSolidColour)
{
    BRUSHOBJ* pbo = winplat::engine::CreatePatternBrushObj();
    EXPECT_EQ(pbo->iSolidColor, 0xFFFFFFFFu);
    EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(pbo), 0xFFFFFFFFu);
    EXPECT_TRUE(winplat::engine::DeleteBrushObj(pbo));
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Brush), 0u);
}

TEST(LineAttrs, GeometricCosmeticAndStyled)
{
    LINEATTRS geometric = winplat::engine::GeometricLineAttrs(12.5f, JOIN_ROUND, ENDCAP_SQUARE, 4.0f);
    EXPECT_EQ(geometric.fl, LA_GEOMETRIC);
    EXPECT_EQ(geometric.iJoin, static_cast<ULONG>(JOIN_ROUND));
    EXPECT_EQ(geometric.iEndCap, static_cast<ULONG>(ENDCAP_SQUARE));
    EXPECT_EQ(geometric.elWidth.e, 12.5f);
    EXPECT_EQ(geometric.eMiterLimit, 4.0f);
    EXPECT_EQ(geometric.cstyle, 0u);
    EXPECT_EQ(geometric.pstyle, nullptr);

    FLOAT_LONG style[3];
    style[0].e = 4;
    style[1].e = 2;
    style[2].e = 2;
    winplat::engine::SetLineStyle(&geometric, style, 3, true);
    EXPECT_EQ(geometric.fl, LA_GEOMETRIC | LA_STYLED | LA_STARTGAP);
    EXPECT_EQ(geometric.cstyle, 3u);
    EXPECT_EQ(geometric.pstyle, style);
    winplat::engine::SetLineStyle(&geometric, nullptr, 0, false);
    EXPECT_EQ(geometric.fl, LA_GEOMETRIC);
    EXPECT_EQ(geometric.cstyle, 0u);

    LINEATTRS cosmetic = winplat::engine::CosmeticLineAttrs();
    EXPECT_EQ(cosmetic.fl & LA_GEOMETRIC, 0u);
    EXPECT_EQ(cosmetic.elWidth.l, 1);
}
