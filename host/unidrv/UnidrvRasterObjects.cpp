#include "host/unidrv/UnidrvRasterObjects.h"

#include <algorithm>

#include "winplat/engine.h"
#include "winplat/engine_build.h"

BRUSHOBJ* UnidrvCreateBrushObj(const UnidrvBrush& brush)
{
    if (brush.solid)
        return winplat::engine::CreateSolidBrushObj(brush.colour, PAL_BGR, brush.opacity);
    return winplat::engine::CreatePatternBrushObj();
}

UnidrvSourceSurface::UnidrvSourceSurface(const UnidrvImage& image)
{
    SIZEL size{image.width, image.height};
    // The engine only reads a source surface: its bits stay the image's.
    handle_ = EngCreateBitmap(size, image.stride, image.format, BMF_TOPDOWN,
                              const_cast<BYTE*>(image.bits.data()));
    if (handle_)
        surface_ = EngLockSurface(reinterpret_cast<HSURF>(handle_));
}

UnidrvSourceSurface::~UnidrvSourceSurface()
{
    if (surface_)
        EngUnlockSurface(surface_);
    if (handle_)
        EngDeleteSurface(reinterpret_cast<HSURF>(handle_));
}

namespace {

struct Bounds {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    void Take(LONG x0, LONG y0, LONG x1, LONG y1)
    {
        if (!any) {
            left = x0, top = y0, right = x1, bottom = y1, any = true;
            return;
        }
        left = std::min(left, x0), top = std::min(top, y0);
        right = std::max(right, x1), bottom = std::max(bottom, y1);
    }
    RECTL Get() const { return any ? RECTL{left, top, right, bottom} : RECTL{0, 0, 0, 0}; }
};

}  // namespace

RECTL UnidrvGetRasterBounds(const UnidrvDrawOp& op)
{
    const UnidrvRaster& r = op.raster;
    Bounds b;
    switch (op.kind) {
    case UnidrvDrawKind::PlgBlt: {
        const POINTFIX* c = r.corners;
        const POINTFIX fourth{c[1].x + c[2].x - c[0].x, c[1].y + c[2].y - c[0].y};
        for (const POINTFIX& p : {c[0], c[1], c[2], fourth})
            b.Take(FXTOLFLOOR(p.x), FXTOLFLOOR(p.y), FXTOLCEILING(p.x) + 1, FXTOLCEILING(p.y) + 1);
        return b.Get();
    }
    case UnidrvDrawKind::GradientFill:
        for (ULONG index : r.mesh) {
            const TRIVERTEX& v = r.vertices[index];
            b.Take(v.x, v.y, v.x + 1, v.y + 1);
        }
        return b.Get();
    case UnidrvDrawKind::Paint:
        if (op.clip.kind == UnidrvClipKind::Rects) {
            for (const RECTL& rect : op.clip.rects)
                b.Take(rect.left, rect.top, rect.right, rect.bottom);
        } else if (op.clip.kind == UnidrvClipKind::Path) {
            for (const auto& figure : op.clip.path.Figures()) {
                b.Take(FXTOLFLOOR(figure.start.x), FXTOLFLOOR(figure.start.y), FXTOLCEILING(figure.start.x),
                       FXTOLCEILING(figure.start.y));
                for (const auto& run : figure.runs)
                    for (const POINTFIX& p : run.points)
                        b.Take(FXTOLFLOOR(p.x), FXTOLFLOOR(p.y), FXTOLCEILING(p.x), FXTOLCEILING(p.y));
            }
        }
        return b.Get();
    default:
        return RECTL{std::min(op.rect.left, op.rect.right), std::min(op.rect.top, op.rect.bottom),
                     std::max(op.rect.left, op.rect.right), std::max(op.rect.top, op.rect.bottom)};
    }
}
