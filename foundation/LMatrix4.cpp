/*
 * Builds the identity, copies elements and multiplies matrices, taking each product into a
 * temporary before result is touched.
 */
#include "foundation/LMatrix4.h"

LMatrix4::LMatrix4()
{
    // Ones on the diagonal, where row equals column, and zeros elsewhere.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            Set(row, column, row == column ? 1.0 : 0.0);
}

void LMatrix4::Assign(const LMatrix4& other)
{
    for (int i = 0; i < 16; ++i)
        elements_[i] = other.elements_[i];
}

LMatrix4& LMatrix4::Multiply(LMatrix4& result, const LMatrix4& other) const
{
    LMatrix4 product;
    // Row i of this matrix times column j of other, in the order the header promises.
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += Get(i, k) * other.Get(k, j);
            product.Set(i, j, sum);
        }
    }
    result.Assign(product);
    return result;
}
