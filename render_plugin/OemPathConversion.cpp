/*
 * Converts engine paths and clip regions into graphics paths in page points. Both converters share
 * ToPoints, which turns FIX or whole device units plus an offset into points. The clip converter
 * hands any clip that is not rectangles to the path converter and adds rectangles itself. Path
 * points pass through a float buffer that grows to the largest batch and is reused for every later
 * batch.
 */
#include "render_plugin/OemPathConversion.h"

#include "foundation/LArray.h"
#include "foundation/LPointF.h"
#include "winplat/engine.h"

namespace {

constexpr float kDeviceUnitsPerPoint = 4.0f;
// The point buffer's first size; it grows to the largest batch.
constexpr uint64_t kFirstBufferPoints = 128;

float ToPoints(FIX value, double offset, bool whole)
{
    // Example: FIX 160 with offset 2 is 160 / 16 + 2 = 12 device units, which is 3 points; with
    // whole set, 160 stays 160 units.
    const double device = whole ? static_cast<double>(value) : value / 16.0;
    return static_cast<float>((device + offset) / kDeviceUnitsPerPoint);
}

}  // namespace

bool PathObjToGraphicsPath(LGraphicsPath& path, PATHOBJ* ppo, double offsetX, double offsetY)
{
    if (!ppo)
        return true;
    if ((ppo->fl & PO_ELLIPSE) && !(ppo->fl & PO_ALL_INTEGERS)) {
        RECTFX bounds{};
        PATHOBJ_vGetBounds(ppo, &bounds);
        const float left = ToPoints(bounds.xLeft, offsetX, false);
        const float top = ToPoints(bounds.yTop, offsetY, false);
        const float right = ToPoints(bounds.xRight, offsetX, false);
        const float bottom = ToPoints(bounds.yBottom, offsetY, false);
        // The centre is the middle of the bounds and the radii are half their width and height:
        // bounds from 2 to 10 points give centre 6 and radius 4.
        path.AddEllipse((left + right) / 2, (top + bottom) / 2, (right - left) / 2, (bottom - top) / 2);
        return true;
    }
    const bool whole = (ppo->fl & PO_ALL_INTEGERS) != 0;
    // x, y pairs, as the path takes them.
    LArray<float> points(2 * kFirstBufferPoints);
    if (!points.IsSet())
        return false;
    // Starts true so that the first batch always opens a figure.
    bool subpathEnded = true;
    PATHOBJ_vEnumStart(ppo);
    bool more = true;
    while (more) {
        PATHDATA data{};
        // The batch that comes with FALSE is the last one and may hold points.
        more = PATHOBJ_bEnum(ppo, &data) != FALSE;
        // Counted in 64 bits so that doubling a ULONG count cannot wrap.
        const uint64_t needed = 2 * static_cast<uint64_t>(data.count);
        if (needed > points.GetCount()) {
            if (!points.Reallocate(needed))
                return false;
            points.SetCount(needed);
        }
        float* xy = points.GetData();
        for (ULONG i = 0; i < data.count; ++i) {
            xy[2 * i] = ToPoints(data.pptfx[i].x, offsetX, whole);
            xy[2 * i + 1] = ToPoints(data.pptfx[i].y, offsetY, whole);
        }
        if ((data.flags & PD_BEGINSUBPATH) || subpathEnded)
            path.StartFigure();
        if (data.count > 0) {
            const int count = static_cast<int>(data.count);
            if (!(data.flags & PD_BEZIERS)) {
                path.AddLines(xy, count);
            } else if (data.flags & PD_BEGINSUBPATH) {
                path.AddBeziers(xy, count);
            } else {
                // Later batches continue from the figure's last point in whole triples of control,
                // control and end point.
                for (int i = 0; i + 2 < count; i += 3)
                    path.AddBezierFromLastPoint(LPointF(xy[2 * i], xy[2 * i + 1]),
                                                LPointF(xy[2 * i + 2], xy[2 * i + 3]),
                                                LPointF(xy[2 * i + 4], xy[2 * i + 5]));
            }
        }
        if (data.flags & PD_CLOSEFIGURE)
            path.CloseFigure();
        // Kept so that the next batch starts a new figure even without PD_BEGINSUBPATH.
        subpathEnded = (data.flags & PD_ENDSUBPATH) != 0;
    }
    return true;
}

bool ClipObjToGraphicsPath(LGraphicsPath& path, CLIPOBJ* pco, int offsetX, int offsetY)
{
    if (!pco)
        return true;
    if (pco->iMode != TC_RECTANGLES) {
        PATHOBJ* clipPath = CLIPOBJ_ppoGetPath(pco);
        if (!clipPath)
            return false;
        const bool converted = PathObjToGraphicsPath(path, clipPath, offsetX, offsetY);
        EngDeletePath(clipPath);
        return converted;
    }
    // Each enumeration call fills one ENUMRECTS, whose array holds a single rectangle, so
    // rectangles arrive one per call.
    CLIPOBJ_cEnumStart(pco, FALSE, CT_RECTANGLES, CD_ANY, 0);
    ENUMRECTS batch{};
    bool more = true;
    while (more) {
        // Cleared so that a call that returns no rectangle adds none.
        batch.c = 0;
        more = CLIPOBJ_bEnum(pco, sizeof batch, reinterpret_cast<ULONG*>(&batch)) != FALSE;
        if (batch.c >= 1) {
            const RECTL& r = batch.arcl[0];
            // In double: the sums and differences of LONGs may not fit one.
            const double left = static_cast<double>(r.left) + offsetX;
            const double top = static_cast<double>(r.top) + offsetY;
            // The width and height take no offset: only the corner moves.
            path.AddRectangle(static_cast<float>(left / kDeviceUnitsPerPoint),
                              static_cast<float>(top / kDeviceUnitsPerPoint),
                              static_cast<float>((static_cast<double>(r.right) - r.left) / kDeviceUnitsPerPoint),
                              static_cast<float>((static_cast<double>(r.bottom) - r.top) / kDeviceUnitsPerPoint));
        }
    }
    return true;
}
