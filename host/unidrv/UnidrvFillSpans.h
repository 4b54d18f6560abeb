#pragma once
// The pixels a filled path covers, as GDI fills: pixel (x, y) is inside
// when its centre, the device point (x + 1/2, y + 1/2), lies inside the path
// by the fill rule (even-odd, or winding). A centre exactly on an edge is
// inside on a top or left edge and outside on a bottom or right one, so two
// shapes that share an edge share none of its pixels, and a rectangle from
// (l, t) to (r, b) in whole units covers columns l to r - 1 and rows t to
// b - 1. The test is exact in FIX: a shape thinner than a pixel shows where
// it covers a centre, and only there.
//
// Every figure is filled closed; curves are flattened as
// UnidrvPathReader::FlattenFigure flattens them.
//
//   spans.Start(path, winding);
//   spans.ForEachSpan(box, [](LONG y, LONG left, LONG right) { ... });
#include <functional>
#include <vector>

#include "host/unidrv/UnidrvPathReader.h"

class UnidrvFillSpans
{
public:
    // Takes the edges of the path's figures.
    void Start(const UnidrvPathReader& path, bool winding);
    // Calls span(y, left, right) for every run of pixels inside, right
    // exclusive, of the rows and columns of box, row by row from the top.
    void ForEachSpan(const RECTL& box, const std::function<void(LONG, LONG, LONG)>& span);

private:
    // An edge from its upper end (x0, y0) to its lower one, in FIX, with the
    // rows whose centres it crosses, first to end (exclusive); direction +1
    // when the path runs down along it.
    struct Edge {
        LONGLONG x0, y0, x1, y1;
        LONGLONG firstRow, endRow;
        int direction;
    };
    struct Crossing {
        LONGLONG column;  // the first pixel whose centre is at or right of the edge
        int direction;
    };
    void AddEdge(const POINTFIX& a, const POINTFIX& b);

    bool winding_ = false;
    std::vector<Edge> edges_;  // by first row
    std::vector<size_t> active_;
    std::vector<Crossing> crossings_;
    std::vector<POINTFIX> polyline_;
};
