/*
 * Plays a page program through the device's DDI router as GDI drives a banding driver. PlayPage
 * brackets the page with DrvStartPage, DrvStartBanding, one DrvNextBand per band and DrvSendPage,
 * and checks that every band origin is (0, k * band height). PlayBand walks all operations in
 * program order for each band: text goes to PlayText with layouts cached in one UnidrvTextRuns for
 * the whole page, and everything else goes to PlayOp, whose raster kinds go on to PlayRaster. Each
 * operation's bounds are cut to the band, and operations that miss it are skipped. Clip, brush,
 * path and transform objects are built in band coordinates by moving everything up by the band's
 * top, and BandObjects frees them when the operation returns.
 */
#include "host/unidrv/UnidrvPagePlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "host/unidrv/UnidrvDescribe.h"
#include "host/unidrv/UnidrvRasterObjects.h"
#include "host/unidrv/UnidrvStrokeBounds.h"
#include "winplat/engine_build.h"

using winplat::engine::PathBuilder;
using winplat::engine::PathFigure;
using winplat::engine::PathRun;

namespace {

// The result may be inverted when the rectangles do not overlap; IsEmpty treats that as empty.
RECTL Intersect(const RECTL& a, const RECTL& b)
{
    return RECTL{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

// Right and bottom edges are exclusive, so a zero width or height counts as empty.
bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }

// Shared edges count as inside.
bool Contains(const RECTL& outer, const RECTL& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// y - dy held at what a LONG holds: the engine lays far text out at the
// ends of 32 bits, which the band's top must not wrap round.
LONG Up(LONG y, LONG dy)
{
    const LONGLONG moved = static_cast<LONGLONG>(y) - dy;
    // For y = INT32_MIN + 5 and dy = 100 the result stays at INT32_MIN instead of wrapping to a
    // large positive row.
    return static_cast<LONG>(std::max<LONGLONG>(INT32_MIN, std::min<LONGLONG>(INT32_MAX, moved)));
}

RECTL MoveUp(const RECTL& r, LONG dy) { return RECTL{r.left, Up(r.top, dy), r.right, Up(r.bottom, dy)}; }

// Bounds of every point, curve control points included, which enclose the curves themselves.
// Coordinates are 28.4 fixed point, so the minimum is floored and the maximum ceiled to whole
// pixels. A path with no figures gives the empty rectangle.
RECTL PathBounds(const PathBuilder& path)
{
    bool any = false;
    FIX left = 0, top = 0, right = 0, bottom = 0;
    auto take = [&](const POINTFIX& p) {
        if (!any) {
            left = right = p.x;
            top = bottom = p.y;
            any = true;
            return;
        }
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    };
    for (const PathFigure& figure : path.Figures()) {
        take(figure.start);
        for (const PathRun& run : figure.runs) {
            for (const POINTFIX& point : run.points)
                take(point);
        }
    }
    if (!any)
        return RECTL{0, 0, 0, 0};
    // A left edge at FIX 24 (1.5) becomes 1 and a right edge at FIX 40 (2.5) becomes 3, so partly
    // covered pixels are counted.
    return RECTL{FXTOLFLOOR(left), FXTOLFLOOR(top), FXTOLCEILING(right), FXTOLCEILING(bottom)};
}

RECTL Union(const RECTL& a, const RECTL& b)
{
    return RECTL{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

// What a geometric pen may cover along the path, curves by their points:
// half its width (never below a device pixel) on each side, stretched by
// the pen's transform.
RECTL StrokeBounds(const PathBuilder& path, const UnidrvPen& pen)
{
    const XFORML& m = pen.xform;
    // The transform's largest stretch scales the pen width. A stroke at least one device pixel
    // wide gives a half-width of at least 0.5, and a non-finite result falls back to 0.
    double stretch = UnidrvStrokeBounds::LargestStretch(m.eM11, m.eM12, m.eM21, m.eM22);
    double halfWidth = std::max(pen.width * stretch, 1.0) / 2.0;
    UnidrvStrokeBounds bounds(std::isfinite(halfWidth) ? halfWidth : 0, pen.join, pen.endCap, pen.miterLimit);
    for (const PathFigure& figure : path.Figures()) {
        // Dividing by 16 turns 28.4 fixed point into device units.
        bounds.MoveTo(figure.start.x / 16.0, figure.start.y / 16.0);
        for (const PathRun& run : figure.runs) {
            for (const POINTFIX& point : run.points)
                bounds.LineTo(point.x / 16.0, point.y / 16.0);
        }
        // The closed flag decides whether the figure ends in a join or in two caps.
        bounds.EndFigure(figure.closed);
    }
    return bounds.GetPixels();
}

// The same figures dy device units higher up.
PathBuilder MoveUp(const PathBuilder& path, LONG dy)
{
    // LTOFX turns device units into 28.4 fixed point: dy = 100 moves every point up by 1600.
    FIX d = LTOFX(dy);
    PathBuilder moved;
    for (const PathFigure& figure : path.Figures()) {
        // resetStyle is carried over so that line styles restart where they restarted before the
        // move.
        moved.MoveTo(POINTFIX{figure.start.x, figure.start.y - d}, figure.resetStyle);
        for (const PathRun& run : figure.runs) {
            const std::vector<POINTFIX>& p = run.points;
            if (run.bezier) {
                // Bezier runs are taken in triples of two control points and an end point; only
                // complete triples are copied.
                for (size_t i = 0; i + 2 < p.size(); i += 3)
                    moved.BezierTo(POINTFIX{p[i].x, p[i].y - d}, POINTFIX{p[i + 1].x, p[i + 1].y - d},
                                   POINTFIX{p[i + 2].x, p[i + 2].y - d});
            } else {
                for (const POINTFIX& point : p)
                    moved.LineTo(POINTFIX{point.x, point.y - d});
            }
        }
        if (figure.closed)
            moved.CloseFigure();
    }
    return moved;
}

// The clip GDI hands over for one band, or null when the drawing misses the
// band's part of the clip region. visible is the drawing's bounds cut to the
// band, in page coordinates.
CLIPOBJ* MakeClip(const UnidrvClip& clip, const RECTL& bounds, const RECTL& band, const RECTL& visible, LONG top,
                  bool* missed)
{
    *missed = false;
    // A null result with *missed left false means the engine object could not be made, which
    // callers report as E_OUTOFMEMORY.
    switch (clip.kind) {
    case UnidrvClipKind::None:
        // Example: band rows 100 to 200, op bounds rows 150 to 250. They are not contained, so the
        // clip is the visible rows 150 to 200, moved up to 50 to 100.
        return Contains(band, bounds) ? winplat::engine::CreateTrivialClip(MoveUp(bounds, top))
                                      : winplat::engine::CreateRectClip(MoveUp(visible, top));
    case UnidrvClipKind::Rects: {
        std::vector<RECTL> parts;
        for (const RECTL& rect : clip.rects) {
            // Each clip rectangle is cut to the op's part of the band; if none is left, the op is
            // skipped for this band.
            RECTL part = Intersect(rect, visible);
            if (!IsEmpty(part))
                parts.push_back(MoveUp(part, top));
        }
        if (parts.empty()) {
            *missed = true;
            return nullptr;
        }
        return winplat::engine::CreateRegionClip(parts.data(), static_cast<ULONG>(parts.size()));
    }
    case UnidrvClipKind::Path: {
        // A path clip is tested by its point bounds, so a clip whose points reach the band but
        // whose shape does not is still handed over.
        if (IsEmpty(Intersect(PathBounds(clip.path), visible))) {
            *missed = true;
            return nullptr;
        }
        // GDI's clip bounds bound the clip where the drawing touches it:
        // cut to the drawing's bounds and to the band a banding driver
        // draws, as the rectangle clips are.
        RECTL cut = MoveUp(visible, top);
        return winplat::engine::CreatePathClip(MoveUp(clip.path, top), &cut);
    }
    }
    return nullptr;
}

BRUSHOBJ* MakeBrush(const UnidrvBrush& brush, SURFOBJ* band) { return UnidrvCreateBrushObj(brush, band); }

// The engine objects of one operation in one band, freed together.
struct BandObjects {
    CLIPOBJ* clip = nullptr;
    BRUSHOBJ* brush = nullptr;
    BRUSHOBJ* strokeBrush = nullptr;
    PATHOBJ* path = nullptr;
    XFORMOBJ* xform = nullptr;

    // Every early return in PlayOp and PlayText frees whatever was made so far when this goes out
    // of scope.
    ~BandObjects()
    {
        if (clip)
            winplat::engine::DeleteClipObj(clip);
        UnidrvDeleteBrushObj(brush);
        UnidrvDeleteBrushObj(strokeBrush);
        if (path)
            winplat::engine::DeletePathObj(path);
        if (xform)
            winplat::engine::DeleteXformObj(xform);
    }
};

}  // namespace

// Fill rectangles are normalised, so reversed corners (left 10, right 4) give 4 to 10.
RECTL UnidrvPagePlayer::GetBounds(const UnidrvDrawOp& op)
{
    switch (op.kind) {
    case UnidrvDrawKind::FillRect:
        return RECTL{std::min(op.rect.left, op.rect.right), std::min(op.rect.top, op.rect.bottom),
                     std::max(op.rect.left, op.rect.right), std::max(op.rect.top, op.rect.bottom)};
    case UnidrvDrawKind::FillPath:
        return PathBounds(op.path);
    case UnidrvDrawKind::StrokePath:
    case UnidrvDrawKind::StrokeAndFillPath: {
        // Half the pen on each side of the path, and a pixel for rounding;
        // a geometric pen's miter tips and square caps may reach further.
        float width = std::isfinite(op.pen.width) ? std::min(std::max(op.pen.width, 0.0f), 1e6f) : 0.0f;
        // A geometric pen 5 wide reaches (LONG)(2.5 + 0.999) + 1 = 4 pixels; a cosmetic pen
        // reaches 1.
        LONG reach = op.pen.geometric ? static_cast<LONG>(width / 2.0f + 0.999f) + 1 : 1;
        RECTL r = PathBounds(op.path);
        r = RECTL{r.left - reach, r.top - reach, r.right + reach, r.bottom + reach};
        // The union adds what miter tips and caps reach beyond the plain half-width margin.
        return op.pen.geometric ? Union(r, StrokeBounds(op.path, op.pen)) : r;
    }
    case UnidrvDrawKind::Line:
        // One is added because right and bottom edges are exclusive and the line includes its end
        // pixel.
        return RECTL{std::min(op.from.x, op.to.x), std::min(op.from.y, op.to.y), std::max(op.from.x, op.to.x) + 1,
                     std::max(op.from.y, op.to.y) + 1};
    case UnidrvDrawKind::Text:
        // Text bounds come from its laid-out run, which PlayText uses instead.
        break;
    default:
        return UnidrvGetRasterBounds(op);
    }
    return RECTL{0, 0, 0, 0};
}

ROP4 UnidrvPagePlayer::GetRop4(MIX mix)
{
    // Only the low byte, the foreground mix, is used. R2_COPYPEN (13) gives table 12, whose result
    // is P, so rop3 is 0xF0 (pattern copy). An out-of-range code becomes R2_NOP, result D, 0xAA.
    ULONG code = mix & 0xFF;
    if (code < R2_BLACK || code > R2_WHITE)
        code = R2_NOP;
    // Bit (P * 2 + D) of code - 1 is the result for pattern bit P and
    // destination bit D; a ternary code's bit (P * 4 + S * 2 + D) is the
    // result for P, source S and D.
    ULONG table = code - 1;
    ULONG rop3 = 0;
    for (ULONG bit = 0; bit < 8; ++bit) {
        ULONG pattern = (bit >> 2) & 1;
        ULONG dest = bit & 1;
        rop3 |= ((table >> (pattern * 2 + dest)) & 1) << bit;
    }
    // The same code goes in both bytes, so foreground and background are drawn alike.
    return rop3 | (rop3 << 8);
}

HRESULT UnidrvPagePlayer::PlayPage(const UnidrvPageProgram& page, std::string* error)
{
    UnidrvDdiRouter& ddi = device_->GetRouter();
    SURFOBJ* surface = device_->GetPageSurface();
    if (!surface) {
        *error = "the device has no surface";
        return E_FAIL;
    }
    if (!ddi.StartPage(surface)) {
        *error = "DrvStartPage failed";
        return E_FAIL;
    }
    // The origin starts at -1 so that a driver that leaves it unset plays no band, and the count
    // check below then fails.
    POINTL origin{-1, -1};
    // One cache for all bands, so each text op is laid out once per page.
    UnidrvTextRuns runs;
    if (!ddi.StartBanding(surface, &origin)) {
        *error = "DrvStartBanding failed";
        return E_FAIL;
    }
    ULONG played = 0;
    ULONG count = device_->GetBandCount();
    while (origin.x != -1) {
        // With bands of 317 rows, the third band (played = 2) must start at row 634.
        LONG expected = static_cast<LONG>(played) * device_->GetBandHeight();
        // Too many bands, a non-zero x, a row out of sequence or a device no longer banding all
        // stop the page.
        if (played >= count || origin.x != 0 || origin.y != expected || !device_->IsBanding()) {
            *error = UnidrvFormat("band %u reported at %d,%d; expected 0,%d of %u bands", played, origin.x, origin.y,
                                  expected, count);
            return E_FAIL;
        }
        SURFOBJ* band = device_->GetBandSurface();
        HRESULT hr = PlayBand(page, band, origin.y, &runs);
        if (FAILED(hr)) {
            *error = UnidrvFormat("the drawing of band %u could not be made", played);
            return hr;
        }
        // Reset before DrvNextBand, so a driver that does not write an origin ends the loop.
        origin = POINTL{-1, -1};
        if (!ddi.NextBand(band, &origin)) {
            *error = UnidrvFormat("DrvNextBand failed after band %u", played);
            return E_FAIL;
        }
        ++played;
    }
    // Too few bands are caught here; too many are caught at the top of the loop.
    if (played != count) {
        *error = UnidrvFormat("banding ended after %u of %u bands", played, count);
        return E_FAIL;
    }
    if (!ddi.SendPage(surface)) {
        *error = "DrvSendPage failed";
        return E_FAIL;
    }
    return S_OK;
}

HRESULT UnidrvPagePlayer::PlayBand(const UnidrvPageProgram& page, SURFOBJ* band, LONG top, UnidrvTextRuns* runs)
{
    const std::vector<UnidrvDrawOp>& ops = page.GetOps();
    for (size_t i = 0; i < ops.size(); ++i) {
        HRESULT hr = S_OK;
        if (ops[i].kind == UnidrvDrawKind::Text) {
            // The run is laid out on first use and cached by operation index. A null run with a
            // success HRESULT skips the text for this band.
            const UnidrvTextRuns::Run* run = runs->Get(i, ops[i], &hr);
            if (run)
                hr = PlayText(ops[i], *run, band, top);
        } else {
            hr = PlayOp(ops[i], band, top);
        }
        // The first failing operation ends the band and the page.
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

HRESULT UnidrvPagePlayer::PlayText(const UnidrvDrawOp& op, const UnidrvTextRuns::Run& run, SURFOBJ* band, LONG top)
{
    // The band rectangle is in page rows; top is the band's first row.
    RECTL bandRect{0, top, band->sizlBitmap.cx, top + band->sizlBitmap.cy};
    RECTL visible = Intersect(run.bounds, bandRect);
    if (IsEmpty(visible))
        return S_OK;
    BandObjects objects;
    bool missed = false;
    // The trivial-clip test uses the run's laid-out bounds, not GetBounds.
    objects.clip = MakeClip(op.clip, run.bounds, bandRect, visible, top, &missed);
    if (missed)
        return S_OK;
    if (!objects.clip)
        return E_OUTOFMEMORY;

    const UnidrvText& text = op.text;
    const winplat::engine::TextRunLayout& layout = run.layout;
    // A copy, so that the cached layout stays in page coordinates for later bands.
    std::vector<GLYPHPOS> glyphs = layout.glyphs;
    for (GLYPHPOS& glyph : glyphs)
        glyph.ptl.y = Up(glyph.ptl.y, top);
    // Glyph-index output and horizontal text (no escapement) are flagged for the driver.
    FLONG accel = (text.glyphIndex ? SO_GLYPHINDEX_TEXTOUT : 0) | (text.font.lfEscapement == 0 ? SO_HORIZONTAL : 0);
    STROBJ* string = winplat::engine::CreateStrObj(glyphs.data(), static_cast<ULONG>(glyphs.size()),
                                                   text.text.c_str(), MoveUp(layout.background, top), accel);
    objects.brush = MakeBrush(op.brush, band);
    UnidrvBrush background;
    background.colour = text.background;
    // The background brush is made only for opaque text and is handed over as DrvTextOut's opaque
    // brush.
    objects.strokeBrush = text.opaque ? MakeBrush(background, band) : nullptr;
    // Brushes are freed by BandObjects; the string object is not held there, so it is deleted
    // here.
    if (!string || !objects.brush || (text.opaque && !objects.strokeBrush)) {
        if (string)
            winplat::engine::DeleteStrObj(string);
        return E_OUTOFMEMORY;
    }
    // The opaque rectangle is the op's own rectangle when it has one, else the text cell.
    RECTL opaque = MoveUp(text.hasOpaqueRect ? text.opaqueRect : layout.background, top);
    std::vector<RECTL> extra;
    for (const RECTL& bar : layout.extraRects)
        extra.push_back(MoveUp(bar, top));
    // DrvTextOut's list of extra rectangles ends with an all-zero rectangle.
    if (!extra.empty())
        extra.push_back(RECTL{0, 0, 0, 0});

    UnidrvDdiRouter& ddi = device_->GetRouter();
    // The brush origin is the page's origin in band coordinates, so patterns line up across bands.
    POINTL brushOrigin{0, -top};
    ddi.TextOut(band, string, run.font, objects.clip, extra.empty() ? nullptr : extra.data(),
                text.opaque ? &opaque : nullptr, objects.brush, objects.strokeBrush, &brushOrigin, op.mix);
    winplat::engine::DeleteStrObj(string);
    for (const PathBuilder& bar : layout.extraPaths) {
        PATHOBJ* path = MoveUp(bar, top).Create();
        // A failure here returns after the text itself was already drawn.
        if (!path)
            return E_OUTOFMEMORY;
        // Angled underline and strike-out bars are filled in winding mode with the text brush and
        // the same clip.
        ddi.FillPath(band, path, objects.clip, objects.brush, &brushOrigin, op.mix, FP_WINDINGMODE);
        winplat::engine::DeletePathObj(path);
    }
    return S_OK;
}

HRESULT UnidrvPagePlayer::PlayOp(const UnidrvDrawOp& op, SURFOBJ* band, LONG top)
{
    RECTL bandRect{0, top, band->sizlBitmap.cx, top + band->sizlBitmap.cy};
    // Bounds include pen reach, so a stroke just outside the band still reaches its edge.
    RECTL bounds = GetBounds(op);
    RECTL visible = Intersect(bounds, bandRect);
    if (IsEmpty(visible))
        return S_OK;
    BandObjects objects;
    bool missed = false;
    objects.clip = MakeClip(op.clip, bounds, bandRect, visible, top, &missed);
    if (missed)
        return S_OK;
    if (!objects.clip)
        return E_OUTOFMEMORY;

    UnidrvDdiRouter& ddi = device_->GetRouter();
    POINTL brushOrigin{0, -top};
    // Geometric pens carry width, join, cap and miter limit; others get cosmetic line attributes.
    LINEATTRS line = op.pen.geometric ? winplat::engine::GeometricLineAttrs(op.pen.width, op.pen.join, op.pen.endCap,
                                                                            op.pen.miterLimit)
                                      : winplat::engine::CosmeticLineAttrs();
    // The style array lives until the function returns, so the pointer that line holds into it
    // stays valid through the DDI call.
    std::vector<FLOAT_LONG> style = op.pen.style;
    if (!style.empty())
        winplat::engine::SetLineStyle(&line, style.data(), static_cast<ULONG>(style.size()), op.pen.startGap);
    // LA_ALTERNATE is set only for cosmetic pens.
    if (op.pen.alternate && !op.pen.geometric)
        line.fl |= LA_ALTERNATE;

    switch (op.kind) {
    case UnidrvDrawKind::FillRect: {
        objects.brush = MakeBrush(op.brush, band);
        if (!objects.brush)
            return E_OUTOFMEMORY;
        // Only the visible part of the rectangle is blitted, with the mix turned into a pattern
        // ROP4.
        RECTL target = MoveUp(visible, top);
        ddi.BitBlt(band, nullptr, nullptr, objects.clip, nullptr, &target, nullptr, nullptr, objects.brush,
                   &brushOrigin, GetRop4(op.mix));
        return S_OK;
    }
    case UnidrvDrawKind::FillPath:
        objects.brush = MakeBrush(op.brush, band);
        objects.path = MoveUp(op.path, top).Create();
        if (!objects.brush || !objects.path)
            return E_OUTOFMEMORY;
        ddi.FillPath(band, objects.path, objects.clip, objects.brush, &brushOrigin, op.mix, op.fillMode);
        return S_OK;
    case UnidrvDrawKind::StrokePath:
        objects.strokeBrush = MakeBrush(op.strokeBrush, band);
        objects.path = MoveUp(op.path, top).Create();
        // The pen's transform goes to the driver for geometric widening.
        objects.xform = winplat::engine::CreateXformObj(op.pen.xform);
        if (!objects.strokeBrush || !objects.path || !objects.xform)
            return E_OUTOFMEMORY;
        ddi.StrokePath(band, objects.path, objects.clip, objects.xform, objects.strokeBrush, &brushOrigin, &line,
                       op.mix);
        return S_OK;
    case UnidrvDrawKind::StrokeAndFillPath:
        objects.brush = MakeBrush(op.brush, band);
        objects.strokeBrush = MakeBrush(op.strokeBrush, band);
        objects.path = MoveUp(op.path, top).Create();
        objects.xform = winplat::engine::CreateXformObj(op.pen.xform);
        if (!objects.brush || !objects.strokeBrush || !objects.path || !objects.xform)
            return E_OUTOFMEMORY;
        ddi.StrokeAndFillPath(band, objects.path, objects.clip, objects.xform, objects.strokeBrush, &line,
                              objects.brush, &brushOrigin, op.mix, op.fillMode);
        return S_OK;
    case UnidrvDrawKind::Line: {
        objects.strokeBrush = MakeBrush(op.strokeBrush, band);
        if (!objects.strokeBrush)
            return E_OUTOFMEMORY;
        RECTL lineBounds = MoveUp(bounds, top);
        // Only y moves into band coordinates, since bands span the full page width.
        ddi.LineTo(band, objects.clip, objects.strokeBrush, op.from.x, op.from.y - top, op.to.x, op.to.y - top,
                   &lineBounds, op.mix);
        return S_OK;
    }
    case UnidrvDrawKind::Text:
        // Text never reaches here; PlayBand sends it to PlayText.
        break;  // PlayText
    default:
        // The raster kinds get the band's clip and the visible page rectangle.
        return PlayRaster(op, band, top, objects.clip, visible);
    }
    return S_OK;
}
