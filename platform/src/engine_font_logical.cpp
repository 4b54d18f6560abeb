// Fonts realised from logical fonts over the faces GDI's font calls match,
// their glyph outlines read from FreeType, and text runs laid out in them.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <new>
#include <string>

#include "engine_objects.h"
#include "gdi_font_faces.h"
#include "winplat/engine.h"

namespace winplat {
namespace engine {
namespace {

// The slant of a simulated italic: x grows by this much of y, as FreeType
// slants a face that has no italic (about 12 degrees).
constexpr double kObliqueSlant = 0x0366A / 65536.0;
// A simulated bold thickens outlines by this share of the em, as FreeType's.
constexpr double kEmboldenShare = 1.0 / 24.0;
// FIX coordinates are held within what 28.4 keeps without overflow later.
constexpr double kLargestFix = 1 << 30;

FIX ToFix(double deviceUnits)
{
    const double fix = std::max(-kLargestFix, std::min(kLargestFix, std::round(deviceUnits * 16)));
    return static_cast<FIX>(fix);
}

// Rounds to the nearest whole number and clamps to the LONG range instead of overflowing.
LONG RoundLong(double value)
{
    const double limit = 2147483647.0;
    return static_cast<LONG>(std::max(-limit, std::min(limit, std::round(value))));
}

// The cosine and sine of an escapement in tenths of a degree; exact at the
// multiples of 90 degrees, so that upright and turned runs stay on whole
// device units.
void Angle(LONG escapement, double* cosine, double* sine)
{
    // Negative angles wrap into [0, 3600). For example, -900 gives (-900 + 3600) % 3600 = 2700, so
    // the cosine is 0 and the sine is -1.
    const LONG tenths = ((escapement % 3600) + 3600) % 3600;
    switch (tenths) {
    case 0: *cosine = 1; *sine = 0; return;
    case 900: *cosine = 0; *sine = 1; return;
    case 1800: *cosine = -1; *sine = 0; return;
    case 2700: *cosine = 0; *sine = -1; return;
    default: break;
    }
    const double radians = tenths * 3.14159265358979323846 / 1800.0;
    *cosine = std::cos(radians);
    *sine = std::sin(radians);
}

// Font units (y up) to FIX device offsets from the glyph's origin: the slant
// of a simulated italic, then y turned downward, then the font's transform.
struct OutlineMapper {
    // The font whose matrix, copied from the face scale and escapement, does the transform.
    const EngineFont* font;
    double slant;
    PathBuilder* path;
    // Kept because a conic segment needs its start point, which FreeType does not pass in.
    double lastX = 0, lastY = 0;  // the current point in font units
    bool open = false;

    POINTFIX Map(double x, double y) const
    {
        const double* m = font->matrix;
        x += slant * y;
        // The minus signs turn y downward. For example, with no escapement the matrix is {s, 0, 0,
        // s}, and a point (x, y) maps to (s·x, −s·y).
        return POINTFIX{ToFix(x * m[0] - y * m[2]), ToFix(x * m[1] - y * m[3])};
    }
};

OutlineMapper* Mapper(void* user) { return static_cast<OutlineMapper*>(user); }

int MoveTo(const FT_Vector* to, void* user)
{
    OutlineMapper* m = Mapper(user);
    // FreeType starts every contour with a move, so the previous figure is closed here.
    if (m->open)
        m->path->CloseFigure();
    m->path->MoveTo(m->Map(to->x, to->y));
    m->open = true;
    m->lastX = to->x;
    m->lastY = to->y;
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    OutlineMapper* m = Mapper(user);
    m->path->LineTo(m->Map(to->x, to->y));
    m->lastX = to->x;
    m->lastY = to->y;
    return 0;
}

// A quadratic piece is the cubic whose controls lie two thirds of the way
// from each end to its control point.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    OutlineMapper* m = Mapper(user);
    // For example, a start at (0,0), a control at (30,60) and an end at (90,0) give the controls
    // (20,40) and (70,40).
    const double c1x = m->lastX + 2.0 / 3.0 * (control->x - m->lastX);
    const double c1y = m->lastY + 2.0 / 3.0 * (control->y - m->lastY);
    const double c2x = to->x + 2.0 / 3.0 * (control->x - to->x);
    const double c2y = to->y + 2.0 / 3.0 * (control->y - to->y);
    m->path->BezierTo(m->Map(c1x, c1y), m->Map(c2x, c2y), m->Map(to->x, to->y));
    m->lastX = to->x;
    m->lastY = to->y;
    return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    OutlineMapper* m = Mapper(user);
    m->path->BezierTo(m->Map(control1->x, control1->y), m->Map(control2->x, control2->y), m->Map(to->x, to->y));
    m->lastX = to->x;
    m->lastY = to->y;
    return 0;
}

std::u16string StyleName(bool bold, bool italic)
{
    if (bold && italic)
        return u"Bold Italic";
    if (bold)
        return u"Bold";
    return italic ? u"Italic" : u"Regular";
}

FWORD ClampWord(long value)
{
    // Clamped to the FWORD range.
    return static_cast<FWORD>(std::max<long>(-32768, std::min<long>(32767, value)));
}

RECTL Union(const RECTL& a, const RECTL& b)
{
    return RECTL{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                 std::max(a.bottom, b.bottom)};
}

// The device points of a bar along the baseline from base over length,
// from offset to offset + thickness below it.
void BarCorners(const double base[2], const double dir[2], const double down[2], double length, double offset,
                double thickness, double corners[4][2])
{
    // The corners go start-top, end-top, end-bottom, start-bottom, in that order, so they trace a
    // closed quadrilateral.
    const double along[4] = {0, length, length, 0};
    const double across[4] = {offset, offset, offset + thickness, offset + thickness};
    for (int i = 0; i < 4; ++i) {
        corners[i][0] = base[0] + along[i] * dir[0] + across[i] * down[0];
        corners[i][1] = base[1] + along[i] * dir[1] + across[i] * down[1];
    }
}

RECTL RoundedBounds(const double corners[4][2])
{
    // The bounding box of the four rounded corners; for an axis-aligned bar it is the bar itself.
    RECTL r{RoundLong(corners[0][0]), RoundLong(corners[0][1]), RoundLong(corners[0][0]), RoundLong(corners[0][1])};
    for (int i = 1; i < 4; ++i)
        r = Union(r, RECTL{RoundLong(corners[i][0]), RoundLong(corners[i][1]), RoundLong(corners[i][0]),
                           RoundLong(corners[i][1])});
    return r;
}

}  // namespace

bool LoadFaceGlyph(EngineFont* font, HGLYPH glyph)
{
    const gdi::SizedFace& face = *font->face;
    PathBuilder outline;
    double advanceUnits = 0;
    {
        // The face is locked only while FreeType's shared glyph slot is in use. AddGlyphOutline
        // runs after the lock is released.
        std::lock_guard<std::mutex> lock(face.Lock());
        if (!face.LoadUnscaled(glyph))
            return false;
        FT_Face ft = face.Face();
        FT_GlyphSlot slot = ft->glyph;
        // Unscaled, so the outline and advance are in font units. Scale() converts the advance to
        // device units below.
        advanceUnits = static_cast<double>(slot->metrics.horiAdvance);
        if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
            if (font->simulatedBold) {
                // The strength is the em divided by 24 and rounded; for example, 2048 units give
                // 85. The advance grows by the same amount.
                const FT_Pos strength = static_cast<FT_Pos>(std::lround(ft->units_per_EM * kEmboldenShare));
                FT_Outline_EmboldenXY(&slot->outline, strength, strength);
                advanceUnits += static_cast<double>(strength);
            }
            OutlineMapper mapper{font, font->simulatedItalic ? kObliqueSlant : 0.0, &outline};
            // With no shift and no delta, FreeType passes the coordinates through unchanged.
            FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
            if (FT_Outline_Decompose(&slot->outline, &funcs, &mapper) != 0)
                return false;
            // A glyph that is not an outline, such as a bitmap, keeps an empty path but still
            // records its advance.
            if (mapper.open)
                outline.CloseFigure();
        }
    }
    const double advance = advanceUnits * face.Scale();
    if (!AddGlyphOutline(&font->pub, glyph, outline, ToFix(advance)))
        return false;
    // The unrounded device-unit advance is stored on the entry that AddGlyphOutline just made.
    // LayOutTextRun uses it for pen positions.
    font->glyphs[glyph].advance = advance;
    return true;
}

FONTOBJ* CreateFontObjForLogFont(const LOGFONTW& logFont, SIZE resolution)
{
    std::shared_ptr<gdi::SizedFace> face = gdi::SizedFace::Open(logFont);
    if (!face)
        return nullptr;
    const gdi::FontMatch& match = face->Match();
    FT_Face ft = face->Face();
    // Simulated styles count as well, so the style name, selection bits and weight describe what
    // is actually drawn.
    const bool bold = match.bold || match.syntheticBold;
    const bool italic = match.italic || match.syntheticItalic;
    const std::u16string style = StyleName(bold, italic);

    FontDescription description;
    // These pointers only need to live until CreateFontObj, because NewMetrics copies the strings
    // into its block.
    description.faceName = match.answeredName.c_str();
    description.familyName = match.familyName.c_str();
    description.styleName = style.c_str();
    description.unitsPerEm = ClampWord(ft->units_per_EM);
    USHORT selection = 0;
    if (bold)
        selection |= FM_SEL_BOLD;
    if (italic)
        selection |= FM_SEL_ITALIC;
    if (!bold && !italic)
        selection |= FM_SEL_REGULAR;
    if (logFont.lfUnderline)
        selection |= FM_SEL_UNDERSCORE;
    if (logFont.lfStrikeOut)
        selection |= FM_SEL_STRIKEOUT;
    description.selection = selection;
    description.weight = bold ? 700 : 400;
    description.underscoreSize = ClampWord(ft->underline_thickness);
    description.underscorePosition = ClampWord(ft->underline_position);
    description.ascender = ClampWord(ft->ascender);
    description.descender = ClampWord(-ft->descender);
    description.strikeoutSize = description.underscoreSize;
    // A default strike-out a quarter em above the baseline, used unless the OS/2 table gives a
    // size.
    description.strikeoutPosition = ClampWord(ft->units_per_EM / 4);
    bool cff = false;
    {
        std::lock_guard<std::mutex> lock(face->Lock());
        FT_ULong length = 0;
        // Asking only for the length succeeds only when the face has a CFF table, which marks the
        // font as OpenType.
        cff = FT_Load_Sfnt_Table(ft, TTAG_CFF, 0, nullptr, &length) == 0;
        if (const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2))) {
            // A simulated bold keeps weight 700, and the table's weight is used only when it lies
            // in 1 to 1000.
            if (!match.syntheticBold && os2->usWeightClass >= 1 && os2->usWeightClass <= 1000)
                description.weight = os2->usWeightClass;
            description.ascender = ClampWord(os2->usWinAscent);
            description.descender = ClampWord(os2->usWinDescent);
            description.embedding = os2->fsType;
            if (os2->yStrikeoutSize > 0) {
                description.strikeoutSize = os2->yStrikeoutSize;
                description.strikeoutPosition = os2->yStrikeoutPosition;
            }
        }
    }
    description.charSet = logFont.lfCharSet;
    description.resolution = resolution;
    description.fontType = (cff ? FO_TYPE_OPENTYPE : FO_TYPE_TRUETYPE) | (match.syntheticBold ? FO_SIM_BOLD : 0) |
                           (match.syntheticItalic ? FO_SIM_ITALIC : 0);
    double cosine = 1, sine = 0;
    Angle(logFont.lfEscapement, &cosine, &sine);
    const double scale = face->Scale();
    // Scale times rotation, with y flipped. For example, at 900 tenths (cos 0, sin 1) the matrix
    // is {0, -s, s, 0}, so Map sends the baseline point (1, 0) to (0, -s), which is upward in
    // device space.
    const double matrix[4] = {scale * cosine, -scale * sine, scale * sine, scale * cosine};
    description.xform = XFORML{static_cast<FLOATL>(matrix[0]), static_cast<FLOATL>(matrix[1]),
                               static_cast<FLOATL>(matrix[2]), static_cast<FLOATL>(matrix[3]), 0, 0};
    FONTOBJ* pfo = CreateFontObj(description);
    EngineFont* font = pfo ? Find<EngineFont>(pfo) : nullptr;
    if (!font)
        return nullptr;
    font->face = face;
    // The doubles are kept for OutlineMapper. The xform above holds only a float copy.
    std::copy(matrix, matrix + 4, font->matrix);
    font->cosine = cosine;
    font->sine = sine;
    font->simulatedBold = match.syntheticBold;
    font->simulatedItalic = match.syntheticItalic;
    // The widest advance in device units; a negative value becomes 0.
    font->pub.cxMax = static_cast<ULONG>(std::max(0L, static_cast<long>(RoundLong(ft->max_advance_width * scale))));
    return pfo;
}

BOOL LayOutTextRun(FONTOBJ* pfo, LPCWSTR text, ULONG count, POINTL reference, TextRunLayout* layout)
{
    EngineFont* font = Find<EngineFont>(pfo);
    if (!font || !font->face || !text || count == 0 || !layout)
        return FALSE;
    const gdi::SizedFace& face = *font->face;
    *layout = TextRunLayout();
    // Device space runs y downward: the baseline goes (cos, -sin), "down"
    // from it (sin, cos).
    const double dir[2] = {font->cosine, -font->sine};
    const double down[2] = {font->sine, font->cosine};
    const double ascent = face.Ascent();
    const double height = face.Height();
    // The reference is the top-left of the character cell, so the baseline origin lies the ascent
    // further "down". For example, with no escapement, an ascent of 12 and a reference of (100,50)
    // give (100,62).
    const double base[2] = {reference.x + ascent * down[0], reference.y + ascent * down[1]};

    std::vector<GLYPHPOS>& glyphs = layout->glyphs;
    glyphs.reserve(count);
    double pen = 0;
    bool inked = false;
    RECTL ink{0, 0, 0, 0};
    for (ULONG i = 0; i < count; ++i) {
        const HGLYPH glyph = face.GlyphOf(text[i]);
        auto it = font->glyphs.find(glyph);
        // Glyphs are loaded from the face the first time a run needs them.
        if (it == font->glyphs.end() && LoadFaceGlyph(font, glyph))
            it = font->glyphs.find(glyph);
        // Every character gets a position. One whose glyph cannot be loaded neither moves the pen
        // nor adds ink.
        const POINTL origin{RoundLong(base[0] + pen * dir[0]), RoundLong(base[1] + pen * dir[1])};
        glyphs.push_back(GLYPHPOS{glyph, nullptr, origin});
        if (it == font->glyphs.end())
            continue;
        pen += it->second.advance;
        const RECTL& own = it->second.data.rclInk;
        // Empty ink boxes, such as a space's, are left out of the union.
        if (own.right > own.left && own.bottom > own.top) {
            const RECTL at{RoundLong(static_cast<double>(own.left) + origin.x),
                           RoundLong(static_cast<double>(own.top) + origin.y),
                           RoundLong(static_cast<double>(own.right) + origin.x),
                           RoundLong(static_cast<double>(own.bottom) + origin.y)};
            ink = inked ? Union(ink, at) : at;
            inked = true;
        }
    }

    double cell[4][2];
    const double topLeft[2] = {static_cast<double>(reference.x), static_cast<double>(reference.y)};
    // The background is the full cell from the reference, pen long and one face height deep.
    BarCorners(topLeft, dir, down, pen, 0, height, cell);
    layout->background = RoundedBounds(cell);
    RECTL bounds = layout->background;

    // The bars: the underline centred on the face's underline position, the
    // strike-out from its top down, each at least a device unit thick.
    IFIMETRICS* ifi = font->ifi;
    const double scale = face.Scale();
    struct Bar {
        bool wanted;
        double offset;
        double thickness;
    } bars[2];
    const double underline = std::max(1.0, std::round(ifi->fwdUnderscoreSize * scale));
    bars[0] = Bar{(ifi->fsSelection & FM_SEL_UNDERSCORE) != 0,
                  std::round(-ifi->fwdUnderscorePosition * scale - underline / 2), underline};
    bars[1] = Bar{(ifi->fsSelection & FM_SEL_STRIKEOUT) != 0, std::round(-ifi->fwdStrikeoutPosition * scale),
                  std::max(1.0, std::round(ifi->fwdStrikeoutSize * scale))};
    // Only turns of whole right angles give axis-aligned bars. Other angles give the bars as
    // closed paths.
    const bool square = font->cosine == 0 || font->sine == 0;
    for (const Bar& bar : bars) {
        if (!bar.wanted)
            continue;
        double corners[4][2];
        // The bars start at the baseline origin, not at the cell's top-left.
        BarCorners(base, dir, down, pen, bar.offset, bar.thickness, corners);
        const RECTL box = RoundedBounds(corners);
        bounds = Union(bounds, box);
        if (square) {
            layout->extraRects.push_back(box);
            continue;
        }
        PathBuilder path;
        path.MoveTo(POINTFIX{ToFix(corners[0][0]), ToFix(corners[0][1])});
        for (int k = 1; k < 4; ++k)
            path.LineTo(POINTFIX{ToFix(corners[k][0]), ToFix(corners[k][1])});
        path.CloseFigure();
        layout->extraPaths.push_back(path);
    }
    if (inked)
        bounds = Union(bounds, ink);
    // A pixel spare on each side: a glyph's edge pixels belong to it by
    // their centres.
    layout->bounds = RECTL{RoundLong(bounds.left - 1.0), RoundLong(bounds.top - 1.0), RoundLong(bounds.right + 1.0),
                           RoundLong(bounds.bottom + 1.0)};
    return TRUE;
}

}  // namespace engine
}  // namespace winplat
