#include "host/unidrv/UnidrvFillSpans.h"

#include <algorithm>

namespace {

LONGLONG FloorDiv(LONGLONG n, LONGLONG d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
LONGLONG CeilDiv(LONGLONG n, LONGLONG d) { return -FloorDiv(-n, d); }

// The first row (column) whose centre, FIX 16 i + 8, is at or past v.
LONGLONG FirstCentreFrom(LONGLONG v) { return CeilDiv(v - 8, 16); }

}  // namespace

void UnidrvFillSpans::AddEdge(const POINTFIX& a, const POINTFIX& b)
{
    if (a.y == b.y)
        return;  // a horizontal edge crosses no row's centre line
    const bool down = a.y < b.y;
    const POINTFIX& top = down ? a : b;
    const POINTFIX& bottom = down ? b : a;
    // A row belongs to the edge when its centre line lies in [top, bottom):
    // the top end in, the bottom end out.
    Edge edge{top.x, top.y, bottom.x, bottom.y, FirstCentreFrom(top.y), FirstCentreFrom(bottom.y), down ? 1 : -1};
    if (edge.firstRow < edge.endRow)
        edges_.push_back(edge);
}

void UnidrvFillSpans::Start(const UnidrvPathReader& path, bool winding)
{
    winding_ = winding;
    edges_.clear();
    for (size_t f = 0; f < path.GetFigures().size(); ++f) {
        path.FlattenFigure(f, &polyline_);
        for (size_t i = 0; i + 1 < polyline_.size(); ++i)
            AddEdge(polyline_[i], polyline_[i + 1]);
        // Filling closes every figure.
        if (!polyline_.empty())
            AddEdge(polyline_.back(), polyline_.front());
    }
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.firstRow < b.firstRow; });
}

void UnidrvFillSpans::ForEachSpan(const RECTL& box, const std::function<void(LONG, LONG, LONG)>& span)
{
    active_.clear();
    size_t next = 0;
    for (LONG y = box.top; y < box.bottom; ++y) {
        while (next < edges_.size() && edges_[next].firstRow <= y)
            active_.push_back(next++);
        active_.erase(std::remove_if(active_.begin(), active_.end(),
                                     [&](size_t e) { return edges_[e].endRow <= y; }),
                      active_.end());
        if (active_.empty()) {
            if (next == edges_.size())
                return;
            continue;
        }
        // Where each edge crosses the row's centre line, x = x0 + (Y - y0)
        // dx / dy exactly, as the first column whose centre is at or right
        // of it: a span between two crossings then holds the centres from
        // the left one (included) to the right one (left out).
        const LONGLONG centre = 16 * static_cast<LONGLONG>(y) + 8;
        crossings_.clear();
        for (size_t e : active_) {
            const Edge& edge = edges_[e];
            const LONGLONG dy = edge.y1 - edge.y0;
            const LONGLONG numerator = edge.x0 * dy + (centre - edge.y0) * (edge.x1 - edge.x0);
            crossings_.push_back(Crossing{CeilDiv(numerator - 8 * dy, 16 * dy), edge.direction});
        }
        std::sort(crossings_.begin(), crossings_.end(),
                  [](const Crossing& a, const Crossing& b) { return a.column < b.column; });
        int count = 0;
        LONGLONG start = 0;
        for (const Crossing& c : crossings_) {
            const bool wasInside = winding_ ? count != 0 : (count & 1) != 0;
            count += winding_ ? c.direction : 1;
            const bool inside = winding_ ? count != 0 : (count & 1) != 0;
            if (!wasInside && inside) {
                start = c.column;
            } else if (wasInside && !inside) {
                const LONGLONG left = std::max<LONGLONG>(start, box.left);
                const LONGLONG right = std::min<LONGLONG>(c.column, box.right);
                if (left < right)
                    span(y, static_cast<LONG>(left), static_cast<LONG>(right));
            }
        }
    }
}
