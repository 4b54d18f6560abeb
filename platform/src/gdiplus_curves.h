#pragma once
// Ellipses and elliptical arcs as cubic Beziers.
#include "winplat/gdiplus_types.h"

namespace winplat {
namespace gdiplus {

// The control-point distance of a quarter ellipse, in radii:
// 4 (sqrt 2 - 1) / 3, the standard quarter-circle approximation.
constexpr double kEllipseKappa = 0.5522847498307936;

// The ellipse in the box as 13 points: four Beziers clockwise on a y-down
// page, from the rightmost point back to it.
void EllipseBeziers(double x, double y, double width, double height, Gdiplus::PointF out[13]);

// The arc of the ellipse in the box from startAngle sweeping sweepAngle
// degrees (clamped to [-360, 360]), one Bezier per quarter or less; angles
// are true angles from the centre. Fills out with 1 + 3k points and
// returns that count; 0 for a box without area or a sweep of 0.
int ArcBeziers(double x, double y, double width, double height, double startAngle, double sweepAngle,
               Gdiplus::PointF out[13]);

// Sine and cosine of an angle in degrees, exact at quarter turns.
void SinCosDegrees(double degrees, double* sine, double* cosine);

}  // namespace gdiplus
}  // namespace winplat
