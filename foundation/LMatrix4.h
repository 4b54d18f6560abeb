#pragma once
// LMatrix4: a 4 x 4 matrix of doubles, row-major (the element of row r and
// column c is the (4r + c)-th), the identity when made. It is used with row
// vectors: a point is multiplied on the left, so a translation sits in row 3.
class LMatrix4
{
public:
    LMatrix4();

    // row and column are 0 to 3; not tested.
    double Get(int row, int column) const { return elements_[4 * row + column]; }
    void Set(int row, int column, double value) { elements_[4 * row + column] = value; }
    // Copies the 16 elements of other.
    void Assign(const LMatrix4& other);
    // result = this x other, each element summed over k = 0 to 3 in order.
    // The product is finished before result is written, so result may be
    // this matrix or other. Returns result.
    LMatrix4& Multiply(LMatrix4& result, const LMatrix4& other) const;

private:
    double elements_[16];
};
