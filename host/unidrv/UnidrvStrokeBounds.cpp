#include "host/unidrv/UnidrvStrokeBounds.h"

#include <algorithm>

namespace {

// Far beyond any page, yet well inside LONG.
constexpr double kPixelLimit = 1 << 30;

LONG ToPixel(double value)
{
    return static_cast<LONG>(std::floor(std::max(-kPixelLimit, std::min(kPixelLimit, value))));
}

}  // namespace

UnidrvStrokeBounds::UnidrvStrokeBounds(double halfWidth, ULONG join, ULONG endCap, double miterLimit)
    : halfWidth_(std::isfinite(halfWidth) && halfWidth > 0 ? halfWidth : 0),
      pointReach_(halfWidth_ * (endCap == ENDCAP_SQUARE ? std::sqrt(2.0) : 1.0)),
      miter_(join == JOIN_MITER),
      miterLimit_(std::isfinite(miterLimit) ? miterLimit : 0)
{
}

void UnidrvStrokeBounds::Include(double x, double y, double reach)
{
    if (empty_) {
        left_ = x - reach;
        right_ = x + reach;
        top_ = y - reach;
        bottom_ = y + reach;
        empty_ = false;
        return;
    }
    left_ = std::min(left_, x - reach);
    right_ = std::max(right_, x + reach);
    top_ = std::min(top_, y - reach);
    bottom_ = std::max(bottom_, y + reach);
}

void UnidrvStrokeBounds::Join(const Vector& at, const Vector& in, const Vector& out)
{
    if (!miter_)
        return;
    // The miter's tip lies along the bisector of the two normals, at half
    // the width over the cosine of half the angle between them; the ratio
    // of the miter to the width is one over that cosine.
    Vector sum{in.x + out.x, in.y + out.y};
    double length = std::hypot(sum.x, sum.y);
    double cosine = length / 2;
    if (cosine <= 0 || 1 / cosine > miterLimit_)
        return;
    double reach = halfWidth_ / cosine;
    // The normals' sum points along the bisector of the directions' normals
    // turned by a right angle: (-y, x) of the directions' sum.
    double nx = -sum.y / length, ny = sum.x / length;
    Include(at.x + nx * reach, at.y + ny * reach, 0);
    Include(at.x - nx * reach, at.y - ny * reach, 0);
}

void UnidrvStrokeBounds::MoveTo(double x, double y)
{
    if (inFigure_)
        EndFigure(false);
    inFigure_ = true;
    start_ = last_ = Vector{x, y};
    hasDir_ = false;
    Include(x, y, pointReach_);
}

void UnidrvStrokeBounds::LineTo(double x, double y)
{
    if (!inFigure_) {
        MoveTo(x, y);
        return;
    }
    double dx = x - last_.x, dy = y - last_.y;
    double length = std::hypot(dx, dy);
    Include(x, y, pointReach_);
    if (!(length > 0))
        return;
    Vector dir{dx / length, dy / length};
    if (hasDir_)
        Join(last_, lastDir_, dir);
    else
        first_ = dir;
    last_ = Vector{x, y};
    lastDir_ = dir;
    hasDir_ = true;
}

void UnidrvStrokeBounds::EndFigure(bool closed)
{
    if (!inFigure_)
        return;
    if (closed && hasDir_) {
        LineTo(start_.x, start_.y);
        Join(start_, lastDir_, first_);
    }
    inFigure_ = false;
}

RECTL UnidrvStrokeBounds::GetPixels() const
{
    if (empty_)
        return RECTL{0, 0, 0, 0};
    // A sixty-fourth of a pixel for the rasteriser's rounding.
    const double slack = 1.0 / 64;
    return RECTL{ToPixel(left_ - slack), ToPixel(top_ - slack), ToPixel(right_ + slack) + 1,
                 ToPixel(bottom_ + slack) + 1};
}

double UnidrvStrokeBounds::LargestStretch(double a, double b, double c, double d)
{
    const double sum = a * a + b * b + c * c + d * d;
    const double det = a * d - b * c;
    return std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
}

double UnidrvStrokeBounds::SmallestStretch(double a, double b, double c, double d)
{
    const double largest = LargestStretch(a, b, c, d);
    return largest > 0 ? std::fabs(a * d - b * c) / largest : 0;
}
