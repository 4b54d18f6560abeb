// The raster operations of a page program, handed to the driver as GDI
// hands an application's BitBlt, StretchBlt, PlgBlt, AlphaBlend,
// TransparentBlt, GradientFill and PaintRgn to a banding printer driver.
#include "host/unidrv/UnidrvPagePlayer.h"

#include <memory>

#include "host/unidrv/UnidrvRasterObjects.h"
#include "winplat/engine_build.h"

namespace {

// MoveUp takes a page rectangle into band rows by subtracting the band's top from both rows; a
// page rectangle with rows 1000..1100 on a band whose top is 960 becomes rows 40..140.
RECTL MoveUp(const RECTL& r, LONG dy) { return RECTL{r.left, r.top - dy, r.right, r.bottom - dy}; }

// The holder deletes the brush on every return, including the early E_OUTOFMEMORY when the source
// surface cannot be made; holding no brush is harmless, since UnidrvDeleteBrushObj returns at once
// on null.
struct BrushHolder {
    BRUSHOBJ* brush = nullptr;
    ~BrushHolder()
    {
        UnidrvDeleteBrushObj(brush);
    }
};

}  // namespace

HRESULT UnidrvPagePlayer::PlayRaster(const UnidrvDrawOp& op, SURFOBJ* band, LONG top, CLIPOBJ* clip,
                                     const RECTL& visible)
{
    UnidrvDdiRouter& ddi = device_->GetRouter();
    const UnidrvRaster& r = op.raster;
    // The brush origin is the page's origin as seen from this band, so a pattern lines up across
    // band boundaries.
    POINTL brushOrigin{0, -top};
    BrushHolder brush;
    // Paint always needs a brush; the other kinds make one only when hasBrush is set.
    if (op.kind == UnidrvDrawKind::Paint || r.hasBrush) {
        brush.brush = UnidrvCreateBrushObj(op.brush, band);
        if (!brush.brush)
            return E_OUTOFMEMORY;
    }
    std::unique_ptr<UnidrvSourceSurface> source;
    if (r.image) {
        source.reset(new (std::nothrow) UnidrvSourceSurface(*r.image));
        if (!source || !source->GetSurface())
            return E_OUTOFMEMORY;
    }
    SURFOBJ* src = source ? source->GetSurface() : nullptr;
    XLATEOBJ* xlate = source ? source->GetXlate() : nullptr;
    // The stretched kinds keep their whole destination, moved into the band; the clip object, not
    // this rectangle, cuts them to the band.
    RECTL dest = MoveUp(op.rect, top);
    RECTL sourceRect = r.source;
    // An unscaled copy is cut to the band, its source point moved with it.
    RECTL cut = MoveUp(visible, top);
    // The source point moves by as much as the visible part is inset. For example, source.left 10,
    // op.rect.left 100 and visible.left 130 give a source x of 40.
    POINTL sourcePoint{r.source.left + (visible.left - op.rect.left), r.source.top + (visible.top - op.rect.top)};

    switch (op.kind) {
    case UnidrvDrawKind::CopyBits:
        ddi.CopyBits(band, src, clip, xlate, &cut, &sourcePoint);
        break;
    case UnidrvDrawKind::BitBlt:
        // A BitBlt without a source image gets no source point, only the brush and rop4.
        ddi.BitBlt(band, src, nullptr, clip, xlate, &cut, src ? &sourcePoint : nullptr, nullptr, brush.brush,
                   &brushOrigin, r.rop4);
        break;
    case UnidrvDrawKind::StretchBlt:
        // With a ROP the stretch goes through StretchBltROP, the only one of the two that takes a
        // brush and rop4.
        if (r.hasRop)
            ddi.StretchBltROP(band, src, nullptr, clip, xlate, nullptr, &brushOrigin, &dest, &sourceRect, nullptr,
                              r.stretchMode, brush.brush, r.rop4);
        else
            ddi.StretchBlt(band, src, nullptr, clip, xlate, nullptr, &brushOrigin, &dest, &sourceRect, nullptr,
                           r.stretchMode);
        break;
    case UnidrvDrawKind::PlgBlt: {
        // The corners are in FIX, so the band's top is converted with LTOFX before it is taken off
        // each y.
        const FIX up = LTOFX(top);
        POINTFIX corners[3];
        for (int i = 0; i < 3; ++i)
            corners[i] = POINTFIX{r.corners[i].x, r.corners[i].y - up};
        ddi.PlgBlt(band, src, nullptr, clip, xlate, nullptr, &brushOrigin, corners, &sourceRect, nullptr,
                   r.stretchMode);
        break;
    }
    case UnidrvDrawKind::AlphaBlend: {
        BLENDOBJ blend{r.blend};
        ddi.AlphaBlend(band, src, clip, xlate, &dest, &sourceRect, &blend);
        break;
    }
    case UnidrvDrawKind::TransparentBlt:
        ddi.TransparentBlt(band, src, clip, xlate, &dest, &sourceRect, r.transparentColour, 0);
        break;
    case UnidrvDrawKind::GradientFill: {
        // The vertices are copied so that the operation's own stay in page rows for the bands
        // played after this one.
        std::vector<TRIVERTEX> vertices = r.vertices;
        for (TRIVERTEX& v : vertices)
            v.y -= top;
        std::vector<ULONG> mesh = r.mesh;
        // Triangle meshes use three indices each and rectangle meshes two. For example, six ULONGs
        // with GRADIENT_FILL_TRIANGLE give two meshes.
        const ULONG corners = r.gradientMode == GRADIENT_FILL_TRIANGLE ? 3 : 2;
        ddi.GradientFill(band, clip, nullptr, vertices.data(), ULONG(vertices.size()), mesh.data(),
                         ULONG(mesh.size() / corners), &cut, &brushOrigin, r.gradientMode);
        break;
    }
    case UnidrvDrawKind::Paint:
        ddi.Paint(band, clip, brush.brush, &brushOrigin, op.mix);
        break;
    default:
        break;
    }
    // The routed calls' answers are not passed on; only failing to make the brush or the source
    // surface yields an error.
    return S_OK;
}
