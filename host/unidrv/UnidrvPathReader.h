#pragma once
// A PATHOBJ read whole into figures of FIX points (whole-unit paths scaled
// to FIX), for the band renderer to fill, stroke or clip with. Coordinates
// are kept within +-2^26 FIX (4 million pixels) so that nothing later
// overflows; a path that reaches further is drawn as if cut there.
//
// Pixel convention of AppendTo, by which cairo strokes (fills and clip paths
// are worked out by UnidrvFillSpans, centres at (x + 1/2, y + 1/2)): pixel
// centres at the integer points of device space, a pixel belonging to a
// shape when its centre lies inside. Cairo samples a pixel at its middle
// (x + 0.5, y + 0.5), so AppendTo moves the path by half a pixel; rows move
// 1/256 pixel less, so that a centre exactly on a horizontal edge belongs
// to the shape below the edge, and cairo puts a centre on a vertical edge
// in the shape to its right. Centres within cairo's precision (1/256 pixel)
// of a slanted edge, and pixels at the tip of a sharp corner, may fall
// either way.
#include <vector>

#include "winplat/ddi.h"

typedef struct _cairo cairo_t;

class UnidrvPathReader
{
public:
    enum PointKind : BYTE {
        kStart,   // a figure's first point
        kLine,    // a line to the point
        kBezier,  // one of a curve's three points
    };
    struct Figure {
        size_t first;     // its start point's index
        size_t count;     // its points, the start included
        bool closed;      // PD_CLOSEFIGURE
        bool resetStyle;  // PD_RESETSTYLE: a styled line starts its style anew
    };

    // Reads the whole path from its first batch on, forgetting the last
    // one read. False without a path.
    bool Read(PATHOBJ* ppo);

    const std::vector<Figure>& GetFigures() const { return figures_; }
    const std::vector<POINTFIX>& GetPoints() const { return points_; }
    const std::vector<BYTE>& GetKinds() const { return kinds_; }
    bool IsEmpty() const { return points_.empty(); }
    // The pixels whose centres the points' hull may hold, right and bottom
    // exclusive, a pixel spare on each side; empty when there are no points.
    RECTL GetPixelBounds() const;

    // Adds every figure (or one) to cairo's current path in cairo's pixel
    // space; the context's matrix must be the identity.
    void AppendTo(cairo_t* cr) const;
    void AppendFigureTo(cairo_t* cr, size_t figure) const;
    // A figure as a polyline, curves flattened to within a tenth of a
    // pixel, the start repeated at the end of a closed figure. Flattening
    // works relative to the figure's start, so a figure moved by whole FIX
    // units gives the same polyline moved.
    void FlattenFigure(size_t figure, std::vector<POINTFIX>* polyline) const;

    static constexpr FIX kCoordinateLimit = 1 << 26;
    // Cairo's pixel space from device space (see above).
    static constexpr double kCairoOffsetX = 0.5;
    static constexpr double kCairoOffsetY = 0.5 - 1.0 / 256.0;

private:
    void Add(POINTFIX point, PointKind kind);

    std::vector<POINTFIX> points_;
    std::vector<BYTE> kinds_;
    std::vector<Figure> figures_;
};
