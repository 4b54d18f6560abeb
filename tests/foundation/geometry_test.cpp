// LPointF, LRectF and LMatrix4.
#include <gtest/gtest.h>

#include "foundation/LMatrix4.h"
#include "foundation/LPointF.h"
#include "foundation/LRectF.h"

namespace {

// A matrix with distinct elements 1 to 16, row by row.
LMatrix4 Counting()
{
    // A default LMatrix4 is the identity, but every element is overwritten here anyway.
    LMatrix4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.Set(r, c, 4 * r + c + 1);
    return m;
}

void ExpectEqual(const LMatrix4& a, const LMatrix4& b)
{
    // Exact equality is used because every test value is a small integer, -7.5 or a sum of their
    // products, all exactly representable.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(a.Get(r, c), b.Get(r, c)) << "row " << r << ", column " << c;
}

}  // namespace

TEST(Point, StartsAtTheOrigin)
{
    LPointF p;
    EXPECT_EQ(p.X(), 0.0f);
    EXPECT_EQ(p.Y(), 0.0f);
    p.SetX(1.5f);
    p.SetY(-2.0f);
    EXPECT_EQ(p.X(), 1.5f);
    EXPECT_EQ(p.Y(), -2.0f);
}

TEST(Rect, MeasuresWithoutReordering)
{
    struct Case {
        LRectF rect;
        float width, height, center_x, center_y;
    };
    // Width and height are taken as right minus left and bottom minus top, without sorting the
    // corners. The reversed case gives -10 for both, while the center is still the midpoint: (20 +
    // 10) / 2 = 15 and (5 + -5) / 2 = 0.
    const Case cases[] = {
        {LRectF(10, 0, 20, 4), 10, 4, 15, 2},
        {LRectF(20, 5, 10, -5), -10, -10, 15, 0},  // reversed: negative sizes
        {LRectF(-3, -3, 3, 3), 6, 6, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.Width(), c.width);
        EXPECT_EQ(c.rect.Height(), c.height);
        EXPECT_EQ(c.rect.CenterX(), c.center_x);
        EXPECT_EQ(c.rect.CenterY(), c.center_y);
    }
}

TEST(Matrix, StartsAsTheIdentity)
{
    LMatrix4 m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(m.Get(r, c), r == c ? 1.0 : 0.0);
}

TEST(Matrix, MultipliesRowVectorTransforms)
{
    // Scale by 2, then move by (10, 20): with row vectors the translation is
    // in row 3 and the first transform is on the left.
    LMatrix4 scale;
    // Only two diagonal elements are set; the rest keep their identity values, so the diagonal is
    // 2, 2, 1, 1.
    scale.Set(0, 0, 2);
    scale.Set(1, 1, 2);
    LMatrix4 move;
    move.Set(3, 0, 10);
    move.Set(3, 1, 20);
    LMatrix4 both;
    // Multiply writes this matrix times the argument into the first parameter and returns a
    // reference to that same result.
    EXPECT_EQ(&scale.Multiply(both, move), &both);
    EXPECT_EQ(both.Get(0, 0), 2);
    EXPECT_EQ(both.Get(1, 1), 2);
    EXPECT_EQ(both.Get(3, 0), 10);
    EXPECT_EQ(both.Get(3, 1), 20);

    LMatrix4 reversed;
    // With the move on the left, the translation row (10, 20, 0, 1) is multiplied by the scale,
    // giving (20, 40).
    move.Multiply(reversed, scale);
    EXPECT_EQ(reversed.Get(3, 0), 20) << "moving first moves by the scaled amount";
    EXPECT_EQ(reversed.Get(3, 1), 40);

    LMatrix4 product;
    Counting().Multiply(product, Counting());
    // Element (r, c) of the product is row r of the left matrix times column c of the right one.
    // Row 0 is 1 to 4, and column 0 is 1, 5, 9, 13.
    EXPECT_EQ(product.Get(0, 0), 1 * 1 + 2 * 5 + 3 * 9 + 4 * 13);
    EXPECT_EQ(product.Get(2, 3), 9 * 4 + 10 * 8 + 11 * 12 + 12 * 16);
}

TEST(Matrix, IdentityChangesNothing)
{
    LMatrix4 identity;
    LMatrix4 m = Counting();
    LMatrix4 result;
    m.Multiply(result, identity);
    ExpectEqual(result, m);
    identity.Multiply(result, m);
    ExpectEqual(result, m);
}

TEST(Matrix, MultipliesInPlace)
{
    LMatrix4 other = Counting();
    // The -7.5 breaks the regular pattern, so a product that read elements in the wrong order
    // would not pass by chance.
    other.Set(1, 2, -7.5);
    LMatrix4 separate;
    Counting().Multiply(separate, other);

    LMatrix4 into_this = Counting();
    // Here the result is the left operand itself, and it must still equal the product into a
    // separate matrix. Every input element is needed before any output is written.
    into_this.Multiply(into_this, other);
    ExpectEqual(into_this, separate);

    LMatrix4 into_other = other;
    Counting().Multiply(into_other, into_other);
    ExpectEqual(into_other, separate);

    LMatrix4 squared_separately;
    other.Multiply(squared_separately, other);
    LMatrix4 squared = other;
    // Operands and result are all one object, the hardest case of aliasing.
    squared.Multiply(squared, squared);
    ExpectEqual(squared, squared_separately);
}

TEST(Matrix, AssignCopiesEveryElement)
{
    LMatrix4 m;
    m.Assign(Counting());
    ExpectEqual(m, Counting());
}
