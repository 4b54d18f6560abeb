// Ellipses and elliptical arcs as cubic Beziers.
#include "gdiplus_curves.h"

#include <cmath>

using Gdiplus::PointF;
using Gdiplus::REAL;

namespace winplat {
namespace gdiplus {
namespace {

// The curves are worked in double and narrowed only when stored.
PointF ToPoint(double x, double y) { return PointF(static_cast<REAL>(x), static_cast<REAL>(y)); }

}  // namespace

void SinCosDegrees(double degrees, double* sine, double* cosine)
{
    // fmod keeps the sign, so negative angles are moved into [0,360). For example, -90 gives 270,
    // which is quarter 3, so sin is -1 and cos is 0.
    double turn = std::fmod(degrees, 360.0);
    if (turn < 0)
        turn += 360.0;
    // Quarter turns come from the tables, so sin 180 is exactly 0 rather than a tiny residue of
    // the sine of pi.
    if (turn == 0 || turn == 90 || turn == 180 || turn == 270) {
        static const double kSin[4] = {0, 1, 0, -1};
        static const double kCos[4] = {1, 0, -1, 0};
        int quarter = static_cast<int>(turn / 90);
        *sine = kSin[quarter];
        *cosine = kCos[quarter];
        return;
    }
    double radians = turn * (M_PI / 180.0);
    *sine = std::sin(radians);
    *cosine = std::cos(radians);
}

// Each quarter is a Bezier whose handles stick out kappa radii from its ends. There are 13 points
// in all: the start point, three per quarter, and a last point equal to the first.
void EllipseBeziers(double x, double y, double width, double height, PointF out[13])
{
    double rx = width / 2, ry = height / 2;
    double cx = x + rx, cy = y + ry;
    double kx = kEllipseKappa * rx, ky = kEllipseKappa * ry;
    const double points[13][2] = {
        {cx + rx, cy},      {cx + rx, cy + ky}, {cx + kx, cy + ry}, {cx, cy + ry},      {cx - kx, cy + ry},
        {cx - rx, cy + ky}, {cx - rx, cy},      {cx - rx, cy - ky}, {cx - kx, cy - ry}, {cx, cy - ry},
        {cx + kx, cy - ry}, {cx + rx, cy - ky}, {cx + rx, cy},
    };
    for (int i = 0; i < 13; ++i)
        out[i] = ToPoint(points[i][0], points[i][1]);
}

int ArcBeziers(double x, double y, double width, double height, double startAngle, double sweepAngle,
               PointF out[13])
{
    // A zero or non-finite input yields no points.
    if (width == 0 || height == 0 || sweepAngle == 0 || !std::isfinite(startAngle) || !std::isfinite(sweepAngle))
        return 0;
    double sweep = sweepAngle > 360 ? 360 : (sweepAngle < -360 ? -360 : sweepAngle);
    double rx = std::fabs(width) / 2, ry = std::fabs(height) / 2;
    double cx = x + width / 2, cy = y + height / 2;
    // The epsilon keeps a sweep of exactly 90 at one piece. A sweep of 135 needs 2 pieces and 7
    // points; at most 4 pieces fit the 13 slots of out.
    int pieces = static_cast<int>(std::ceil(std::fabs(sweep) / 90 - 1e-12));
    if (pieces < 1)
        pieces = 1;

    // The point at a true angle a is (cx + rx cos e, cy + ry sin e) for the
    // parameter e with tan e = (rx / ry) tan a.
    double prevCos = 0, prevSin = 0, prevEta = 0;
    int count = 0;
    for (int i = 0; i <= pieces; ++i) {
        double s, c;
        SinCosDegrees(startAngle + sweep * i / pieces, &s, &c);
        // Scaling cos by ry and sin by rx gives tan e = (rx / ry) tan a. Normalising by length
        // then yields cos e and sin e.
        double ex = ry * c, ey = rx * s;
        double length = std::hypot(ex, ey);
        double cosEta = ex / length, sinEta = ey / length;
        double eta = std::atan2(sinEta, cosEta);
        if (i == 0) {
            out[count++] = ToPoint(cx + rx * cosEta, cy + ry * sinEta);
        } else {
            // Unwrap so that the parameter moves the way the sweep goes.
            double delta = eta - prevEta;
            while (sweep > 0 && delta <= 0)
                delta += 2 * M_PI;
            while (sweep < 0 && delta >= 0)
                delta -= 2 * M_PI;
            eta = prevEta + delta;
            // This is the tangent length for an arc of delta radians; for delta = pi/2 it equals
            // kEllipseKappa.
            double k = 4.0 / 3.0 * std::tan(delta / 4);
            // The two handles run along the tangents at the previous and current points, scaled by
            // k.
            out[count++] = ToPoint(cx + rx * prevCos - k * rx * prevSin, cy + ry * prevSin + k * ry * prevCos);
            out[count++] = ToPoint(cx + rx * cosEta + k * rx * sinEta, cy + ry * sinEta - k * ry * cosEta);
            out[count++] = ToPoint(cx + rx * cosEta, cy + ry * sinEta);
        }
        prevCos = cosEta;
        prevSin = sinEta;
        prevEta = eta;
    }
    // This removes the rounding gap between a full turn's last point and its first.
    if (std::fabs(sweep) == 360)
        out[count - 1] = out[0];  // a whole turn ends exactly where it began
    return count;
}

}  // namespace gdiplus
}  // namespace winplat
