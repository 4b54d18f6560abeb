// XFORMOBJ: complexity, point transformation in each mode, rounding and
// the failures that must leave the output alone.
#include <gtest/gtest.h>

#include "winplat/engine.h"
#include "winplat/engine_build.h"

// Identity and pure offset each have their own code. Any diagonal-only matrix is GX_SCALE, even
// with an offset. Any off-diagonal term makes it GX_GENERAL.
TEST(XformObj, ComplexityOfTheTransform)
{
    struct Case {
        XFORML xform;
        ULONG complexity;
    };
    const Case cases[] = {
        {{1, 0, 0, 1, 0, 0}, GX_IDENTITY},
        {{1, 0, 0, 1, 5, 0}, GX_OFFSET},
        {{2, 0, 0, 1, 0, 0}, GX_SCALE},
        {{2, 0, 0, -3, 7, 7}, GX_SCALE},
        {{1, 0.5f, 0, 1, 0, 0}, GX_GENERAL},
        {{0, 1, -1, 0, 0, 0}, GX_GENERAL},
    };
    for (const Case& c : cases) {
        XFORMOBJ* pxo = winplat::engine::CreateXformObj(c.xform);
        XFORML out{};
        EXPECT_EQ(XFORMOBJ_iGetXform(pxo, &out), c.complexity);
        // A null output still returns the complexity.
        EXPECT_EQ(XFORMOBJ_iGetXform(pxo, nullptr), c.complexity);
        EXPECT_EQ(out.eM12, c.xform.eM12);
        EXPECT_EQ(out.eDx, c.xform.eDx);
        EXPECT_TRUE(winplat::engine::DeleteXformObj(pxo));
    }
}

TEST(XformObj, AppliesInEachMode)
{
    struct Case {
        const char* what;
        XFORML xform;
        ULONG mode;
        LONG in[2];
        LONG out[2];
    };
    // Points are row vectors: x' = x·eM11 + y·eM21 + eDx. For the quarter turn, (0, 10000) gives
    // 10000 × −1 = −10000. Halving gives 1.5 → 2 and −1.5 → −2. With XF_LTOFX, 1 × 1.5 = 1.5
    // pixels becomes 24 in FIX. The inverse maps (30 − 10) / 2 = 10, and from FIX 480 / 16 = 30
    // first. The shear's inverse gives x = 7 − 3 = 4.
    const Case cases[] = {
        {"identity", {1, 0, 0, 1, 0, 0}, XF_LTOL, {3, -4}, {3, -4}},
        {"quarter turn", {0, 1, -1, 0, 0, 0}, XF_LTOL, {0, 10000}, {-10000, 0}},
        {"halves round away from zero", {0.5f, 0, 0, 0.5f, 0, 0}, XF_LTOL, {3, -3}, {2, -2}},
        {"offset", {1, 0, 0, 1, 10, 20}, XF_LTOL, {1, 1}, {11, 21}},
        {"to FIX", {1.5f, 0, 0, 1, 0, 0}, XF_LTOFX, {1, 2}, {24, 32}},
        {"inverse", {2, 0, 0, 2, 10, 20}, XF_INV_LTOL, {30, 40}, {10, 10}},
        {"inverse from FIX", {2, 0, 0, 2, 10, 20}, XF_INV_FXTOL, {480, 640}, {10, 10}},
        {"inverse of a shear", {1, 0, 1, 1, 0, 0}, XF_INV_LTOL, {7, 3}, {4, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XFORMOBJ* pxo = winplat::engine::CreateXformObj(c.xform);
        POINTL point{c.in[0], c.in[1]};
        // The output is preset to 99 so that a result which was never written shows up.
        POINTL result{99, 99};
        ASSERT_TRUE(XFORMOBJ_bApplyXform(pxo, c.mode, 1, &point, &result));
        EXPECT_EQ(result.x, c.out[0]);
        EXPECT_EQ(result.y, c.out[1]);
        // In place gives the same.
        ASSERT_TRUE(XFORMOBJ_bApplyXform(pxo, c.mode, 1, &point, &point));
        EXPECT_EQ(point.x, c.out[0]);
        EXPECT_EQ(point.y, c.out[1]);
        winplat::engine::DeleteXformObj(pxo);
    }
}

TEST(XformObj, FailuresLeaveTheOutputAlone)
{
    // The determinant is 1·4 − 2·2 = 0, so the forward transform works but the inverse fails.
    XFORMOBJ* singular = winplat::engine::CreateXformObj(XFORML{1, 2, 2, 4, 0, 0});
    // Scaling by 1e10 keeps x = 0 in range, but x = 1 overflows a LONG.
    XFORMOBJ* huge = winplat::engine::CreateXformObj(XFORML{1e10f, 0, 0, 1, 0, 0});
    POINTL in[2] = {{0, 0}, {1, 1}};
    POINTL out[2] = {{5, 5}, {5, 5}};
    EXPECT_TRUE(XFORMOBJ_bApplyXform(singular, XF_LTOL, 2, in, out));
    out[0] = out[1] = POINTL{5, 5};
    EXPECT_FALSE(XFORMOBJ_bApplyXform(singular, XF_INV_LTOL, 2, in, out));
    // The first point would succeed, yet out[0] stays 5: on failure, no point is written.
    EXPECT_FALSE(XFORMOBJ_bApplyXform(huge, XF_LTOL, 2, in, out));  // the second point overflows
    // An unknown mode value is refused.
    EXPECT_FALSE(XFORMOBJ_bApplyXform(huge, 4, 2, in, out));
    EXPECT_FALSE(XFORMOBJ_bApplyXform(huge, XF_LTOL, 1, nullptr, out));
    EXPECT_EQ(out[0].x, 5);
    EXPECT_EQ(out[1].y, 5);
    // A count of 0 succeeds even with null arrays.
    EXPECT_TRUE(XFORMOBJ_bApplyXform(huge, XF_LTOL, 0, nullptr, nullptr));
    winplat::engine::DeleteXformObj(singular);
    winplat::engine::DeleteXformObj(huge);
}
