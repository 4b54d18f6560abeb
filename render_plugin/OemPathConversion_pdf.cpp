// An engine path written straight into the current document's path piece.
#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemPathConversion.h"
#include "winplat/engine.h"

namespace {

// 64 FIX units of a 288-dpi device make one point (16 a device unit, four
// device units a point).
constexpr double kFixPerPoint = 64.0;

double ToPoints(FIX value, int offset) { return value / kFixPerPoint + offset; }

}  // namespace

void PathObjToPdfPathFixed26(PATHOBJ* ppo, int offsetX, int offsetY)
{
    PdfDriverWriter* document = OemJob::GetDocument();
    if (!document || !ppo)
        return;
    bool started = false;       // the path's first point is written
    bool subpathEnded = true;   // the next batch that begins a subpath starts one
    double firstX = 0, firstY = 0;
    FLONG lastFlags = 0;
    PATHOBJ_vEnumStart(ppo);
    bool more = true;
    while (more) {
        PATHDATA data{};
        // The batch that comes with FALSE is the last one and may hold points.
        more = PATHOBJ_bEnum(ppo, &data) != FALSE;
        lastFlags = data.flags;
        ULONG i = 0;
        if (data.count > 0 && !started) {
            firstX = ToPoints(data.pptfx[0].x, offsetX);
            firstY = ToPoints(data.pptfx[0].y, offsetY);
            document->PathMoveTo(firstX, firstY, true);
            started = true;
            i = 1;
        } else if (data.count > 0 && (data.flags & PD_BEGINSUBPATH) && subpathEnded) {
            document->PathMoveTo(ToPoints(data.pptfx[0].x, offsetX), ToPoints(data.pptfx[0].y, offsetY), false);
            i = 1;
        }
        if (data.flags & PD_BEZIERS) {
            for (; i + 2 < data.count; i += 3)
                document->PathCurveTo(ToPoints(data.pptfx[i].x, offsetX), ToPoints(data.pptfx[i].y, offsetY),
                                      ToPoints(data.pptfx[i + 1].x, offsetX), ToPoints(data.pptfx[i + 1].y, offsetY),
                                      ToPoints(data.pptfx[i + 2].x, offsetX), ToPoints(data.pptfx[i + 2].y, offsetY));
        } else {
            for (; i < data.count; ++i)
                document->PathLineTo(ToPoints(data.pptfx[i].x, offsetX), ToPoints(data.pptfx[i].y, offsetY), false);
        }
        subpathEnded = (data.flags & PD_ENDSUBPATH) != 0;
    }
    if (started && (lastFlags & PD_CLOSEFIGURE))
        document->PathLineTo(firstX, firstY, true);
}
