#pragma once
// The benchmarks' busy page: a Letter page at 288 dpi holding 200 polygons
// of 10 segments each about random centres (the same every time), filled
// and stroked by turns in random colours; the strokes 3 pixels wide and
// mitred, or cosmetic.
#include <cmath>
#include <random>

#include "host/unidrv/UnidrvHostOptions.h"
#include "host/unidrv/UnidrvPageProgram.h"

inline UnidrvPageProgram PolygonPage(bool geometric)
{
    std::mt19937 random(288);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    UnidrvPageProgram page;
    for (int i = 0; i < 200; ++i) {
        // Ten segments about a centre, up to 150 pixels out.
        double cx = 150 + unit(random) * (kUnidrvPaperLetter.width - 300);
        double cy = 150 + unit(random) * (kUnidrvPaperLetter.height - 300);
        winplat::engine::PathBuilder path;
        for (int k = 0; k < 10; ++k) {
            double angle = k * 2 * 3.14159265358979 / 10;
            double radius = 40 + unit(random) * 110;
            POINTFIX p{static_cast<FIX>(std::lround((cx + radius * std::cos(angle)) * 16)),
                       static_cast<FIX>(std::lround((cy + radius * std::sin(angle)) * 16))};
            if (k == 0)
                path.MoveTo(p);
            else
                path.LineTo(p);
        }
        path.CloseFigure();
        COLORREF colour = random() & 0xFFFFFF;
        if (i % 2 == 0) {
            page.AddFillPath(path, colour);
            continue;
        }
        UnidrvDrawOp& op = page.AddStrokePath(path, colour);
        op.pen.geometric = geometric;
        op.pen.width = 3;
    }
    return page;
}
