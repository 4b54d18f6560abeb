#pragma once
// LPointF: a point of two floats, (0, 0) when made. Arrays of points
// (LArrayOwner<LPointF>) take the plain new[] allocation, every point (0, 0).
#include "foundation/LArrayAllocator.h"

class LPointF
{
public:
    LPointF() = default;
    LPointF(float x, float y) : x_(x), y_(y) {}

    float X() const { return x_; }
    float Y() const { return y_; }
    void SetX(float value) { x_ = value; }
    void SetY(float value) { y_ = value; }

private:
    float x_ = 0.0f;
    float y_ = 0.0f;
};
static_assert(sizeof(LPointF) == 8, "a point is two floats");

template <>
struct LArrayAllocator<LPointF> : LPlainArrayAllocator<LPointF> {
};
