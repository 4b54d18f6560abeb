// Text outlines added to a path: the family's face (resolved as GDI
// resolves face names) at the em size, glyph by glyph along the line, each
// outline a closed figure of lines and Bezier curves. Lines break at LF; the
// first line's top is the layout rectangle's top, its baseline one cell
// ascent lower. The string format's alignment is not applied (near).
#include <cmath>
#include <vector>

#include "gdi_font_faces.h"
#include "gdiplus_font_family.h"
#include "gdiplus_path_object.h"
#include "winplat/gdi_font.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace {

// Collects glyph outlines apart from the path, so the path changes only after all the text is
// traced and room has been reserved.
struct Outline {
    std::vector<PointF> points;
    std::vector<BYTE> types;

    void Start(PointF p)
    {
        points.push_back(p);
        types.push_back(PathPointTypeStart);
    }
    void Line(PointF p)
    {
        points.push_back(p);
        types.push_back(PathPointTypeLine);
    }
    void Bezier(PointF a, PointF b, PointF c)
    {
        for (PointF p : {a, b, c}) {
            points.push_back(p);
            types.push_back(PathPointTypeBezier);
        }
    }
    void Close()
    {
        // With no points yet there is nothing to close.
        if (!types.empty())
            types.back() |= PathPointTypeCloseSubpath;
    }
};

// One glyph's contours, from font units to the page at (x, baseline), y down.
void AddGlyph(const FT_Outline& outline, double scale, double x, double baseline, Outline* out)
{
    // Scales font units to the page and flips y. Example: scale 0.01, x 5, baseline 20 and font
    // point (100, 300) give (6, 17).
    auto map = [&](const FT_Vector& v) {
        return PointF(static_cast<REAL>(x + v.x * scale), static_cast<REAL>(baseline - v.y * scale));
    };
    auto mid = [](PointF a, PointF b) { return PointF((a.X + b.X) / 2, (a.Y + b.Y) / 2); };
    size_t from = 0;
    for (short c = 0; c < outline.n_contours; ++c) {
        // contours[c] is the contour's last point index; a range that does not grow or runs past
        // the points ends the tracing of this glyph.
        const size_t to = static_cast<size_t>(outline.contours[c]) + 1;
        if (to <= from || to > static_cast<size_t>(outline.n_points))
            return;
        const size_t n = to - from;
        // Indices wrap modulo n, so index n and beyond walk back round to the contour's first
        // point.
        auto tag = [&](size_t i) { return FT_CURVE_TAG(outline.tags[from + i % n]); };
        auto at = [&](size_t i) { return map(outline.points[from + i % n]); };
        size_t first = n;
        for (size_t i = 0; i < n; ++i)
            if (tag(i) == FT_CURVE_TAG_ON) {
                first = i;
                break;
            }
        // Contours of one point, and contours with no on-curve point whose first point is not
        // conic, are skipped.
        if (n < 2 || (first == n && tag(0) != FT_CURVE_TAG_CONIC)) {
            from = to;
            continue;
        }
        // With no on-curve point, every point is a conic control, and the figure starts at the
        // implied on-curve point midway between the last and the first.
        PointF start = first < n ? at(first) : mid(at(n - 1), at(0));
        size_t i = first < n ? first + 1 : 0;
        const size_t end = first < n ? first + n : n;
        // Index end stands for the start point again and counts as on-curve, which ends the walk
        // back at the figure's start.
        auto pointAt = [&](size_t k) { return k >= end ? start : at(k); };
        auto isOn = [&](size_t k) { return k >= end || tag(k) == FT_CURVE_TAG_ON; };
        out->Start(start);
        PointF current = start;
        while (i <= end) {
            if (isOn(i)) {
                if (i < end)  // the figure's close draws the last line
                    out->Line(pointAt(i));
                current = pointAt(i);
                ++i;
            } else if (tag(i) == FT_CURVE_TAG_CONIC) {
                PointF control = at(i);
                // Two conic controls in a row imply an on-curve point midway between them; only
                // then does the walk step by one instead of two.
                PointF next = isOn(i + 1) ? pointAt(i + 1) : mid(control, at(i + 1));
                i += isOn(i + 1) ? 2 : 1;
                // The quadratic as a cubic: controls two thirds of the way.
                out->Bezier(PointF(current.X + 2.0f / 3 * (control.X - current.X),
                                   current.Y + 2.0f / 3 * (control.Y - current.Y)),
                            PointF(next.X + 2.0f / 3 * (control.X - next.X), next.Y + 2.0f / 3 * (control.Y - next.Y)),
                            next);
                // With current (0, 0), control (3, 3) and next (6, 0), the conversion above gives
                // cubic controls (2, 2) and (4, 2).
                current = next;
            } else {
                // A cubic needs two off-curve controls followed by a point; a run that does not
                // fit ends this contour, which is still closed below.
                if (i + 2 > end || isOn(i + 1))
                    break;
                out->Bezier(at(i), at(i + 1), pointAt(i + 2));
                current = pointAt(i + 2);
                i += 3;
            }
        }
        out->Close();
        from = to;
    }
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipAddPathString(GpPath* path, const WCHAR* string, INT length, const GpFontFamily* family, INT style,
                                REAL emSize, const RectF* layoutRect, const GpStringFormat*)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    // length -1 means a NUL-terminated string; emSize must be positive, which NaN fails, and style
    // may use only its four low bits. The string format is not read.
    if (!path || !string || length < -1 || !family || !layoutRect || !(emSize > 0) || (style & ~0xF) != 0)
        return InvalidParameter;
    size_t count = 0;
    if (length < 0)
        while (string[count])
            ++count;
    else
        count = static_cast<size_t>(length);
    LOGFONTW logfont = {};
    logfont.lfHeight = -2048;
    logfont.lfWeight = (style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    logfont.lfItalic = (style & FontStyleItalic) ? 1 : 0;
    // At most LF_FACESIZE - 1 characters are copied, so the zeroed logfont keeps the name
    // terminated.
    for (int i = 0; i < LF_FACESIZE - 1 && family->name[i]; ++i)
        logfont.lfFaceName[i] = family->name[i];
    std::shared_ptr<winplat::gdi::SizedFace> sized = winplat::gdi::SizedFace::Open(logfont);
    if (!sized)
        return FontFamilyNotFound;
    Outline outline;
    {
        // The face stays locked for all glyph loads and edits below, since each load fills the
        // face's glyph slot, which is then read and changed in place.
        std::lock_guard<std::mutex> guard(sized->Lock());
        FT_Face face = sized->Face();
        // A face without units per em falls back to 1000 so that the scale stays finite.
        const double units = face->units_per_EM ? face->units_per_EM : 1000;
        const double scale = emSize / units;
        double ascent = face->ascender, descent = -face->descender;
        // The OS/2 Windows ascent and descent replace the face's own when the table exists, its
        // version is not 0xFFFF and their sum is positive. Example: 2048 units, emSize 16, ascent
        // 1854 and descent 434 give scale 0.0078125, line spacing 17.875 and a first baseline
        // 14.484375 below the top.
        if (const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
            os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0)
            ascent = os2->usWinAscent, descent = os2->usWinDescent;
        const double lineSpacing = (ascent + descent) * scale;
        double x = layoutRect->X;
        double baseline = layoutRect->Y + ascent * scale;
        for (size_t i = 0; i < count; ++i) {
            DWORD code = string[i];
            // LF starts the next line at the rectangle's left edge; CR is dropped, so CR LF acts
            // as a single break.
            if (code == u'\n') {
                x = layoutRect->X;
                baseline += lineSpacing;
                continue;
            }
            if (code == u'\r')
                continue;
            // A high surrogate followed by a low one becomes one code point: D800 then DC01 gives
            // 0x10001. A lone surrogate is looked up as it stands.
            if (code >= 0xD800 && code < 0xDC00 && i + 1 < count && string[i + 1] >= 0xDC00 && string[i + 1] < 0xE000)
                code = 0x10000 + ((code - 0xD800) << 10) + (string[++i] - 0xDC00);
            // Without a charmap, glyph 0 is used.
            UINT glyph = face->charmap ? FT_Get_Char_Index(face, code) : 0;
            // A glyph that fails to load is skipped and does not advance x.
            if (!sized->LoadUnscaled(glyph))
                continue;
            FT_Outline& glyphOutline = face->glyph->outline;
            if (sized->Match().syntheticBold)
                FT_Outline_EmboldenXY(&glyphOutline, face->units_per_EM / 24, 0);
            if (sized->Match().syntheticItalic) {
                // The shear moves x by a fixed-point fraction of y, slanting the outline, while
                // the 16.16 diagonal entries of 0x10000 keep both axes at their own scale.
                FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};
                FT_Outline_Transform(&glyphOutline, &shear);
            }
            AddGlyph(glyphOutline, scale, x, baseline, &outline);
            // The advance is in font units like the outline, so it is scaled the same way.
            x += face->glyph->advance.x * scale;
        }
    }
    // With no outline points the path is left untouched.
    if (outline.points.empty())
        return Ok;
    if (!path->data.Reserve(outline.points.size()))
        return OutOfMemory;
    for (size_t i = 0; i < outline.points.size(); ++i)
        path->data.Add(outline.points[i], outline.types[i]);
    // Every traced figure ends closed, so the next addition starts a new figure.
    path->newFigure = true;
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
