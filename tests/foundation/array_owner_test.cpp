// LArrayOwner<T>: blocks without a count; points start as (0, 0).
#include <gtest/gtest.h>

#include "foundation/LArrayOwner.h"
#include "foundation/LPointF.h"

TEST(ArrayOwner, PointArraysStartAtTheOrigin)
{
    // Three points, each read back as (0, 0) before anything is written.
    LArrayOwner<LPointF> points(3);
    ASSERT_TRUE(points.IsSet());
    for (uint64_t i = 0; i < 3; ++i) {
        EXPECT_EQ(points.GetAt(i)->X(), 0.0f);
        EXPECT_EQ(points.GetAt(i)->Y(), 0.0f);
    }
    points.At(1)->SetX(5.0f);
    // Reallocate does not carry over the 5 written at index 1: all four X values read 0.
    ASSERT_TRUE(points.Reallocate(4));
    for (uint64_t i = 0; i < 4; ++i)
        EXPECT_EQ(points.GetAt(i)->X(), 0.0f) << "a reallocated block starts afresh";
}

TEST(ArrayOwner, ResetReplacesTheBytes)
{
    LArrayOwner<unsigned char> row;
    EXPECT_FALSE(row.IsSet());
    EXPECT_EQ(row.GetData(), nullptr);
    ASSERT_TRUE(row.Reset(16));
    // At returns a pointer to the element, so [0] writes byte 15 itself.
    row.At(15)[0] = 9;
    EXPECT_EQ(row.GetData()[15], 9);
    ASSERT_TRUE(row.Allocate(32));
    row.At(31)[0] = 1;
}

TEST(ArrayOwner, AnUnaffordableCountLeavesItEmpty)
{
    // A count this large cannot be allocated; the owner is left unset.
    LArrayOwner<LPointF> points(1ull << 62);
    EXPECT_FALSE(points.IsSet());
    LArrayOwner<unsigned char> row(8);
    // A failed Reallocate also drops the 8 bytes the owner held.
    EXPECT_FALSE(row.Reallocate(UINT64_MAX));
    EXPECT_FALSE(row.IsSet());
}
