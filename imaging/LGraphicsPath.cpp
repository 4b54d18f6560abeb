// LGraphicsPath: figures, curves and the geometry of a GDI+ path.
#include "imaging/LGraphicsPath.h"

#include <cmath>

#include "foundation/LNumeric.h"
#include "foundation/LOwner.h"
#include "imaging/ApplyLineStyleToPen.h"
#include "imaging/ApplyTextFormat.h"
#include "imaging/LTextFormat.h"
#include "imaging/FontAttributes.h"

namespace {

// The flatness of every flattened or widened copy.
constexpr float kFlatness = 0.25f;

Gdiplus::PointF ToPointF(const LPointF& point) { return Gdiplus::PointF(point.X(), point.Y()); }

// Points of the caller's x, y pairs; GDI+'s PointF is the same two floats.
const Gdiplus::PointF* AsPointFs(const float* points)
{
    // The cast below relies on this layout.
    static_assert(sizeof(Gdiplus::PointF) == 2 * sizeof(float), "a GDI+ point is two floats");
    return reinterpret_cast<const Gdiplus::PointF*>(points);
}

}  // namespace

// New paths use alternate (even-odd) filling until SetFillMode changes it.
LGraphicsPath::LGraphicsPath() : path(Gdiplus::FillModeAlternate) {}

LGraphicsPath::~LGraphicsPath() = default;

void LGraphicsPath::SetFillMode(bool winding)
{
    path.SetFillMode(winding ? Gdiplus::FillModeWinding : Gdiplus::FillModeAlternate);
}

bool LGraphicsPath::IsWindingFill() const { return path.GetFillMode() == Gdiplus::FillModeWinding; }

void LGraphicsPath::StartFigure() { path.StartFigure(); }

void LGraphicsPath::CloseFigure() { path.CloseFigure(); }

// count is the number of points, so points holds 2 * count floats.
void LGraphicsPath::AddLines(const float* points, int32_t count) { path.AddLines(AsPointFs(points), count); }

void LGraphicsPath::AddBeziers(const float* points, int32_t count) { path.AddBeziers(AsPointFs(points), count); }

void LGraphicsPath::AddBezier(const LPointF& p0, const LPointF& p1, const LPointF& p2, const LPointF& p3)
{
    path.AddBezier(ToPointF(p0), ToPointF(p1), ToPointF(p2), ToPointF(p3));
}

void LGraphicsPath::AddBezierFromLastPoint(const LPointF& p1, const LPointF& p2, const LPointF& p3)
{
    LPointF last;
    // On an empty path nothing is added.
    if (GetLastPoint(last))
        AddBezier(last, p1, p2, p3);
}

void LGraphicsPath::AddRectangle(float x, float y, float width, float height)
{
    path.AddRectangle(Gdiplus::RectF(x, y, width, height));
}

void LGraphicsPath::AddEllipse(float cx, float cy, float rx, float ry)
{
    // Turns the centre and radii into a bounding box: with cx 10 and rx 4, the box starts at x 6
    // and is 8 wide.
    path.AddEllipse(cx - rx, cy - ry, 2 * rx, 2 * ry);
}

void LGraphicsPath::AddArc(float x, float y, float width, float height, float start, float sweep, float rotation)
{
    // Example: a start of -90 becomes 270; a start still below 0 after the shift is clamped to 0.
    if (start < 0)
        start += 360;
    start = LClampFloat(start, 0, 360);
    rotation = LClampFloat(rotation, -360, 360);
    sweep = LClampFloat(sweep, -360, 360);
    double rx = std::fabs(width / 2.0);
    double ry = std::fabs(height / 2.0);
    // A flat box has no ellipse: the parametric angles below would divide
    // by zero.
    if (!(rx > 0) || !(ry > 0))
        return;
    double cx = x + rx;
    double cy = y + ry;
    double theta = LDegreesToRadians(rotation);
    double sinTheta = std::sin(theta);
    double cosTheta = std::cos(theta);
    double step = sweep < 0 ? -45.0 : 45.0;
    // The sweep is split into pieces of at most 45 degrees: a sweep of 100 gives ceil(2.22) = 3
    // pieces of 45, 45 and 10, and a sweep of 0 gives no pieces and adds nothing.
    int pieces = static_cast<int>(std::ceil(sweep / step));
    // The point of the rotated ellipse at the parameter eta, and its
    // derivative there.
    auto pointAt = [&](double eta, double& px, double& py) {
        px = cx + rx * cosTheta * std::cos(eta) - ry * sinTheta * std::sin(eta);
        py = cy + rx * sinTheta * std::cos(eta) + ry * cosTheta * std::sin(eta);
    };
    auto derivativeAt = [&](double eta, double& dx, double& dy) {
        dx = -rx * cosTheta * std::sin(eta) - ry * sinTheta * std::cos(eta);
        dy = -rx * sinTheta * std::sin(eta) + ry * cosTheta * std::cos(eta);
    };
    double acc = 0;
    for (int i = 0; i < pieces; ++i) {
        double a1 = LDegreesToRadians(start + acc);
        acc += step;
        // The last piece is trimmed so the pieces together cover exactly the sweep.
        if (std::fabs(sweep) < std::fabs(acc))
            acc = sweep;
        double a2 = LDegreesToRadians(start + acc);
        // Parametric angles of the ellipse for the true angles a1 and a2.
        double eta1 = std::atan2(std::sin(a1) / ry, std::cos(a1) / rx);
        double eta2 = std::atan2(std::sin(a2) / ry, std::cos(a2) / rx);
        double half = std::tan((eta2 - eta1) / 2);
        // k scales each end's derivative to place the inner control points of a cubic that follows
        // this piece of the ellipse.
        double k = std::sin(eta2 - eta1) * (std::sqrt(4 + 3 * half * half) - 1) / 3;
        double p1x, p1y, p2x, p2y, d1x, d1y, d2x, d2y;
        pointAt(eta1, p1x, p1y);
        pointAt(eta2, p2x, p2y);
        derivativeAt(eta1, d1x, d1y);
        derivativeAt(eta2, d2x, d2y);
        LPointF p1(static_cast<float>(p1x), static_cast<float>(p1y));
        LPointF q1(static_cast<float>(p1x + k * d1x), static_cast<float>(p1y + k * d1y));
        LPointF q2(static_cast<float>(p2x - k * d2x), static_cast<float>(p2y - k * d2y));
        LPointF p2(static_cast<float>(p2x), static_cast<float>(p2y));
        // The first piece starts from its own computed point, and each later one continues from
        // the path's last point, which is the previous piece's end.
        if (i == 0)
            AddBezier(p1, q1, q2, p2);
        else
            AddBezierFromLastPoint(q1, q2, p2);
    }
}

void LGraphicsPath::AddQuadratic(const LPointF& p0, const LPointF& c, const LPointF& p2)
{
    // Each cubic control point lies two thirds of the way from an end point toward c, which traces
    // the same curve as the quadratic.
    LPointF c1((p0.X() + 2 * c.X()) / 3, (p0.Y() + 2 * c.Y()) / 3);
    LPointF c2((p2.X() + 2 * c.X()) / 3, (p2.Y() + 2 * c.Y()) / 3);
    AddBezier(p0, c1, c2, p2);
}

void LGraphicsPath::AddQuadraticFromLastPoint(const LPointF& c, const LPointF& p2)
{
    LPointF last;
    if (GetLastPoint(last))
        AddQuadratic(last, c, p2);
}

void LGraphicsPath::AddString(const WCHAR* text, const FontAttributes& font, const LTextFormat& format,
                              const LPointF& origin)
{
    // A count of -1 tells GDI+ to read up to the terminator.
    AddStringN(text, -1, font, format, origin);
}

void LGraphicsPath::AddStringN(const WCHAR* text, int32_t count, const FontAttributes& font,
                               const LTextFormat& format, const LPointF& origin)
{
    Gdiplus::StringFormat stringFormat(0, 0);
    ApplyTextFormat(stringFormat, format);
    Gdiplus::FontFamily family(font.GetFaceName(), nullptr);
    // The font's style flags are handed to GDI+ unchanged, and its size is used as the em size.
    path.AddString(text, count, &family, font.GetFlags(), font.GetSize(), ToPointF(origin), &stringFormat);
}

void LGraphicsPath::Widen(float width, const LineStyle* style)
{
    // The pen's colour plays no part; only its width and line style shape the outline.
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), width);
    if (style)
        ApplyLineStyleToPen(pen, *style);
    // Widens this path in place, whereas the bounds queries work on a clone.
    path.Widen(&pen, nullptr, kFlatness);
}

namespace {

void ToBounds(const Gdiplus::RectF& rect, LRectF& bounds)
{
    bounds = LRectF(rect.X, rect.Y, rect.X + rect.Width, rect.Y + rect.Height);
}

}  // namespace

void LGraphicsPath::GetFlattenedBounds(LRectF& bounds) const
{
    // Flattening a clone keeps the path's own curves intact.
    LOwner<Gdiplus::GraphicsPath> copy(path.Clone());
    // When the clone cannot be made, bounds is left as it was.
    if (!copy.IsSet())
        return;
    copy.Get()->Flatten(nullptr, kFlatness);
    Gdiplus::RectF rect;
    copy.Get()->GetBounds(&rect, nullptr, nullptr);
    ToBounds(rect, bounds);
}

void LGraphicsPath::GetWidenedBounds(LRectF& bounds, float width, const LineStyle* style) const
{
    // An empty path gives an empty rectangle without widening anything.
    if (IsEmpty()) {
        bounds = LRectF();
        return;
    }
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), width);
    if (style)
        ApplyLineStyleToPen(pen, *style);
    LOwner<Gdiplus::GraphicsPath> copy(path.Clone());
    if (!copy.IsSet())
        return;
    copy.Get()->Widen(&pen, nullptr, kFlatness);
    Gdiplus::RectF rect;
    copy.Get()->GetBounds(&rect, nullptr, nullptr);
    ToBounds(rect, bounds);
}

bool LGraphicsPath::IsOutlineVisible(float x, float y, float width, const LineStyle* style) const
{
    Gdiplus::Pen pen(Gdiplus::Color(255, 0, 0, 0), width);
    if (style)
        ApplyLineStyleToPen(pen, *style);
    // Hit-tests the pen's outline in the path's own coordinates, since no Graphics is passed.
    return path.IsOutlineVisible(x, y, &pen) == TRUE;
}

void LGraphicsPath::GetFlattenedPoints(LArrayOwner<LPointF>& points, int32_t& count) const
{
    count = 0;
    LOwner<Gdiplus::GraphicsPath> copy(path.Clone());
    if (!copy.IsSet())
        return;
    copy.Get()->Flatten(nullptr, kFlatness);
    Gdiplus::PathData data;
    // On failure count stays 0 and points keeps what it held.
    if (copy.Get()->GetPathData(&data) != Gdiplus::Ok || data.Count <= 0)
        return;
    if (!points.Reallocate(static_cast<uint64_t>(data.Count)))
        return;
    for (INT i = 0; i < data.Count; ++i)
        *points.At(static_cast<uint64_t>(i)) = LPointF(data.Points[i].X, data.Points[i].Y);
    // Set last, so a failed reallocation still reports 0 points.
    count = data.Count;
}

bool LGraphicsPath::IsEmpty() const { return path.GetPointCount() == 0; }

bool LGraphicsPath::GetLastPoint(LPointF& point) const
{
    // Checked first, so an empty path reports no point without asking GDI+.
    if (IsEmpty())
        return false;
    Gdiplus::PointF last;
    if (path.GetLastPoint(&last) != Gdiplus::Ok)
        return false;
    point = LPointF(last.X, last.Y);
    return true;
}
