// The numeric helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/LNumeric.h"

TEST(Numeric, RoundFloatRoundsHalfAwayFromZero)
{
    struct Case {
        float x, rounded;
    };
    const Case cases[] = {
        {2.5f, 3.0f},  {-2.5f, -3.0f}, {-0.5f, -1.0f}, {0.5f, 1.0f},   {0.49f, 0.0f},
        {-0.49f, 0.0f}, {1.4999f, 1.0f}, {-1.5001f, -2.0f}, {7.0f, 7.0f}, {-1e7f, -1e7f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LRoundFloat(c.x), c.rounded) << c.x;
    EXPECT_EQ(LRoundFloat(-0.0f), 0.0f);
    // -0.0 equals +0.0 under ==, so the sign bit is tested directly.
    EXPECT_FALSE(std::signbit(LRoundFloat(-0.0f))) << "-0.0 becomes +0.0";
}

TEST(Numeric, ClampKeepsValuesInside)
{
    // A NaN input comes back as the low bound.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, low, high, clamped;
    };
    // The bounds are inclusive: 0 and 10 come back unchanged.
    const Case cases[] = {
        {5, 0, 10, 5}, {15, 0, 10, 10}, {-1, 0, 10, 0}, {0, 0, 10, 0},
        {10, 0, 10, 10}, {nan, 0, 10, 0}, {0.25, 0, 1, 0.25},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LClamp(c.x, c.low, c.high), c.clamped) << c.x;
}

TEST(Numeric, MinAndMax)
{
    EXPECT_EQ(LMax(2.0, 3.0), 3.0);
    EXPECT_EQ(LMax(-1.0, -2.0), -1.0);
    // The 64-bit cases check that values at and above 2^63 are compared as unsigned, in full
    // width.
    EXPECT_EQ(LMax(uint64_t{7}, uint64_t{1} << 63), uint64_t{1} << 63);
    EXPECT_EQ(LMax(UINT64_MAX, uint64_t{0}), UINT64_MAX);
    // 4294967295 is the largest 32-bit value; the smaller of it and UINT64_MAX comes back whole.
    EXPECT_EQ(LMin(UINT64_MAX, uint64_t{4294967295}), 4294967295u);
    EXPECT_EQ(LMin(uint64_t{3}, uint64_t{9}), 3u);
}

TEST(Numeric, SwapExchangesPointers)
{
    int a = 1, b = 2;
    int* p = &a;
    int* q = &b;
    LSwap(p, q);
    EXPECT_EQ(p, &b);
    EXPECT_EQ(q, &a);
}

TEST(Numeric, DegreesUseTheTenDigitConstant)
{
    // The result equals exactly 180 times the ten-digit factor 0.01745329251, and so differs from
    // M_PI.
    EXPECT_EQ(LDegreesToRadians(180), 180 * 0.01745329251);
    EXPECT_NE(LDegreesToRadians(180), M_PI);
    EXPECT_EQ(LDegreesToRadians(0), 0.0);
}

TEST(Numeric, CountOfIncludesTheNul)
{
    // The count is the array length, terminator included: "Helvetica" has 9 letters and gives 10;
    // the UTF-16 "Arial" gives 6.
    EXPECT_EQ(LCountOf("Helvetica"), 10u);
    EXPECT_EQ(LCountOf("Times"), 6u);
    EXPECT_EQ(LCountOf("Courier"), 8u);
    EXPECT_EQ(LCountOf(u"Arial"), 6u);
}

TEST(Numeric, SwapsBytesForBigEndianData)
{
    EXPECT_EQ(LSwapBytesU16(0x1234), 0x3412);
    EXPECT_EQ(LSwapBytesU16(0x00FF), 0xFF00);
    // The bytes are checked in memory order: big-endian puts 0x01 first whatever the host's byte
    // order is.
    uint16_t big = LHostToBigEndianU16(0x0102);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&big);
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x02);
}
