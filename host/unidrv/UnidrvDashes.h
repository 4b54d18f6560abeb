#pragma once
// A geometric line's style, walked along its figures and cut into dashes:
// each dash is a polyline of its own, for the stroker to cap and to join
// where it bends. Dashes and gaps alternate through the style array from
// its first entry (a gap with LA_STARTGAP); an odd count repeats with
// dashes and gaps swapped. Lengths are world units, measured through the
// inverse of the pen's world-to-device transform. The style goes on from
// figure to figure and starts anew at a figure that asks for it
// (PD_RESETSTYLE). On a closed figure, a dash running over its start joins
// the dash it started with. A style whose period is shorter than a device
// pixel draws the line solid, as does a line cut into more than a million
// dashes from there on.
//
// (Cairo can dash, but it leaves out the caps of dashes beyond its limits
// even where they reach into them, so a dashed line would change with the
// band it is drawn in.)
#include <vector>

#include "winplat/ddi.h"

class UnidrvDashes
{
public:
    struct Point {
        double x, y;  // device pixels
    };
    struct Dash {
        std::vector<Point> points;
        bool closed = false;  // the whole of a closed figure, without a gap
    };

    // Takes the style of a geometric line; false when it has none (or one
    // without length, more than 64 entries, or a length that is negative
    // or not a number), which draws the line solid.
    bool Start(const LINEATTRS* attrs);
    // The device-to-world transform of lengths: (x, y) to
    // (a x + c y, b x + d y).
    void SetMeasure(double a, double b, double c, double d);
    // For a pen with round or square caps (width in world units): each
    // dash is drawn shorter by the width, not below a point, and the gap
    // after it takes what it lost, so that its caps end where the style's
    // dash would and the period stays; a dash no longer than the width
    // becomes a dot (the PDF writer writes capped dashes so too).
    void FitCaps(double width);
    void ResetStyle() { travelled_ = 0; }
    // Cuts a figure given as a polyline (FIX; a closed figure ends at its
    // start) and adds its dashes to dashes.
    void Cut(const std::vector<POINTFIX>& polyline, bool closed, std::vector<Dash>* dashes);

private:
    double Measure(double dx, double dy) const;
    // The style's period is shorter than a device pixel in every direction.
    bool IsFinerThanAPixel() const;

    std::vector<double> entries_;  // an even count: dash, gap, dash, ...
    bool startGap_ = false;        // entries_[0] is a gap
    double period_ = 0;
    size_t cuts_ = 0;              // dash ends made since Start
    double travelled_ = 0;  // world units from where the style started
    double a_ = 1, b_ = 0, c_ = 0, d_ = 1;
};
