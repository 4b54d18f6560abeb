#include "host/unidrv/UnidrvDashes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr size_t kMaxCuts = 1 << 20;

}  // namespace

bool UnidrvDashes::Start(const LINEATTRS* attrs)
{
    entries_.clear();
    period_ = 0;
    travelled_ = 0;
    cuts_ = 0;
    startGap_ = false;
    // GDI's styles have at most 16 entries; a longer one is drawn solid.
    if (!attrs || !attrs->pstyle || attrs->cstyle == 0 || attrs->cstyle > 64)
        return false;
    // An odd count takes two rounds before it repeats.
    const ULONG count = attrs->cstyle % 2 ? attrs->cstyle * 2 : attrs->cstyle;
    for (ULONG i = 0; i < count; ++i) {
        double length = attrs->pstyle[i % attrs->cstyle].e;
        if (!std::isfinite(length) || length < 0 || length > 1e7) {
            entries_.clear();
            return false;
        }
        entries_.push_back(length);
        period_ += length;
    }
    if (!(period_ > 0)) {
        entries_.clear();
        return false;
    }
    startGap_ = (attrs->fl & LA_STARTGAP) != 0;
    return true;
}

void UnidrvDashes::SetMeasure(double a, double b, double c, double d)
{
    a_ = a;
    b_ = b;
    c_ = c;
    d_ = d;
}

void UnidrvDashes::FitCaps(double width)
{
    if (!(width > 0) || !std::isfinite(width))
        return;
    // A dot keeps a sliver of length along the line: the stroker draws no
    // square cap on a dash of no length, since it has no direction.
    const double sliver = width / 64;
    const size_t count = entries_.size();
    for (size_t i = startGap_ ? 1 : 0; i < count; i += 2) {
        double& dash = entries_[i];
        double& gap = entries_[(i + 1) % count];
        const double fitted = std::min(std::max(dash - width, sliver), dash + gap);
        gap += dash - fitted;
        dash = fitted;
    }
}

double UnidrvDashes::Measure(double dx, double dy) const { return std::hypot(a_ * dx + c_ * dy, b_ * dx + d_ * dy); }

bool UnidrvDashes::IsFinerThanAPixel() const
{
    // A device pixel measures at most the transform's largest stretch (its
    // largest singular value) in the world, so a period below that is
    // shorter than a pixel in every direction.
    const double sum = a_ * a_ + b_ * b_ + c_ * c_ + d_ * d_;
    const double det = a_ * d_ - b_ * c_;
    const double stretch = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
    return period_ < stretch;
}

void UnidrvDashes::Cut(const std::vector<POINTFIX>& polyline, bool closed, std::vector<Dash>* dashes)
{
    if (polyline.empty() || entries_.empty())
        return;
    auto toPoint = [](const POINTFIX& p) { return Point{p.x / 16.0, p.y / 16.0}; };
    if (IsFinerThanAPixel()) {
        // Dashes and gaps below a pixel draw the pen solid: the work stays
        // bounded by the figure's length in pixels, not by its style.
        dashes->emplace_back();
        for (const POINTFIX& p : polyline)
            dashes->back().points.push_back(toPoint(p));
        dashes->back().closed = closed;
        return;
    }
    const size_t count = entries_.size();
    // Where in the style the figure starts: the entry and what is left of it.
    size_t entry = 0;
    double at = std::fmod(travelled_, period_);
    for (size_t step = 0; step < count && at >= entries_[entry]; ++step) {
        at -= entries_[entry];
        entry = (entry + 1) % count;
    }
    double left = std::max(0.0, entries_[entry] - at);
    bool on = (entry % 2 == 0) != startGap_;

    auto start = [&](const POINTFIX& p) { return Point{p.x / 16.0, p.y / 16.0}; };
    const size_t firstDash = dashes->size();
    const bool startsOn = on;
    auto begin = [dashes](const Point& p) {
        dashes->emplace_back();
        dashes->back().points.push_back(p);
    };
    if (on)
        begin(start(polyline[0]));
    bool cut = false;
    for (size_t i = 0; i + 1 < polyline.size(); ++i) {
        const Point p = start(polyline[i]), q = start(polyline[i + 1]);
        const double length = Measure(q.x - p.x, q.y - p.y);
        double done = 0;
        while (length - done >= left && cuts_ < kMaxCuts) {
            done += left;
            const double t = length > 0 ? done / length : 0;
            const Point here{p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t};
            if (on)
                dashes->back().points.push_back(here);
            else
                begin(here);
            on = !on;
            cut = true;
            entry = (entry + 1) % count;
            left = entries_[entry];
            ++cuts_;
        }
        if (cuts_ >= kMaxCuts && !on) {
            begin(q);
            on = true;
        }
        left -= length - done;
        if (on)
            dashes->back().points.push_back(q);
        travelled_ += length;
    }
    if (!closed || !on || !startsOn)
        return;
    // A closed figure without a gap is closed still; one whose first and
    // last dashes meet at its start has them as one dash, joined there.
    if (!cut) {
        dashes->back().closed = true;
    } else if (dashes->size() - firstDash >= 2) {
        std::vector<Point>& last = dashes->back().points;
        const std::vector<Point>& head = (*dashes)[firstDash].points;
        last.insert(last.end(), head.begin() + 1, head.end());
        (*dashes)[firstDash].points = std::move(last);
        dashes->pop_back();
    }
}
