#pragma once
// The bounds of what a wide line along a path may cover, in device units:
// every point within half the pen's width of the path, the tips of mitred
// joins whose miter does not exceed the limit, and square caps (on figure
// ends and on the dashes of a styled line). Figures are given point by
// point; the points of a curve may stand for it, as the curve stays within
// them and a join at them reaches no further than the limit allows.
#include <cmath>

#include "winplat/ddi.h"

class UnidrvStrokeBounds
{
public:
    UnidrvStrokeBounds(double halfWidth, ULONG join, ULONG endCap, double miterLimit);

    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    // Ends the figure, joining its end to its start when closed.
    void EndFigure(bool closed);

    bool IsEmpty() const { return empty_; }

    // How far the linear map (x, y) to (a x + c y, b x + d y) stretches a
    // unit length at most and at least (its singular values).
    static double LargestStretch(double a, double b, double c, double d);
    static double SmallestStretch(double a, double b, double c, double d);
    // The pixels whose centres the line may cover, right and bottom
    // exclusive, with room for rounding; empty when nothing was added.
    RECTL GetPixels() const;

private:
    struct Vector {
        double x, y;
    };
    void Include(double x, double y, double reach);
    void Join(const Vector& at, const Vector& in, const Vector& out);

    double halfWidth_;
    double pointReach_;  // how far from a point of the path the pen reaches
    bool miter_;
    double miterLimit_;

    bool empty_ = true;
    double left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;

    // The figure under way: its start, its first direction, its last point
    // and direction.
    bool inFigure_ = false;
    Vector start_{0, 0}, first_{0, 0}, last_{0, 0}, lastDir_{0, 0};
    bool hasDir_ = false;
};
