/*
 * Reads a PATHOBJ's batches into three arrays: points, a kind for each point, and figures that
 * index runs of those points. It then serves them to cairo, to a bounds query and to a curve
 * flattener. Read must come first. It clears the earlier path, scales whole-unit paths to FIX,
 * clamps each coordinate, and then turns the tail of any curve run that is not a multiple of three
 * into lines. As a result, AppendFigureTo and FlattenFigure can always take curve points three at
 * a time. The other methods only read the arrays.
 */
#include "host/unidrv/UnidrvPathReader.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "winplat/engine.h"

namespace {

// Clamps to plus or minus kCoordinateLimit; a value of 2^27 comes back as 2^26.
FIX Limit(LONGLONG value)
{
    const LONGLONG limit = UnidrvPathReader::kCoordinateLimit;
    return static_cast<FIX>(std::max(-limit, std::min(limit, value)));
}

// FIX is sixteenths of a pixel, so 32 FIX becomes 2 and then, with the offset, 2.5 in cairo's x.
double CairoX(const POINTFIX& p) { return p.x / 16.0 + UnidrvPathReader::kCairoOffsetX; }
double CairoY(const POINTFIX& p) { return p.y / 16.0 + UnidrvPathReader::kCairoOffsetY; }

}  // namespace

void UnidrvPathReader::Add(POINTFIX point, PointKind kind)
{
    points_.push_back(point);
    kinds_.push_back(kind);
}

bool UnidrvPathReader::Read(PATHOBJ* ppo)
{
    points_.clear();
    kinds_.clear();
    figures_.clear();
    if (!ppo)
        return false;
    // With PO_ALL_INTEGERS the points are whole units; they are widened to LONGLONG before the
    // multiplication by 16 so that the product cannot overflow before Limit.
    const bool whole = (ppo->fl & PO_ALL_INTEGERS) != 0;
    PATHOBJ_vEnumStart(ppo);
    PATHDATA data{};
    bool more = true;
    bool open = false;  // a figure is under way
    while (more) {
        // The last batch comes with FALSE yet still holds points, so the batch is handled before
        // the loop ends.
        more = PATHOBJ_bEnum(ppo, &data) != FALSE;
        // A batch that does not say it begins a subpath while none is open
        // begins one all the same.
        if (data.count != 0 && (!open || (data.flags & PD_BEGINSUBPATH))) {
            // A new figure starts at the current point count with no points yet; it takes
            // resetStyle from the batch that opens it.
            figures_.push_back(Figure{points_.size(), 0, false, (data.flags & PD_RESETSTYLE) != 0});
            open = true;
        }
        // Points in a batch that neither opens a figure nor continues one are dropped.
        if (!open)
            continue;
        Figure& figure = figures_.back();
        for (ULONG i = 0; i < data.count; ++i) {
            const POINTFIX& p = data.pptfx[i];
            points_.push_back(whole ? POINTFIX{Limit(static_cast<LONGLONG>(p.x) * 16),
                                               Limit(static_cast<LONGLONG>(p.y) * 16)}
                                    : POINTFIX{Limit(p.x), Limit(p.y)});
            // A figure's first point is kStart even when its batch is flagged PD_BEZIERS.
            kinds_.push_back(points_.size() - 1 == figure.first ? kStart
                             : (data.flags & PD_BEZIERS)        ? kBezier
                                                                : kLine);
        }
        // The count is refreshed after every batch, because a figure can span several batches.
        figure.count = points_.size() - figure.first;
        if (data.flags & PD_ENDSUBPATH) {
            figure.closed = (data.flags & PD_CLOSEFIGURE) != 0;
            open = false;
        }
    }
    // The points of a curve cut short (a run not a multiple of three) are
    // drawn as lines.
    for (const Figure& figure : figures_) {
        const size_t end = figure.first + figure.count;
        size_t run = 0;
        // The loop runs to end inclusive, so that i == end closes a curve run that reaches the
        // figure's last point. For a run of five curve points, 5 % 3 = 2 and the last two become
        // lines.
        for (size_t i = figure.first + 1; i <= end; ++i) {
            if (i < end && kinds_[i] == kBezier) {
                ++run;
                continue;
            }
            for (size_t k = i - run % 3; k < i; ++k)
                kinds_[k] = kLine;
            run = 0;
        }
    }
    return true;
}

RECTL UnidrvPathReader::GetPixelBounds() const
{
    if (points_.empty())
        return RECTL{0, 0, 0, 0};
    FIX left = points_[0].x, right = left, top = points_[0].y, bottom = top;
    for (const POINTFIX& p : points_) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Floor, less one, on the low sides and floor, plus two, on the high sides leave one spare
    // pixel each way. For example, x from 16 to 40 FIX gives left 0 and right 4.
    return RECTL{FXTOLFLOOR(left) - 1, FXTOLFLOOR(top) - 1, FXTOLFLOOR(right) + 2, FXTOLFLOOR(bottom) + 2};
}

void UnidrvPathReader::AppendFigureTo(cairo_t* cr, size_t index) const
{
    const Figure& figure = figures_[index];
    const size_t end = figure.first + figure.count;
    cairo_move_to(cr, CairoX(points_[figure.first]), CairoY(points_[figure.first]));
    for (size_t i = figure.first + 1; i < end; ++i) {
        const POINTFIX& p = points_[i];
        // Taking three points only while all three lie inside the figure keeps the index within
        // it; after Read's demotion every kBezier starts a full group.
        if (kinds_[i] == kBezier && i + 2 < end) {
            const POINTFIX& q = points_[i + 1];
            const POINTFIX& r = points_[i + 2];
            cairo_curve_to(cr, CairoX(p), CairoY(p), CairoX(q), CairoY(q), CairoX(r), CairoY(r));
            i += 2;
        } else {
            cairo_line_to(cr, CairoX(p), CairoY(p));
        }
    }
    if (figure.closed)
        cairo_close_path(cr);
}

void UnidrvPathReader::AppendTo(cairo_t* cr) const
{
    for (size_t i = 0; i < figures_.size(); ++i)
        AppendFigureTo(cr, i);
}

void UnidrvPathReader::FlattenFigure(size_t index, std::vector<POINTFIX>* polyline) const
{
    polyline->clear();
    const Figure& figure = figures_[index];
    const size_t end = figure.first + figure.count;
    // Working relative to the start keeps the doubles small and makes the result move exactly with
    // the figure.
    const POINTFIX origin = points_[figure.first];
    polyline->push_back(origin);
    for (size_t i = figure.first + 1; i < end; ++i) {
        if (kinds_[i] != kBezier || i + 2 >= end) {
            polyline->push_back(points_[i]);
            continue;
        }
        // The curve relative to the figure's start, in FIX.
        const POINTFIX& s = polyline->back();
        double x[4] = {static_cast<double>(s.x - origin.x), static_cast<double>(points_[i].x - origin.x),
                       static_cast<double>(points_[i + 1].x - origin.x),
                       static_cast<double>(points_[i + 2].x - origin.x)};
        double y[4] = {static_cast<double>(s.y - origin.y), static_cast<double>(points_[i].y - origin.y),
                       static_cast<double>(points_[i + 1].y - origin.y),
                       static_cast<double>(points_[i + 2].y - origin.y)};
        // A cubic stays within 3/4 of its largest second difference over n^2
        // of its chords when cut into n pieces; 1.6 FIX is a tenth of a pixel.
        double d1 = std::hypot(x[0] - 2 * x[1] + x[2], y[0] - 2 * y[1] + y[2]);
        double d2 = std::hypot(x[1] - 2 * x[2] + x[3], y[1] - 2 * y[2] + y[3]);
        // For example, a largest second difference of 100 FIX gives sqrt(0.75 * 100 / 1.6), about
        // 6.85, so seven pieces.
        double pieces = std::ceil(std::sqrt(0.75 * std::max(d1, d2) / 1.6));
        // At least one piece and at most 1024; with one piece the inner loop adds nothing, and the
        // curve becomes a single line to its end point.
        int n = pieces >= 1 ? static_cast<int>(std::min(pieces, 1024.0)) : 1;
        for (int k = 1; k < n; ++k) {
            double t = static_cast<double>(k) / n, u = 1 - t;
            double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            double px = a * x[0] + b * x[1] + c * x[2] + d * x[3];
            double py = a * y[0] + b * y[1] + c * y[2] + d * y[3];
            polyline->push_back(POINTFIX{origin.x + static_cast<FIX>(std::lround(px)),
                                         origin.y + static_cast<FIX>(std::lround(py))});
        }
        // The end point is copied, not computed, so joints between segments carry no rounding.
        polyline->push_back(points_[i + 2]);
        i += 2;
    }
    if (figure.closed)
        polyline->push_back(origin);
}

