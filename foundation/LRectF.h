#pragma once
// LRectF: a rectangle of four floats in the order left, top, right, bottom.
// Nothing requires left <= right or top <= bottom: the width and height of a
// reversed rectangle are negative.
struct LRectF {
    // All zero.
    LRectF() : left(0), top(0), right(0), bottom(0) {}
    LRectF(float left, float top, float right, float bottom)
        : left(left), top(top), right(right), bottom(bottom)
    {
    }

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    float CenterX() const { return left + (right - left) / 2; }
    float CenterY() const { return top + (bottom - top) / 2; }

    float left;
    float top;
    float right;
    float bottom;
};
static_assert(sizeof(LRectF) == 16, "a rectangle is four floats");
