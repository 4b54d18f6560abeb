// Glyph outlines of a run's band part, placed as the document's glyph forms.
#include "render_plugin/OemGlyphForms.h"

#include "foundation/LNumeric.h"
#include "imaging/LGraphicsPath.h"
#include "pdf/PdfGlyphPlacement.h"
#include "pdf/PdfVector.h"
#include "render_plugin/OemPathConversion.h"
#include "render_plugin/OemRunGlyphs.h"
#include "winplat/engine.h"

namespace {

// Device units per point.
constexpr double kUnitsPerPoint = 4.0;

// Whether the glyph's ink, placed at its origin with a unit round it (against
// rounding of its bounds), reaches into shown; true when its ink is not known.
bool InkReaches(const GLYPHDATA& data, const POINTL& at, const RECTL& shown)
{
    const RECTL& ink = data.rclInk;
    if (ink.right <= ink.left || ink.bottom <= ink.top)
        return true;
    const RECTL placed{LAddInt32Saturated(LAddInt32Saturated(ink.left, at.x), -1),
                       LAddInt32Saturated(LAddInt32Saturated(ink.top, at.y), -1),
                       LAddInt32Saturated(LAddInt32Saturated(ink.right, at.x), 1),
                       LAddInt32Saturated(LAddInt32Saturated(ink.bottom, at.y), 1)};
    return OemRectsOverlap(placed, shown);
}

}  // namespace

void OemFillGlyphOutlines(PdfDocument& document, LONG bandTop, STROBJ* pstro, FONTOBJ* pfo, const Colour& colour,
                          const RECTL& shown)
{
    PdfVector<PdfGlyphPlacement> placements;
    const bool whole = ForEachGlyphData(pstro, pfo, [&](const POINTL& at, const GLYPHDATA& data) {
        if (!data.gdf.ppo || !InkReaches(data, at, shown))
            return true;
        // The outline about its origin: the form is the same wherever the
        // glyph stands.
        LGraphicsPath outline;
        outline.SetFillMode(true);
        if (!PathObjToGraphicsPath(outline, data.gdf.ppo, 0, 0))
            return false;
        const int32_t form = document.GetGlyphForm(outline);
        if (form == 0)
            return true;
        const PdfGlyphPlacement placement{form, at.x / kUnitsPerPoint,
                                          (static_cast<double>(at.y) + bandTop) / kUnitsPerPoint};
        return placements.Append(placement);
    });
    if (!whole || placements.IsEmpty())
        return;
    // The placements in one piece: PdfVector's blocks are not contiguous.
    LArray<PdfGlyphPlacement> all(placements.GetCount());
    if (!all.IsSet())
        return;
    for (uint64_t i = 0; i < placements.GetCount(); ++i)
        all.GetData()[i] = placements[i];
    document.PlaceGlyphForms(colour, all.GetData(), placements.GetCount());
}
