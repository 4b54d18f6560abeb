/*
 * Turns page-program images and brushes into engine objects for the DDI calls. UnidrvSourceSurface
 * wraps an UnidrvImage as a locked engine bitmap over the image's own bits, plus the colour
 * translation its format needs, and undoes both when destroyed. UnidrvCreateBrushObj makes a
 * solid, hatched or pattern brush. A pattern's surface is kept in a table keyed by brush until
 * UnidrvDeleteBrushObj removes it. UnidrvGetRasterBounds gives the page rectangle a raster
 * operation can reach.
 */
#include "host/unidrv/UnidrvRasterObjects.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "winplat/engine.h"
#include "winplat/engine_build.h"

namespace {

// The pattern surfaces of the pattern brushes made, which must live as
// long as their brush.
struct PatternTable {
    std::mutex lock;
    // The map is keyed by the brush pointer handed out; the mutex guards every insertion and
    // removal.
    std::map<BRUSHOBJ*, std::unique_ptr<UnidrvSourceSurface>> patterns;
};

PatternTable& Patterns()
{
    // Made on first use and never freed, so the table is never destroyed while the process runs.
    static PatternTable* table = new PatternTable;  // lives to the end of the process
    return *table;
}

}  // namespace

BRUSHOBJ* UnidrvCreateBrushObj(const UnidrvBrush& brush, SURFOBJ* target)
{
    // A solid brush takes precedence over a hatch, and a hatch over a pattern; with none of these,
    // an empty pattern brush is made.
    if (brush.solid)
        return winplat::engine::CreateSolidBrushObj(brush.colour, PAL_BGR, brush.opacity);
    if (brush.hatch != UnidrvBrush::kNoHatch)
        return winplat::engine::CreateHatchBrushObj(brush.hatch, brush.colour, brush.background, target, PAL_BGR);
    if (!brush.pattern)
        return winplat::engine::CreatePatternBrushObj();
    std::unique_ptr<UnidrvSourceSurface> pattern(new (std::nothrow) UnidrvSourceSurface(*brush.pattern));
    if (!pattern || !pattern->GetSurface())
        return nullptr;
    BRUSHOBJ* made = winplat::engine::CreatePatternBrushObj(pattern->GetSurface(), pattern->GetXlate(), target);
    if (!made)
        return nullptr;
    PatternTable& table = Patterns();
    std::lock_guard<std::mutex> guard(table.lock);
    // The surface joins the table only once the brush exists; on any earlier return the unique_ptr
    // frees it.
    table.patterns[made] = std::move(pattern);
    return made;
}

void UnidrvDeleteBrushObj(BRUSHOBJ* brush)
{
    if (!brush)
        return;
    // The brush is deleted before the surface it draws from is dropped.
    winplat::engine::DeleteBrushObj(brush);
    PatternTable& table = Patterns();
    std::lock_guard<std::mutex> guard(table.lock);
    table.patterns.erase(brush);
}

UnidrvSourceSurface::UnidrvSourceSurface(const UnidrvImage& image)
{
    SIZEL size{image.width, image.height};
    // The engine only reads a source surface: its bits stay the image's.
    handle_ = EngCreateBitmap(size, image.stride, image.format, BMF_TOPDOWN,
                              const_cast<BYTE*>(image.bits.data()));
    if (handle_)
        surface_ = EngLockSurface(reinterpret_cast<HSURF>(handle_));
    // Indexed pixels through their colour table, 16-bit ones through their
    // masks; 24- and 32-bit blue-green-red pixels are the band's own.
    if (image.format == BMF_1BPP || image.format == BMF_4BPP || image.format == BMF_8BPP) {
        std::vector<RGBQUAD> colours;
        for (ULONG entry : image.palette)
            colours.push_back(RGBQUAD{BYTE(entry), BYTE(entry >> 8), BYTE(entry >> 16), 0});
        xlate_ = winplat::engine::CreatePaletteXlateObj(colours.data(), ULONG(colours.size()), PAL_BGR);
        failed_ = !xlate_;
    } else if (image.format == BMF_16BPP) {
        xlate_ = winplat::engine::CreateBitfieldsXlateObj(image.masks[0], image.masks[1], image.masks[2], PAL_BGR);
        // Formats other than indexed and 16-bit make no translation and leave xlate_ null.
        failed_ = !xlate_;
    }
}

UnidrvSourceSurface::~UnidrvSourceSurface()
{
    // The objects are released in the reverse order of their making.
    if (xlate_)
        winplat::engine::DeleteXlateObj(xlate_);
    if (surface_)
        EngUnlockSurface(surface_);
    if (handle_)
        EngDeleteSurface(reinterpret_cast<HSURF>(handle_));
}

namespace {

struct Bounds {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    bool any = false;
    // The first call sets the box; later calls only widen it.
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
        // The parallelogram's fourth corner is c1 + c2 - c0. For example, (0,0), (160,0) and
        // (0,80) give (160,80).
        const POINTFIX fourth{c[1].x + c[2].x - c[0].x, c[1].y + c[2].y - c[0].y};
        for (const POINTFIX& p : {c[0], c[1], c[2], fourth})
            b.Take(FXTOLFLOOR(p.x), FXTOLFLOOR(p.y), FXTOLCEILING(p.x) + 1, FXTOLCEILING(p.y) + 1);
        return b.Get();
    }
    case UnidrvDrawKind::GradientFill:
        // Only vertices named by the mesh widen the box; unused vertices are left out.
        for (ULONG index : r.mesh) {
            const TRIVERTEX& v = r.vertices[index];
            b.Take(v.x, v.y, v.x + 1, v.y + 1);
        }
        return b.Get();
    case UnidrvDrawKind::Paint:
        // A Paint covers its clip, so its box comes from the clip's rectangles or path points; any
        // other clip kind gives an empty rectangle.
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
        // The rectangle is put in order, so that one given with swapped corners still comes back
        // with left below right and top above bottom.
        return RECTL{std::min(op.rect.left, op.rect.right), std::min(op.rect.top, op.rect.bottom),
                     std::max(op.rect.left, op.rect.right), std::max(op.rect.top, op.rect.bottom)};
    }
}
