// Glyph outlines of a run's band part, placed as the document's glyph forms.
#include "render_plugin/OemGlyphForms.h"

#include "foundation/LNumeric.h"
#include "imaging/LGraphicsPath.h"
#include "pdf/PdfGlyphPlacement.h"
#include "pdf/PdfVector.h"
#include "render_plugin/OemPathConversion.h"
#include "winplat/engine.h"

namespace {

// Device units per point.
constexpr double kUnitsPerPoint = 4.0;

bool Overlap(const RECTL& a, const RECTL& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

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
    return Overlap(placed, shown);
}

}  // namespace

void OemFillGlyphOutlines(PdfDocument& document, LONG bandTop, STROBJ* pstro, FONTOBJ* pfo, const Colour& colour,
                          const RECTL& shown)
{
    PdfVector<PdfGlyphPlacement> placements;
    bool whole = true;
    STROBJ_vEnumStart(pstro);
    BOOL more = TRUE;
    while (more && whole) {
        ULONG count = 0;
        GLYPHPOS* glyphs = nullptr;
        more = STROBJ_bEnum(pstro, &count, &glyphs);
        if (more == static_cast<BOOL>(DDI_ERROR) || !glyphs)
            break;
        for (ULONG i = 0; i < count && whole; ++i) {
            HGLYPH handle = glyphs[i].hg;
            GLYPHDATA* data = nullptr;
            if (FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &handle, reinterpret_cast<PVOID*>(&data)) != 1 || !data)
                continue;
            const POINTL at = glyphs[i].ptl;
            if (!data->gdf.ppo || !InkReaches(*data, at, shown))
                continue;
            // The outline about its origin: the form is the same wherever
            // the glyph stands.
            LGraphicsPath outline;
            outline.SetFillMode(true);
            if (!PathObjToGraphicsPath(outline, data->gdf.ppo, 0, 0)) {
                whole = false;
                break;
            }
            const int32_t form = document.GetGlyphForm(outline);
            if (form == 0)
                continue;
            const PdfGlyphPlacement placement{form, at.x / kUnitsPerPoint,
                                              (static_cast<double>(at.y) + bandTop) / kUnitsPerPoint};
            if (!placements.Append(placement))
                whole = false;
        }
    }
    STROBJ_vEnumStart(pstro);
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
