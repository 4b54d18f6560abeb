#include "render_plugin/OemHeldClip.h"

#include <new>

#include "render_plugin/OemPathConversion.h"
#include "winplat/engine.h"

namespace {

// Device units (288 dpi) a point.
constexpr double kUnitsPerPoint = 4.0;

// Whether the bounds of a path clip cut its path: GDI cuts a banding
// driver's clip bounds to the band, and the path alone would let each band's
// copy of a drawing paint the whole of it, over what later drawings put in
// the bands before. False also when the path cannot be had.
bool BoundsCutPathClip(CLIPOBJ* pco)
{
    if (pco->iMode == TC_RECTANGLES)
        return false;
    PATHOBJ* path = CLIPOBJ_ppoGetPath(pco);
    if (!path)
        return false;
    RECTFX fx{};
    PATHOBJ_vGetBounds(path, &fx);
    EngDeletePath(path);
    const RECTL& b = pco->rclBounds;
    return FXTOLFLOOR(fx.xLeft) < b.left || FXTOLFLOOR(fx.yTop) < b.top || FXTOLCEILING(fx.xRight) > b.right ||
           FXTOLCEILING(fx.yBottom) > b.bottom;
}

// A rectangle of device units as a clip path in points, by the winding rule.
LGraphicsPath* RectPath(const RECTL& r, LONG bandTop)
{
    LGraphicsPath* path = new (std::nothrow) LGraphicsPath;
    if (!path)
        return nullptr;
    path->SetFillMode(true);
    path->AddRectangle(static_cast<float>(r.left / kUnitsPerPoint),
                       static_cast<float>((static_cast<double>(r.top) + bandTop) / kUnitsPerPoint),
                       static_cast<float>((static_cast<double>(r.right) - r.left) / kUnitsPerPoint),
                       static_cast<float>((static_cast<double>(r.bottom) - r.top) / kUnitsPerPoint));
    return path;
}

}  // namespace

bool OemHeldClip::TakeFrom(CLIPOBJ* pco, LONG bandTop, bool wholePath)
{
    Clear();
    if (!pco || pco->iDComplexity == DC_TRIVIAL)
        return true;
    clip_.Reset(new (std::nothrow) LGraphicsPath);
    if (clip_.IsNull())
        return false;
    // The engine's clip regions are inside by the winding rule (their
    // rectangles never overlap).
    clip_.Get()->SetFillMode(true);
    if (!ClipObjToGraphicsPath(*clip_.Get(), pco, 0, bandTop)) {
        Clear();
        return false;
    }
    if (!wholePath && BoundsCutPathClip(pco)) {
        cut_.Reset(RectPath(pco->rclBounds, bandTop));
        if (cut_.IsNull()) {
            Clear();
            return false;
        }
    }
    return true;
}

bool OemHeldClip::TakeRect(const RECTL& rect)
{
    Clear();
    clip_.Reset(RectPath(rect, 0));
    return clip_.IsSet();
}

void OemHeldClip::Clear()
{
    clip_.Clear();
    cut_.Clear();
}

bool OemHeldClip::Begin(PdfDocument& document) const
{
    if (clip_.IsNull())
        return false;
    document.SaveGraphicsState();
    document.ClipPath(*clip_.Get());
    if (cut_.IsSet())
        document.ClipPath(*cut_.Get());
    return true;
}
