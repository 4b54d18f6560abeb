#include "render_plugin/OemPathRecording.h"

#include "render_plugin/OemDrawingValues.h"
#include "render_plugin/OemPathConversion.h"

namespace {

// The foreground ROP2 code of a MIX.
int ForegroundMix(MIX mix) { return static_cast<int>(mix & 0xFF); }

// Whether a clip needs the prologue.
bool IsClipped(const CLIPOBJ* pco) { return pco && pco->iDComplexity != DC_TRIVIAL; }

}  // namespace

bool OemBeginClip(PdfDocument& document, LONG bandTop, CLIPOBJ* pco)
{
    if (!IsClipped(pco))
        return false;
    LGraphicsPath clip;
    // The engine's clip regions are inside by the winding rule (their
    // rectangles never overlap).
    clip.SetFillMode(true);
    ClipObjToGraphicsPath(clip, pco, 0, bandTop);
    document.SaveGraphicsState();
    document.ClipPath(clip);
    return true;
}

void OemEndClip(PdfDocument& document, bool clipped)
{
    if (clipped)
        document.RestoreGraphicsState();
}

bool OemRecordStrokePath(PdfDocument& document, LONG bandTop, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo,
                         LINEATTRS* plineattrs, MIX mix)
{
    OptionalColour colour;
    if (!ColourFromMix(colour, ForegroundMix(mix), pbo))
        return false;
    if (!colour.IsSet())
        return true;
    LineStyle style;
    if (plineattrs)
        LineAttrsToPen(style, plineattrs);
    LGraphicsPath path;
    if (!PathObjToGraphicsPath(path, ppo, 0, bandTop))
        return false;
    const bool clipped = OemBeginClip(document, bandTop, pco);
    document.StrokePath(colour, path, LineWidthInPoints(plineattrs), plineattrs ? &style : nullptr);
    OemEndClip(document, clipped);
    return true;
}

bool OemRecordFillPath(PdfDocument& document, LONG bandTop, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, MIX mix,
                       FLONG flOptions)
{
    OptionalColour colour;
    if (!ColourFromMix(colour, ForegroundMix(mix), pbo))
        return false;
    if (!colour.IsSet())
        return true;
    LGraphicsPath path;
    if (!PathObjToGraphicsPath(path, ppo, 0, bandTop))
        return false;
    path.SetFillMode(IsWindingFill(flOptions));
    const bool clipped = OemBeginClip(document, bandTop, pco);
    document.FillPath(colour, path);
    OemEndClip(document, clipped);
    return true;
}

bool OemRecordStrokeAndFillPath(PdfDocument& document, LONG bandTop, PATHOBJ* ppo, CLIPOBJ* pco,
                                BRUSHOBJ* pboStroke, LINEATTRS* plineattrs, BRUSHOBJ* pboFill, MIX mixFill,
                                FLONG flOptions)
{
    OptionalColour stroke;
    OptionalColour fill;
    if (!ColourFromMix(stroke, ForegroundMix(mixFill), pboStroke) ||
        !ColourFromMix(fill, ForegroundMix(mixFill), pboFill))
        return false;
    if (!stroke.IsSet() && !fill.IsSet())
        return true;
    LineStyle style;
    if (plineattrs)
        LineAttrsToPen(style, plineattrs);
    LGraphicsPath path;
    if (!PathObjToGraphicsPath(path, ppo, 0, bandTop))
        return false;
    path.SetFillMode(IsWindingFill(flOptions));
    const bool clipped = OemBeginClip(document, bandTop, pco);
    // The fill first and the stroke over it, as GDI paints: the stroke is
    // seen whole. An unset colour draws nothing.
    document.FillPath(fill, path);
    document.StrokePath(stroke, path, LineWidthInPoints(plineattrs), plineattrs ? &style : nullptr);
    OemEndClip(document, clipped);
    return true;
}

bool OemRecordLine(PdfDocument& document, LONG bandTop, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2,
                   LONG y2, MIX mix)
{
    OptionalColour colour;
    if (!ColourFromMix(colour, ForegroundMix(mix), pbo))
        return false;
    if (!colour.IsSet())
        return true;
    // In double: a LONG plus the band top may not fit a LONG.
    const float points[4] = {static_cast<float>(x1 / 4.0), static_cast<float>((static_cast<double>(y1) + bandTop) / 4.0),
                             static_cast<float>(x2 / 4.0), static_cast<float>((static_cast<double>(y2) + bandTop) / 4.0)};
    LGraphicsPath path;
    path.AddLines(points, 2);
    const bool clipped = OemBeginClip(document, bandTop, pco);
    document.StrokePath(colour, path, LineWidthInPoints(nullptr), nullptr);
    OemEndClip(document, clipped);
    return true;
}
