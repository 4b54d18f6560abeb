// The cairo band renderer: gradient fills of rectangles and triangles.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/unidrv/UnidrvCairoRenderer.h"

namespace {

BYTE* Row(SURFOBJ* pso, LONG y) { return static_cast<BYTE*>(pso->pvScan0) + static_cast<LONG_PTR>(y) * pso->lDelta; }

RECTL Ordered(const RECTL& r)
{
    return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom)};
}

// Twice the signed area of (a, b, p) in units of a quarter pixel, p given
// doubled (so that pixel centres are whole): positive when p lies to the
// right of a -> b with y downward. Vertices span all 32 bits: doubled, their
// differences take 34 bits and the products 68, so the area is worked out
// in 128 bits.
__int128 Edge(const TRIVERTEX& a, const TRIVERTEX& b, LONGLONG px2, LONGLONG py2)
{
    const __int128 dx = 2 * (static_cast<LONGLONG>(b.x) - a.x), dy = 2 * (static_cast<LONGLONG>(b.y) - a.y);
    return dx * (py2 - 2 * static_cast<LONGLONG>(a.y)) - dy * (px2 - 2 * static_cast<LONGLONG>(a.x));
}

// Whether a pixel centre exactly on the edge a -> b belongs to the triangle:
// of two triangles sharing the edge, whose directions are opposite, just
// one takes it.
bool OwnsEdge(const TRIVERTEX& a, const TRIVERTEX& b) { return b.y > a.y || (b.y == a.y && b.x < a.x); }

}  // namespace

BOOL UnidrvCairoRenderer::GradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex,
                                       ULONG nVertex, PVOID pMesh, ULONG nMesh, RECTL* prclExtents,
                                       POINTL* pptlDitherOrg, ULONG ulMode)
{
    if (!IsDrawable(psoDest) || !pVertex || !pMesh)
        return FALSE;
    if (ulMode == GRADIENT_FILL_TRIANGLE)
        return FillTriangles(psoDest, pco, pVertex, nVertex, static_cast<const GRADIENT_TRIANGLE*>(pMesh), nMesh);
    if (ulMode != GRADIENT_FILL_RECT_H && ulMode != GRADIENT_FILL_RECT_V)
        return FALSE;
    const bool horizontal = ulMode == GRADIENT_FILL_RECT_H;
    const GRADIENT_RECT* meshes = static_cast<const GRADIENT_RECT*>(pMesh);
    std::vector<BYTE> colours;
    for (ULONG m = 0; m < nMesh; ++m) {
        if (meshes[m].UpperLeft >= nVertex || meshes[m].LowerRight >= nVertex)
            return FALSE;
        const TRIVERTEX* a = &pVertex[meshes[m].UpperLeft];
        const TRIVERTEX* b = &pVertex[meshes[m].LowerRight];
        RECTL area = Ordered(RECTL{a->x, a->y, b->x, b->y});
        // The colours run from the vertex on the left (top) to the other.
        if (horizontal ? a->x > b->x : a->y > b->y)
            std::swap(a, b);
        Area clip = ReadClip(psoDest, pco, area);
        if (clip == Area::Failed)
            return FALSE;
        if (clip == Area::Missed)
            continue;
        if (clip_.HasPath() && !MaskClipPath(psoDest))
            return FALSE;
        // Each pixel takes the colour at its centre: the 16-bit channels
        // interpolated, their high bytes stored. Only the visible part of
        // the gradient is worked out.
        const RECTL& box = clip_.GetBox();
        const LONGLONG start = horizontal ? area.left : area.top;
        const double length = static_cast<double>(horizontal ? static_cast<LONGLONG>(area.right) - area.left
                                                             : static_cast<LONGLONG>(area.bottom) - area.top);
        const LONG visible = horizontal ? box.left : box.top;
        const LONG count = horizontal ? box.right - box.left : box.bottom - box.top;
        colours.resize(static_cast<size_t>(count) * 3);
        const COLOR16 from[3] = {a->Blue, a->Green, a->Red};
        const COLOR16 to[3] = {b->Blue, b->Green, b->Red};
        for (LONG i = 0; i < count; ++i) {
            double t = (static_cast<double>(visible + i - start) + 0.5) / length;
            for (int c = 0; c < 3; ++c)
                colours[static_cast<size_t>(i) * 3 + c] = static_cast<BYTE>((from[c] + (to[c] - from[c]) * t) / 256);
        }
        const BYTE* mask = clip_.HasPath() ? mask_.Pixels() : nullptr;
        for (const RECTL& r : clip_.GetRects()) {
            for (LONG y = r.top; y < r.bottom; ++y) {
                BYTE* row = Row(psoDest, y);
                const BYTE* maskRow = mask ? mask + static_cast<LONG_PTR>(y) * mask_.Stride() : nullptr;
                if (!maskRow && r.right > r.left) {
                    // Unmasked, a row is one copy: of the colours in order
                    // across, or of its one colour down, doubled until it
                    // fills the row.
                    BYTE* start = row + static_cast<LONG_PTR>(r.left) * 3;
                    const size_t total = static_cast<size_t>(r.right - r.left) * 3;
                    if (horizontal) {
                        memcpy(start, &colours[static_cast<size_t>(r.left - visible) * 3], total);
                        continue;
                    }
                    memcpy(start, &colours[static_cast<size_t>(y - visible) * 3], 3);
                    for (size_t done = 3; done < total;) {
                        const size_t n = std::min(done, total - done);
                        memcpy(start + done, start, n);
                        done += n;
                    }
                    continue;
                }
                for (LONG x = r.left; x < r.right; ++x) {
                    if (maskRow && !maskRow[x])
                        continue;
                    const BYTE* colour = &colours[static_cast<size_t>((horizontal ? x : y) - visible) * 3];
                    memcpy(row + static_cast<LONG_PTR>(x) * 3, colour, 3);
                }
            }
        }
    }
    return TRUE;
}

BOOL UnidrvCairoRenderer::FillTriangles(SURFOBJ* psoDest, CLIPOBJ* pco, const TRIVERTEX* pVertex, ULONG nVertex,
                                        const GRADIENT_TRIANGLE* meshes, ULONG nMesh)
{
    for (ULONG m = 0; m < nMesh; ++m) {
        if (meshes[m].Vertex1 >= nVertex || meshes[m].Vertex2 >= nVertex || meshes[m].Vertex3 >= nVertex)
            return FALSE;
        const TRIVERTEX* v[3] = {&pVertex[meshes[m].Vertex1], &pVertex[meshes[m].Vertex2], &pVertex[meshes[m].Vertex3]};
        __int128 area = Edge(*v[0], *v[1], 2 * static_cast<LONGLONG>(v[2]->x), 2 * static_cast<LONGLONG>(v[2]->y));
        if (area == 0)
            continue;
        if (area < 0) {
            std::swap(v[1], v[2]);
            area = -area;
        }
        const RECTL reach{std::min({v[0]->x, v[1]->x, v[2]->x}), std::min({v[0]->y, v[1]->y, v[2]->y}),
                          std::max({v[0]->x, v[1]->x, v[2]->x}), std::max({v[0]->y, v[1]->y, v[2]->y})};
        const bool owns[3] = {OwnsEdge(*v[1], *v[2]), OwnsEdge(*v[2], *v[0]), OwnsEdge(*v[0], *v[1])};
        // From one pixel to the next on a row, each weight changes by the
        // same amount: four times the edge's fall.
        const __int128 step[3] = {-4 * (static_cast<__int128>(v[2]->y) - v[1]->y),
                                  -4 * (static_cast<__int128>(v[0]->y) - v[2]->y),
                                  -4 * (static_cast<__int128>(v[1]->y) - v[0]->y)};
        // The corners' channels in the band's order (blue, green, red).
        const double corner[3][3] = {{double(v[0]->Blue), double(v[0]->Green), double(v[0]->Red)},
                                     {double(v[1]->Blue), double(v[1]->Green), double(v[1]->Red)},
                                     {double(v[2]->Blue), double(v[2]->Green), double(v[2]->Red)}};
        const double wholeArea = static_cast<double>(area);
        Area result = ForEachSpan(psoDest, pco, reach, [&](LONG y, LONG left, LONG right) {
            BYTE* row = Row(psoDest, y);
            const LONGLONG py = 2 * static_cast<LONGLONG>(y) + 1;
            const LONGLONG px = 2 * static_cast<LONGLONG>(left) + 1;
            // The weights of the corners at the span's first pixel: the
            // areas opposite them.
            __int128 w[3] = {Edge(*v[1], *v[2], px, py), Edge(*v[2], *v[0], px, py), Edge(*v[0], *v[1], px, py)};
            // The row's pixels inside the triangle run from first to last:
            // worked out from the weights and their steps, so that the
            // pixels outside cost nothing.
            __int128 first = 0, count = static_cast<__int128>(right) - left;
            for (int i = 0; i < 3; ++i) {
                const bool inside = w[i] > 0 || (w[i] == 0 && owns[i]);
                if (!inside) {
                    if (step[i] <= 0)
                        return;
                    // The first k with w + k * step inside.
                    const __int128 k = owns[i] ? (-w[i] + step[i] - 1) / step[i] : -w[i] / step[i] + 1;
                    first = std::max(first, k);
                }
            }
            for (int i = 0; i < 3; ++i) {
                if (step[i] >= 0)
                    continue;
                // The last k with w + k * step still inside, from the first.
                const __int128 at = w[i] + first * step[i];
                if (!(at > 0 || (at == 0 && owns[i])))
                    return;
                const __int128 k = owns[i] ? at / -step[i] : (at - 1) / -step[i];
                count = std::min(count, first + k + 1);
            }
            if (first >= count)
                return;
            for (int i = 0; i < 3; ++i)
                w[i] += first * step[i];
            for (LONG x = static_cast<LONG>(left + first); x < static_cast<LONG>(left + count);
                 ++x, w[0] += step[0], w[1] += step[1], w[2] += step[2]) {
                BYTE* pixel = row + static_cast<LONG_PTR>(x) * 3;
                const double weights[3] = {static_cast<double>(w[0]), static_cast<double>(w[1]),
                                           static_cast<double>(w[2])};
                for (int c = 0; c < 3; ++c) {
                    const double value =
                        (weights[0] * corner[0][c] + weights[1] * corner[1][c] + weights[2] * corner[2][c]) / wholeArea;
                    pixel[c] = static_cast<BYTE>(std::min(65535.0, std::max(0.0, value)) / 256);
                }
            }
        });
        if (result == Area::Failed)
            return FALSE;
    }
    return TRUE;
}
