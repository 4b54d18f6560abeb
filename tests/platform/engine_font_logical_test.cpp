// Fonts the engine realises from logical fonts, checked against FreeType
// reading the same font files: IFIMETRICS per logical font, the transform
// per escapement as a text hook reads it, glyph outlines point for point,
// and runs laid out as the rounded running sum of their advances with their
// cell, underline and strike-out.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gdi_font_faces.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

using winplat::engine::TextRunLayout;
using winplat::test::CountLiveEngineObjects;
using winplat::test::EngineObjectKind;

namespace {

// Turns escapements, given in tenths of a degree, into radians as escapement * kPi / 1800.
const double kPi = 3.14159265358979323846;

// A negative height asks for an em of that many pixels, so -48 gives a 48-pixel em. Weight, italic
// and escapement follow the arguments, and every other field stays zero.
LOGFONTW LogFont(const std::u16string& face, LONG height, LONG weight = 400, bool italic = false,
                 LONG escapement = 0)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic ? 1 : 0;
    font.lfEscapement = escapement;
    // Orientation is set equal to escapement, so each glyph turns with the baseline rather than
    // standing upright on a turned baseline.
    font.lfOrientation = escapement;
    // The zeroed LOGFONTW supplies the terminator, which holds only while the face is shorter than
    // the 32 characters of lfFaceName.
    face.copy(font.lfFaceName, face.size());
    return font;
}

// IFIMETRICS keeps its names as offsets counted in bytes from its own start. This reads the
// null-terminated UTF-16 string found at that offset.
std::u16string Name(const IFIMETRICS* ifi, PTRDIFF offset)
{
    // The pointer moves in bytes before the cast, because the offset counts bytes and not WCHARs.
    return std::u16string(reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(ifi) + offset));
}

// The font file a logical font matches, opened by FreeType on its own.
class ReferenceFace
{
public:
    // Matches the logical font to a file in the same way the engine does, then has FreeType open
    // that file from memory. Any failure leaves Get() null, and every test asserts on that before
    // using the face.
    explicit ReferenceFace(const LOGFONTW& font)
    {
        // If matching fails first, library_ stays null and the destructor skips FT_Done_FreeType.
        if (!winplat::gdi::MatchFont(font, &match_) || !match_.file || FT_Init_FreeType(&library_) != 0)
            return;
        // FreeType reads the bytes in place without copying them, so match_ must outlive face_.
        // faceIndex picks the face inside a collection file.
        if (FT_New_Memory_Face(library_, match_.file->bytes.data(), static_cast<FT_Long>(match_.file->bytes.size()),
                               match_.faceIndex, &face_) != 0)
            face_ = nullptr;
    }
    // The face is released before the library that created it. The members, match_ and its bytes
    // among them, are destroyed only after this body runs.
    ~ReferenceFace()
    {
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    FT_Face Get() const { return face_; }
    // Pixels per font unit for an em of em pixels.
    double Scale(double em) const { return em / face_->units_per_EM; }
    // Returns the advance in raw font units because of FT_LOAD_NO_SCALE. The result of
    // FT_Get_Advance is not checked, so a failure reads as 0.
    double Advance(FT_UInt glyph) const
    {
        FT_Fixed advance = 0;
        FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance);
        return static_cast<double>(advance);
    }
    // Null when the face has no OS/2 table; the tests assert on that before reading fields.
    const TT_OS2* Os2() const { return static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2)); }

private:
    // Owns the matched file's bytes that face_ reads, which is why it is declared before face_ and
    // destroyed after it.
    winplat::gdi::FontMatch match_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

// One logical font together with the IFIMETRICS fields and FO_SIM flags its realised font is
// expected to report.
struct MetricsCase {
    const char* name;
    const char16_t* face;
    LONG weight;
    bool italic;
    bool underline;
    bool strikeOut;
    const char16_t* faceName;    // what IFIMETRICS names
    const char16_t* familyName;
    USHORT selection;
    USHORT winWeight;
    FLONG simulations;
};

// gtest uses this to label each parameter by its name instead of dumping the raw bytes.
void PrintTo(const MetricsCase& c, std::ostream* os) { *os << c.name; }

class EngineLogicalFontMetrics : public testing::TestWithParam<MetricsCase>
{
};

TEST_P(EngineLogicalFontMetrics, FollowTheMatchedFaceAndTheLogicalFont)
{
    const MetricsCase& c = GetParam();
    // A -48 height gives a 48-pixel em. With the 288 dpi checked below, that makes 48 * 72 / 288 =
    // 12 points.
    LOGFONTW logFont = LogFont(c.face, -48, c.weight, c.italic);
    logFont.lfUnderline = c.underline;
    logFont.lfStrikeOut = c.strikeOut;
    // Each font made here must be freed with DeleteFontObj, which returns true only for a live
    // font.
    FONTOBJ* pfo = winplat::engine::CreateFontObjForLogFont(logFont);
    ASSERT_NE(pfo, nullptr);
    const IFIMETRICS* ifi = FONTOBJ_pifi(pfo);
    ASSERT_NE(ifi, nullptr);
    // The face name must be the one that was asked for. The family name must be the matched file's
    // own family, as the cases show.
    EXPECT_EQ(Name(ifi, ifi->dpwszFaceName), std::u16string(c.faceName));
    EXPECT_EQ(Name(ifi, ifi->dpwszFamilyName), std::u16string(c.familyName));
    EXPECT_EQ(ifi->fsSelection, c.selection);
    EXPECT_EQ(ifi->usWinWeight, c.winWeight);
    // Only the simulation bits are compared, because other bits of flFontType are not part of this
    // case.
    EXPECT_EQ(pfo->flFontType & (FO_SIM_BOLD | FO_SIM_ITALIC), c.simulations);
    EXPECT_EQ(pfo->sizLogResPpi.cy, 288);
    // The face's own metrics, as FreeType reads them.
    ReferenceFace reference(logFont);
    ASSERT_TRUE(reference.Get());
    // The realised metrics are compared, unscaled and in font units, with what FreeType reads from
    // the same file.
    EXPECT_EQ(ifi->fwdUnitsPerEm, reference.Get()->units_per_EM);
    ASSERT_NE(reference.Os2(), nullptr);
    EXPECT_EQ(ifi->fwdWinAscender, reference.Os2()->usWinAscent);
    EXPECT_EQ(ifi->fwdWinDescender, reference.Os2()->usWinDescent);
    // FreeType's underline_thickness comes from the face's post table, and IFIMETRICS must report
    // that same figure.
    EXPECT_EQ(ifi->fwdUnderscoreSize, reference.Get()->underline_thickness);
    EXPECT_EQ(ifi->fwdStrikeoutPosition, reference.Os2()->yStrikeoutPosition);
    EXPECT_EQ(ifi->fsType, reference.Os2()->fsType);
    EXPECT_TRUE(winplat::engine::DeleteFontObj(pfo));
}

// Weight 600 lands on the bold face with weight 700 and no simulation. Only OpenSymbol, which
// lacks a bold italic face, expects FO_SIM flags.
INSTANTIATE_TEST_SUITE_P(
    Faces, EngineLogicalFontMetrics,
    testing::Values(
        MetricsCase{"ArialRegular", u"Arial", 400, false, false, false, u"Arial", u"Liberation Sans",
                    FM_SEL_REGULAR, 400, 0},
        MetricsCase{"ArialBold", u"Arial", 700, false, false, false, u"Arial", u"Liberation Sans", FM_SEL_BOLD, 700,
                    0},
        MetricsCase{"ArialSemiBoldIsBold", u"Arial", 600, false, false, false, u"Arial", u"Liberation Sans",
                    FM_SEL_BOLD, 700, 0},
        MetricsCase{"TimesItalicUnderlined", u"Times New Roman", 400, true, true, false, u"Times New Roman",
                    u"Liberation Serif", FM_SEL_ITALIC | FM_SEL_UNDERSCORE, 400, 0},
        MetricsCase{"CourierBoldItalicStruckOut", u"Courier New", 700, true, false, true, u"Courier New",
                    u"Liberation Mono", FM_SEL_BOLD | FM_SEL_ITALIC | FM_SEL_STRIKEOUT, 700, 0},
        // OpenSymbol has one upright face of regular weight: bold and italic
        // are simulated.
        MetricsCase{"SimulatedBoldItalic", u"OpenSymbol", 700, true, false, false, u"OpenSymbol", u"OpenSymbol",
                    FM_SEL_BOLD | FM_SEL_ITALIC, 700, FO_SIM_BOLD | FO_SIM_ITALIC}));

// One escapement and where the transform must send the point (0, 10000).
struct AngleCase {
    LONG escapement;
    double x, y;  // where (0, 10000) goes, over k
};

TEST(EngineLogicalFontTransform, TurnsWithTheEscapementAsTheTextHookReadsIt)
{
    // Each expected point is k times (sin θ, cos θ). At 900 that is (1, 0), at 1800 it is (0, -1),
    // and at 300 it is (0.5, √0.75). The pairs 2700 and -900, and 3600 and 0, must agree.
    const AngleCase cases[] = {{0, 0, 1},       {900, 1, 0},   {1800, 0, -1}, {2700, -1, 0}, {-900, -1, 0},
                               {3600, 0, 1},    {450, std::sqrt(0.5), std::sqrt(0.5)},
                               {300, 0.5, std::sqrt(0.75)}};
    for (const AngleCase& c : cases) {
        // Marks every failure with the escapement that produced it.
        SCOPED_TRACE(c.escapement);
        FONTOBJ* pfo = winplat::engine::CreateFontObjForLogFont(LogFont(u"Arial", -48, 400, false, c.escapement));
        ASSERT_NE(pfo, nullptr);
        XFORMOBJ* pxo = FONTOBJ_pxoGetXform(pfo);
        POINTL in{0, 10000};
        POINTL out{};
        // XF_LTOL maps whole-number points to whole-number points, so out is rounded and the
        // checks below allow one pixel.
        ASSERT_TRUE(XFORMOBJ_bApplyXform(pxo, XF_LTOL, 1, &in, &out));
        XFORML m{};
        // The matrix itself is read back so the hook's size can be computed from eM21 and eM22.
        ASSERT_NE(XFORMOBJ_iGetXform(pxo, &m), DDI_ERROR);
        const IFIMETRICS* ifi = FONTOBJ_pifi(pfo);
        // k: 10000 font units at 48 pixels an em.
        const double k = 10000.0 * 48 / ifi->fwdUnitsPerEm;
        EXPECT_NEAR(out.x, c.x * k, 1.0);
        EXPECT_NEAR(out.y, c.y * k, 1.0);
        // The hook's angle and size: 12 points at 288 dpi.
        const double angle = kPi / 2 - std::atan2(static_cast<double>(out.y), static_cast<double>(out.x));
        const double turn = c.escapement * kPi / 1800;
        // remainder wraps the difference into [-π, π], so 3600 compares as equal to 0 and -900 as
        // equal to 2700.
        EXPECT_NEAR(std::remainder(angle - turn, 2 * kPi), 0, 1e-3);
        // The length of the matrix's second column is pixels per font unit. Times units per em it
        // gives pixels per em, and times 72 / 288 it gives points: 48 * 72 / 288 = 12.
        const double size =
            std::sqrt(m.eM21 * m.eM21 + m.eM22 * m.eM22) * ifi->fwdUnitsPerEm * 72 / pfo->sizLogResPpi.cy;
        EXPECT_NEAR(size, 12.0, 1e-4);
        EXPECT_TRUE(winplat::engine::DeleteFontObj(pfo));
    }
}

// The segment ends of a PATHOBJ's figures (starts, line points, every third
// curve point), figure by figure, and how many curves it has.
std::vector<std::vector<POINTFIX>> SegmentEnds(PATHOBJ* ppo, size_t* curves)
{
    // Each inner vector holds one figure: its start point first, then one point per segment.
    std::vector<std::vector<POINTFIX>> figures;
    *curves = 0;
    // Starts over, so a path that was enumerated before is still read from its first point.
    PATHOBJ_vEnumStart(ppo);
    PATHDATA data{};
    BOOL more = TRUE;
    // The last call returns FALSE but still carries a batch of points, so every batch is processed
    // before the loop checks more.
    while (more) {
        more = PATHOBJ_bEnum(ppo, &data);
        if (data.flags & PD_BEGINSUBPATH)
            figures.emplace_back();
        // Points that come before any PD_BEGINSUBPATH have no figure to join, so they are dropped.
        if (figures.empty())
            continue;
        // In a batch that begins a figure, point 0 is the start. Segments then begin at index 1.
        ULONG first = data.flags & PD_BEGINSUBPATH ? 1 : 0;
        if (first)
            figures.back().push_back(data.pptfx[0]);
        if (data.flags & PD_BEZIERS) {
            // Bezier points come in threes: two control points, then an end. With first = 1 and
            // count 7, indices 3 and 6 are kept and two curves are counted. A partial triple at
            // the end is ignored.
            for (ULONG i = first; i + 2 < data.count; i += 3) {
                figures.back().push_back(data.pptfx[i + 2]);
                ++*curves;
            }
        } else {
            // In a line batch every point is a segment end.
            for (ULONG i = first; i < data.count; ++i)
                figures.back().push_back(data.pptfx[i]);
        }
    }
    return figures;
}

TEST(EngineLogicalFontOutlines, AreFreeTypesPointsThroughTheTransform)
{
    // Two right-angle turns and one oblique turn, so rotation and rounding are both exercised.
    for (LONG escapement : {0, 900, 300}) {
        SCOPED_TRACE(escapement);
        // A 96-pixel em, for which one FIX unit is a sixteenth of a pixel.
        const LOGFONTW logFont = LogFont(u"Times New Roman", -96, 400, false, escapement);
        FONTOBJ* pfo = winplat::engine::CreateFontObjForLogFont(logFont);
        ASSERT_NE(pfo, nullptr);
        ReferenceFace reference(logFont);
        ASSERT_TRUE(reference.Get());
        // Pixels per font unit at the 96-pixel em.
        const double s = reference.Scale(96);
        const double turn = escapement * kPi / 1800;
        // c and n are the cosine and sine of the turn, and map below uses them.
        const double c = std::cos(turn), n = std::sin(turn);
        // Font units (y up) to FIX offsets on the device (y down).
        auto map = [&](double x, double y) {
            // At escapement 0 a point (x, y) maps to (16sx, -16sy). At 900 it maps to (-16sy,
            // -16sx), so the baseline runs up the screen.
            return POINTFIX{static_cast<FIX>(std::lround(16 * s * (x * c - y * n))),
                            static_cast<FIX>(std::lround(16 * s * (-x * n - y * c)))};
        };
        for (char16_t ch : std::u16string(u"aQ@&8")) {
            SCOPED_TRACE(static_cast<int>(ch));
            const FT_UInt glyph = FT_Get_Char_Index(reference.Get(), ch);
            // Glyph 0 would mean the face lacks the character, and the comparison would then be
            // meaningless.
            ASSERT_NE(glyph, 0u);
            // The points are loaded unscaled and unhinted, so they are raw font units that map can
            // scale exactly.
            ASSERT_EQ(FT_Load_Glyph(reference.Get(), glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
            const FT_Outline& outline = reference.Get()->glyph->outline;
            // The FreeType glyph index is passed straight in as the HGLYPH. The engine's glyph
            // handles are taken to be the face's glyph indices.
            HGLYPH handle = glyph;
            PVOID data = nullptr;
            // The call returns how many glyphs it delivered. For a single handle, anything but 1
            // means the outline is missing.
            ASSERT_EQ(FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &handle, &data), 1u);
            const GLYPHDATA* glyphData = static_cast<const GLYPHDATA*>(data);
            EXPECT_EQ(glyphData->hg, handle);
            size_t curves = 0;
            std::vector<std::vector<POINTFIX>> figures = SegmentEnds(glyphData->gdf.ppo, &curves);
            // Each TrueType contour must become exactly one figure.
            ASSERT_EQ(figures.size(), static_cast<size_t>(outline.n_contours));
            size_t expectedCurves = 0;
            // contours[k] is the index of contour k's last point, so the next contour starts one
            // point after it.
            for (int k = 0, start = 0; k < outline.n_contours; start = outline.contours[k] + 1, ++k) {
                const int end = outline.contours[k];
                // Each contour's on-curve points, and the midpoints GDI's
                // outlines imply between two off-curve points, in order;
                // every off-curve point makes one curve.
                std::vector<POINTFIX> ends;
                for (int i = start; i <= end; ++i) {
                    // The last point pairs with the first, closing the contour.
                    const int next = i == end ? start : i + 1;
                    const bool on = FT_CURVE_TAG(outline.tags[i]) == FT_CURVE_TAG_ON;
                    const bool nextOn = FT_CURVE_TAG(outline.tags[next]) == FT_CURVE_TAG_ON;
                    if (on)
                        ends.push_back(map(outline.points[i].x, outline.points[i].y));
                    else
                        ++expectedCurves;
                    // Dividing by 2.0 keeps a half-unit midpoint, so map rounds it exactly as the
                    // engine would.
                    if (!on && !nextOn)
                        ends.push_back(map((outline.points[i].x + outline.points[next].x) / 2.0,
                                           (outline.points[i].y + outline.points[next].y) / 2.0));
                }
                // The figure starts at one of them and goes round in order.
                const std::vector<POINTFIX>& got = figures[k];
                // The figure may hold more points than ends. The check below needs ends only as an
                // ordered subsequence of the figure.
                ASSERT_GE(got.size(), ends.size());
                // Allows one FIX unit, a sixteenth of a pixel, on each axis for rounding
                // differences.
                auto near = [](const POINTFIX& a, const POINTFIX& b) {
                    return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
                };
                size_t first = 0;
                // Looks for the expected end at which the engine's figure starts, since a contour
                // may begin at any of its points.
                while (first < ends.size() && !near(ends[first], got.front()))
                    ++first;
                ASSERT_LT(first, ends.size()) << "contour " << k << " starts off its points";
                // After the rotation, ends begins where the figure does.
                std::rotate(ends.begin(), ends.begin() + first, ends.end());
                size_t at = 0;
                // A greedy scan: at reaches ends.size() only if every expected end turns up, in
                // order, somewhere among the figure's points.
                for (const POINTFIX& p : got) {
                    if (at < ends.size() && near(p, ends[at]))
                        ++at;
                }
                EXPECT_EQ(at, ends.size()) << "contour " << k;
            }
            // Every off-curve point counts as one quadratic, and each one must come out as one
            // cubic.
            EXPECT_EQ(curves, expectedCurves);
            // The advance along the baseline.
            EXPECT_NEAR(glyphData->fxD / 16.0, reference.Advance(glyph) * s, 1.0 / 16);
        }
        EXPECT_TRUE(winplat::engine::DeleteFontObj(pfo));
    }
    // With every font deleted, no fonts and no glyph paths may remain live.
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Font), 0u);
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Path), 0u);
}

// A run's font, its turn, its bars, and how many of those bars must arrive as rectangles.
struct LayoutCase {
    const char* name;
    const char16_t* face;
    LONG escapement;
    bool underline;
    bool strikeOut;
    size_t rects;  // extra rectangles; the bars otherwise come as paths
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class EngineTextRunLayout : public testing::TestWithParam<LayoutCase>
{
};

// Each glyph origin is rounded on its own from the exact running sum. Rounding errors therefore
// never add up along the run.
TEST_P(EngineTextRunLayout, OriginsAreTheRoundedRunningSumOfAdvances)
{
    const LayoutCase& c = GetParam();
    // A 50-pixel em.
    LOGFONTW logFont = LogFont(c.face, -50, 400, false, c.escapement);
    logFont.lfUnderline = c.underline;
    logFont.lfStrikeOut = c.strikeOut;
    FONTOBJ* pfo = winplat::engine::CreateFontObjForLogFont(logFont);
    ASSERT_NE(pfo, nullptr);
    ReferenceFace reference(logFont);
    ASSERT_TRUE(reference.Get());
    // The last character is expected to be absent from the face, as checked after the loop.
    const std::u16string text = u"AVAWAY. Taj \u4E2D";
    // The reference point is the top corner of the cell. The baseline lies one ascent below it.
    const POINTL at{1000, 800};
    TextRunLayout layout;
    ASSERT_TRUE(winplat::engine::LayOutTextRun(pfo, text.c_str(), static_cast<ULONG>(text.size()), at, &layout));
    // One GLYPHPOS per UTF-16 unit. Every character here is a single unit.
    ASSERT_EQ(layout.glyphs.size(), text.size());

    const double s = reference.Scale(50);
    const TT_OS2* os2 = reference.Os2();
    // Ascent and descent are rounded to whole pixels before any other use, as the engine is
    // expected to round them.
    const double ascent = std::round(os2->usWinAscent * s), descent = std::round(os2->usWinDescent * s);
    const double turn = c.escapement * kPi / 1800;
    // The baseline direction on the device, where y runs down. At 900 it is (0, -1), straight up.
    const double dx = std::cos(turn), dy = -std::sin(turn);   // along the baseline
    // The direction across the baseline, toward the descent. At 0 it is (0, 1).
    const double downX = std::sin(turn), downY = std::cos(turn);
    // For example, at escapement 0 an ascent of 46 pixels puts the baseline at (1000, 846).
    const double baseX = at.x + ascent * downX, baseY = at.y + ascent * downY;
    // The pen moves in exact, unrounded pixels. Only each origin is rounded.
    double pen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(i);
        const FT_UInt glyph = FT_Get_Char_Index(reference.Get(), text[i]);
        // The run's glyph handles must be the same glyph indices that FreeType reports for each
        // character.
        EXPECT_EQ(layout.glyphs[i].hg, glyph);
        EXPECT_EQ(layout.glyphs[i].ptl.x, std::lround(baseX + pen * dx));
        EXPECT_EQ(layout.glyphs[i].ptl.y, std::lround(baseY + pen * dy));
        // The advance is added after the origin check, so glyph i sits at the sum of the advances
        // before it.
        pen += reference.Advance(glyph) * s;
    }
    EXPECT_EQ(layout.glyphs.back().hg, 0u) << "the face has no U+4E2D: its missing glyph";

    // The cell: from the reference point the run's length along the
    // baseline and ascent plus descent across it.
    const double height = ascent + descent;
    // The corners, in order: the reference point, the run's end along the baseline, and those two
    // points moved one cell height across.
    const double cornersX[4] = {static_cast<double>(at.x), at.x + pen * dx, at.x + pen * dx + height * downX,
                                at.x + height * downX};
    const double cornersY[4] = {static_cast<double>(at.y), at.y + pen * dy, at.y + pen * dy + height * downY,
                                at.y + height * downY};
    // The extremes start at the opposite limits, so the first corner sets all four.
    LONG left = std::numeric_limits<LONG>::max(), top = left;
    LONG right = std::numeric_limits<LONG>::min(), bottom = right;
    // For a turned run the background is the axis-aligned box around the rotated cell, built from
    // the rounded corners.
    for (int k = 0; k < 4; ++k) {
        left = std::min<LONG>(left, std::lround(cornersX[k]));
        right = std::max<LONG>(right, std::lround(cornersX[k]));
        top = std::min<LONG>(top, std::lround(cornersY[k]));
        bottom = std::max<LONG>(bottom, std::lround(cornersY[k]));
    }
    EXPECT_EQ(layout.background.left, left);
    EXPECT_EQ(layout.background.top, top);
    EXPECT_EQ(layout.background.right, right);
    EXPECT_EQ(layout.background.bottom, bottom);

    // A run can have an underline, a strike-out, or both.
    const size_t bars = (c.underline ? 1 : 0) + (c.strikeOut ? 1 : 0);
    EXPECT_EQ(layout.extraRects.size(), c.rects);
    // Any bar that is not a rectangle must come as a path.
    EXPECT_EQ(layout.extraPaths.size(), bars - c.rects);
    // Bar geometry is checked only for upright runs, where the bars are plain rectangles in device
    // space.
    if (c.escapement == 0 && c.underline) {
        // The underline: centred on the face's underline position below the
        // baseline, the face's thickness, along the whole run.
        const RECTL& bar = layout.extraRects[0];
        // The thickness is rounded to whole pixels but never falls below one.
        const double thickness = std::max(1.0, std::round(reference.Get()->underline_thickness * s));
        EXPECT_EQ(bar.left, at.x);
        EXPECT_EQ(bar.right, std::lround(at.x + pen));
        EXPECT_EQ(bar.bottom - bar.top, static_cast<LONG>(thickness));
        // FreeType's underline_position is y-up and normally negative. Subtracting its scaled
        // value moves down from the baseline.
        EXPECT_NEAR((bar.top + bar.bottom) / 2.0, baseY - reference.Get()->underline_position * s, 1.0);
    }
    if (c.escapement == 0 && c.strikeOut) {
        // back() is the strike-out whether or not an underline comes before it.
        const RECTL& bar = layout.extraRects.back();
        // yStrikeoutPosition is a height above the baseline, so it is subtracted to move up on the
        // device.
        EXPECT_EQ(bar.top, std::lround(baseY - os2->yStrikeoutPosition * s));
        // The strike-out's thickness is also at least one pixel.
        EXPECT_EQ(bar.bottom - bar.top, std::max(1L, std::lround(os2->yStrikeoutSize * s)));
    }
    // Everything the run may touch lies within its bounds.
    auto inside = [&](const RECTL& r) {
        return r.left >= layout.bounds.left && r.top >= layout.bounds.top && r.right <= layout.bounds.right &&
               r.bottom <= layout.bounds.bottom;
    };
    EXPECT_TRUE(inside(layout.background));
    for (const RECTL& bar : layout.extraRects)
        EXPECT_TRUE(inside(bar));
    for (const GLYPHPOS& g : layout.glyphs) {
        HGLYPH handle = g.hg;
        PVOID data = nullptr;
        ASSERT_EQ(FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &handle, &data), 1u);
        RECTFX ink{};
        PATHOBJ_vGetBounds(static_cast<GLYPHDATA*>(data)->gdf.ppo, &ink);
        // Glyphs with no ink, such as the space, have empty bounds and are skipped.
        if (ink.xRight > ink.xLeft) {
            // Ink bounds are FIX offsets from the glyph origin. Floor and ceiling widen them to
            // the whole pixels the glyph can touch.
            EXPECT_TRUE(inside(RECTL{g.ptl.x + FXTOLFLOOR(ink.xLeft), g.ptl.y + FXTOLFLOOR(ink.yTop),
                                     g.ptl.x + FXTOLCEILING(ink.xRight), g.ptl.y + FXTOLCEILING(ink.yBottom)}));
        }
    }
    EXPECT_TRUE(winplat::engine::DeleteFontObj(pfo));
}

// Turns by multiples of 900 keep bars axis-aligned and expect them as rectangles. The 300 and -450
// runs expect every bar as a path.
INSTANTIATE_TEST_SUITE_P(
    Runs, EngineTextRunLayout,
    testing::Values(LayoutCase{"Upright", u"Arial", 0, false, false, 0},
                    LayoutCase{"UprightUnderlined", u"Arial", 0, true, false, 1},
                    LayoutCase{"UprightStruckOutAndUnderlined", u"Times New Roman", 0, true, true, 2},
                    LayoutCase{"Upward", u"Arial", 900, true, false, 1},
                    LayoutCase{"UpsideDown", u"Courier New", 1800, false, true, 1},
                    LayoutCase{"Downward", u"Arial", 2700, true, false, 1},
                    LayoutCase{"ThirtyDegrees", u"Arial", 300, true, false, 0},
                    LayoutCase{"MinusFortyFive", u"Times New Roman", -450, true, true, 0}));

TEST(EngineTextRunLayoutRefusals, OnlyRealisedFontsAndRealRuns)
{
    // A font built from a bare FontDescription is not realised from a logical font, and layout
    // must refuse it.
    FONTOBJ* handMade = winplat::engine::CreateFontObj(winplat::engine::FontDescription{});
    TextRunLayout layout;
    EXPECT_FALSE(winplat::engine::LayOutTextRun(handMade, u"a", 1, POINTL{0, 0}, &layout));
    EXPECT_TRUE(winplat::engine::DeleteFontObj(handMade));
    FONTOBJ* pfo = winplat::engine::CreateFontObjForLogFont(LogFont(u"Arial", -20));
    ASSERT_NE(pfo, nullptr);
    // Empty text, null text with a non-zero count, and a null font must each be refused.
    EXPECT_FALSE(winplat::engine::LayOutTextRun(pfo, u"", 0, POINTL{0, 0}, &layout));
    EXPECT_FALSE(winplat::engine::LayOutTextRun(pfo, nullptr, 3, POINTL{0, 0}, &layout));
    EXPECT_FALSE(winplat::engine::LayOutTextRun(nullptr, u"a", 1, POINTL{0, 0}, &layout));
    // A glyph index past the face's glyphs has no outline.
    HGLYPH beyond = 0x7FFFFFFF;
    PVOID data = nullptr;
    // No glyph is delivered for a handle that is out of range.
    EXPECT_EQ(FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &beyond, &data), 0u);
    EXPECT_TRUE(winplat::engine::DeleteFontObj(pfo));
    // Both the hand-made font and the realised font must be gone.
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Font), 0u);
}

TEST(EngineTextRunLayoutSizes, ExtremeCoordinatesAndSizesStayBounded)
{
    // A 4000-pixel em with a 45-degree escapement, laid out near the ends of LONG's range.
    FONTOBJ* pfo = winplat::engine::CreateFontObjForLogFont(LogFont(u"Arial", -4000, 400, false, 450));
    ASSERT_NE(pfo, nullptr);
    TextRunLayout layout;
    const std::u16string text(200, u'W');
    ASSERT_TRUE(winplat::engine::LayOutTextRun(pfo, text.c_str(), static_cast<ULONG>(text.size()),
                                               POINTL{2000000000, -2000000000}, &layout));
    // Only the ordering of the bounds is required here. Left and right, and top and bottom, must
    // not cross.
    EXPECT_LE(layout.bounds.left, layout.bounds.right);
    EXPECT_LE(layout.bounds.top, layout.bounds.bottom);
    EXPECT_TRUE(winplat::engine::DeleteFontObj(pfo));
}

}  // namespace
