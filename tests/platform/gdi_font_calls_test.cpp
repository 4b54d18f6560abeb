// The GDI font calls checked against FreeType reading the same files:
// metrics, advances, extents, glyph indexes, raw tables and outlines.
#include <cmath>
#include <cstring>

#include "gdi_font_support.h"
#include "winplat/testing.h"

using namespace gdi_test;

namespace {

// FIXED is 16.16 fixed point: value is the whole part and fract counts 65536ths. For example,
// value 3 with fract 32768 gives 3.5.
double Fixed(FIXED f) { return f.value + f.fract / 65536.0; }

}  // namespace

TEST(GdiFontCalls, MetricsFollowTheFontTablesAtTheAskedSize)
{
    FreeTypeFace reference(kLiberationSans);
    ASSERT_NE(reference.face(), nullptr);
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(reference.face(), FT_SFNT_OS2));
    ASSERT_NE(os2, nullptr);
    const double units = reference.face()->units_per_EM;
    struct Case {
        LONG height;
        double em;  // pixels
    } cases[] = {{-20, 20}, {-36, 36}, {24, 24 * units / (os2->usWinAscent + os2->usWinDescent)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        FontDC dc(Logical(u"Arial", c.height));
        TEXTMETRICW tm = {};
        ASSERT_TRUE(GetTextMetricsW(dc.dc(), &tm));
        const double scale = c.em / units;
        EXPECT_EQ(tm.tmAscent, std::lround(os2->usWinAscent * scale));
        // For a cell height, the rounded ascent and descent must add up to exactly the height
        // asked for.
        if (c.height > 0)
            EXPECT_EQ(tm.tmHeight, c.height);
        else
            EXPECT_EQ(tm.tmDescent, std::lround(os2->usWinDescent * scale));
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        // The internal leading is whatever the cell adds above the em.
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, std::lround(c.em));
        EXPECT_EQ(tm.tmAveCharWidth, std::lround(os2->xAvgCharWidth * scale));
        EXPECT_EQ(tm.tmWeight, FW_NORMAL);
        // In GDI, TMPF_FIXED_PITCH being set means a variable-pitch font, so both bits are
        // expected for Arial.
        EXPECT_EQ(tm.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_FIXED_PITCH), TMPF_TRUETYPE | TMPF_FIXED_PITCH);
    }
}

TEST(GdiFontCalls, OutlineMetricsAre232BytesWithNamesAfterThem)
{
    FreeTypeFace reference(kLiberationSans);
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(reference.face(), FT_SFNT_OS2));
    // A 2048-pixel em makes pixels equal to font units when the em square is 2048, so the metrics
    // below compare to the table values without scaling.
    FontDC dc(Logical(u"Arial", -2048));
    // A null buffer asks for the size needed, which is larger than the 232-byte record because the
    // name strings follow it.
    const UINT needed = GetOutlineTextMetricsW(dc.dc(), 0, nullptr);
    ASSERT_GT(needed, 232u);
    std::vector<BYTE> whole(needed);
    ASSERT_NE(GetOutlineTextMetricsW(dc.dc(), needed, reinterpret_cast<OUTLINETEXTMETRICW*>(whole.data())), 0u);
    const OUTLINETEXTMETRICW* otm = reinterpret_cast<const OUTLINETEXTMETRICW*>(whole.data());
    EXPECT_EQ(otm->otmSize, needed);
    EXPECT_EQ(otm->otmEMSquare, 2048u);
    EXPECT_EQ(otm->otmfsType, os2->fsType);
    EXPECT_EQ(otm->otmAscent, os2->sTypoAscender);
    EXPECT_EQ(otm->otmDescent, os2->sTypoDescender);
    EXPECT_EQ(otm->otmTextMetrics.tmAscent, os2->usWinAscent);
    // otmpFamilyName holds an offset from the start of the buffer, not a pointer, so it is added
    // to the buffer's address.
    const WCHAR* family = reinterpret_cast<const WCHAR*>(whole.data() + reinterpret_cast<size_t>(otm->otmpFamilyName));
    EXPECT_EQ(std::u16string(family), u"Arial");

    // A 232-byte buffer takes the record without its names.
    OUTLINETEXTMETRICW fixed = {};
    // A buffer the size of the bare record receives its fixed part, byte for byte equal to the
    // start of the full copy, name offsets included.
    EXPECT_NE(GetOutlineTextMetricsW(dc.dc(), sizeof(fixed), &fixed), 0u);
    EXPECT_EQ(std::memcmp(&fixed, whole.data(), sizeof(fixed)), 0);
}

TEST(GdiFontCalls, AdvancesAndExtentsAreTheFontsRoundedAdvances)
{
    FreeTypeFace reference(kLiberationSans);
    FontDC dc(Logical(u"Arial", -30));
    // The scale takes font units to pixels at a 30-pixel em.
    const double scale = 30.0 / reference.face()->units_per_EM;
    const std::u16string text = u"Wave fij, 123";
    LONG sum = 0;
    std::vector<INT> ends;
    for (char16_t c : text) {
        FT_Load_Char(reference.face(), c, FT_LOAD_NO_SCALE);
        // Each glyph's advance is rounded on its own before being added, and ends keeps the
        // running sums. Extents must match these sums, not a rounding of the unrounded total.
        sum += std::lround(reference.face()->glyph->advance.x * scale);
        ends.push_back(sum);
        ABC abc = {};
        ASSERT_TRUE(GetCharABCWidthsW(dc.dc(), c, c, &abc));
        EXPECT_EQ(abc.abcA + static_cast<LONG>(abc.abcB) + abc.abcC, std::lround(reference.face()->glyph->advance.x * scale));
    }
    SIZE size = {};
    ASSERT_TRUE(GetTextExtentPoint32W(dc.dc(), text.data(), static_cast<INT>(text.size()), &size));
    EXPECT_EQ(size.cx, sum);
    TEXTMETRICW tm = {};
    GetTextMetricsW(dc.dc(), &tm);
    EXPECT_EQ(size.cy, tm.tmHeight);

    std::vector<INT> dx(text.size());
    INT fit = -1;
    // The maximum extent is ends[3], exactly the width of the first four characters, so four fit.
    // dx must still hold the running extent of every character, not just of those that fit.
    ASSERT_TRUE(GetTextExtentExPointW(dc.dc(), text.data(), static_cast<INT>(text.size()), ends[3], &fit, dx.data(),
                                      &size));
    EXPECT_EQ(fit, 4);
    EXPECT_EQ(dx, ends);
}

TEST(GdiFontCalls, GlyphIndicesComeFromTheFontsCmapPerUtf16Unit)
{
    FreeTypeFace reference(kDejaVuSans);
    FontDC dc(Logical(u"DejaVu Sans"));
    // Latin, Cyrillic, a private-use character the font lacks, and the two
    // halves of a character beyond the BMP (each a unit of its own).
    const std::u16string text = u"Aé\u0416\uE000\U0001F600";
    std::vector<WORD> marked(text.size()), plain(text.size());
    ASSERT_EQ(GetGlyphIndicesW(dc.dc(), text.data(), static_cast<INT>(text.size()), marked.data(),
                               GGI_MARK_NONEXISTING_GLYPHS),
              text.size());
    ASSERT_EQ(GetGlyphIndicesW(dc.dc(), text.data(), static_cast<INT>(text.size()), plain.data(), 0), text.size());
    // The first three characters are in the font: both calls agree with FreeType, and the index is
    // never 0.
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(marked[i], FT_Get_Char_Index(reference.face(), text[i])) << i;
        EXPECT_NE(marked[i], 0);
        EXPECT_EQ(plain[i], marked[i]);
    }
    // The missing units, each surrogate half included, give 0xFFFF when
    // GGI_MARK_NONEXISTING_GLYPHS is set and 0 when it is not.
    for (size_t i = 3; i < text.size(); ++i) {
        EXPECT_EQ(marked[i], 0xFFFF) << i;
        EXPECT_EQ(plain[i], 0) << i;
    }
}

TEST(GdiFontCalls, FontDataIsTheFileAndItsTablesByTag)
{
    const std::vector<BYTE> file = ReadFile(kLiberationSans);
    FontDC dc(Logical(u"Arial"));
    // Table 0 means the whole file, and a null buffer returns its size.
    EXPECT_EQ(GetFontData(dc.dc(), 0, 0, nullptr, 0), file.size());
    std::vector<BYTE> head(12);
    EXPECT_EQ(GetFontData(dc.dc(), 0, 0, head.data(), 12), 12u);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), file.begin()));

    // The 'head' table: its size, then its bytes from an offset; its magic
    // number sits at offset 12 in the file's byte order.
    const DWORD size = GetFontData(dc.dc(), Tag("head"), 0, nullptr, 0);
    // The 'head' table is 54 bytes long.
    EXPECT_EQ(size, 54u);
    BYTE magic[4] = {};
    EXPECT_EQ(GetFontData(dc.dc(), Tag("head"), 12, magic, 4), 4u);
    EXPECT_EQ(magic[0], 0x5F);
    EXPECT_EQ(magic[1], 0x0F);
    EXPECT_EQ(magic[2], 0x3C);
    EXPECT_EQ(magic[3], 0xF5);
    // Asking for more than is left gives what is left.
    EXPECT_EQ(GetFontData(dc.dc(), Tag("head"), 50, magic, 4), 4u);
    // From offset 52 only 54 - 52 = 2 bytes remain, so 2 are copied; from offset 50, four remain
    // and all 4 are copied.
    EXPECT_EQ(GetFontData(dc.dc(), Tag("head"), 52, magic, 4), 2u);
}

TEST(GdiFontCalls, GdiErrorCases)
{
    FontDC arial(Logical(u"Arial"));
    FontDC cff(Logical(u"Nimbus Sans"));
    MAT2 identity = Identity();
    GLYPHMETRICS gm = {};
    WORD index = 0;
    HDC noFont = CreateCompatibleDC(nullptr);
    // The DC is deleted straight away, so noFont names no live DC.
    DeleteDC(noFont);  // a stale handle
    struct Case {
        const char* what;
        // Every result below is computed while the array is built, in the order the cases are
        // listed.
        DWORD result;
    } cases[] = {
        {"a table the font lacks", GetFontData(arial.dc(), Tag("CFF "), 0, nullptr, 0)},
        {"a CFF font has no glyf", GetFontData(cff.dc(), Tag("glyf"), 0, nullptr, 0)},
        {"an offset past the table", GetFontData(arial.dc(), Tag("head"), 55, nullptr, 0)},
        {"a deleted DC", GetFontData(noFont, 0, 0, nullptr, 0)},
        {"no transform", GetGlyphOutlineW(arial.dc(), 'A', GGO_NATIVE, &gm, 0, nullptr, nullptr)},
        {"no metrics", GetGlyphOutlineW(arial.dc(), 'A', GGO_NATIVE, nullptr, 0, nullptr, &identity)},
        {"a bitmap format", GetGlyphOutlineW(arial.dc(), 'A', GGO_BITMAP, &gm, 0, nullptr, &identity)},
        {"a glyph past the font", GetGlyphOutlineW(arial.dc(), 60000, GGO_NATIVE | GGO_GLYPH_INDEX, &gm, 0, nullptr,
                                                   &identity)},
        {"a buffer too small", [&] {
             BYTE small[8];
             // Eight bytes cannot hold even one 16-byte TTPOLYGONHEADER.
             return GetGlyphOutlineW(arial.dc(), 'A', GGO_NATIVE, &gm, sizeof(small), small, &identity);
         }()},
        {"indices on a deleted DC", GetGlyphIndicesW(noFont, u"A", 1, &index, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, GDI_ERROR) << c.what;
    // The CFF font does carry its own outline table, so its failure above comes from asking for
    // glyf, not from the font itself.
    EXPECT_NE(GetFontData(cff.dc(), Tag("CFF "), 0, nullptr, 0), GDI_ERROR);
}

TEST(GdiFontCalls, NativeOutlinesAreFreeTypesPointsInGdiRecords)
{
    FreeTypeFace reference(kLiberationSans);
    const double em = 2048;  // font units are pixels: the points compare exactly
    FontDC dc(Logical(u"Arial", -2048));
    for (char16_t c : {u'A', u'O', u'g', u'8'}) {
        SCOPED_TRACE(static_cast<char>(c));
        GLYPHMETRICS gm = {};
        // GGO_UNHINTED keeps the points from being grid-fitted, so they can match FreeType's
        // unscaled points.
        const DWORD size = GetGlyphOutlineW(dc.dc(), c, GGO_NATIVE | GGO_UNHINTED, &gm, 0, nullptr, &Identity());
        ASSERT_NE(size, GDI_ERROR);
        ASSERT_GT(size, 0u);
        std::vector<BYTE> buffer(size);
        ASSERT_EQ(GetGlyphOutlineW(dc.dc(), c, GGO_NATIVE | GGO_UNHINTED, &gm, size, buffer.data(), &Identity()), size);

        FT_Load_Char(reference.face(), c, FT_LOAD_NO_SCALE);
        const FT_Outline& outline = reference.face()->glyph->outline;
        // em / 2048 is 1 here; the division only makes the scale visible.
        EXPECT_EQ(gm.gmCellIncX, std::lround(reference.face()->glyph->advance.x * em / 2048));
        FT_BBox box;
        FT_Outline_Get_CBox(&outline, &box);
        // The glyph origin is the left and top of FreeType's control box.
        EXPECT_EQ(gm.gmptGlyphOrigin.x, box.xMin);
        EXPECT_EQ(gm.gmptGlyphOrigin.y, box.yMax);
        EXPECT_EQ(static_cast<LONG>(gm.gmBlackBoxX), box.xMax - box.xMin);

        // Every record's points are the font's points (implied on-curve
        // points aside); each contour starts on an on-curve point.
        size_t at = 0;
        int contours = 0;
        size_t points = 0;
        // The buffer is a series of polygons, each a TTPOLYGONHEADER whose cb counts the header
        // plus all of its curve records.
        while (at < buffer.size()) {
            TTPOLYGONHEADER header;
            std::memcpy(&header, buffer.data() + at, sizeof(header));
            ASSERT_EQ(header.dwType, static_cast<DWORD>(TT_POLYGON_TYPE));
            // The polygon must fit within the buffer before any of its records are read.
            ASSERT_LE(at + header.cb, buffer.size());
            bool startOn = false;
            // contours holds the index of each contour's last point, so a contour runs from the
            // previous end plus one to its own end. Ends {10, 25} give points 0–10 and 11–25. This
            // assumes the polygons come in FreeType's contour order.
            for (short k = contours == 0 ? 0 : outline.contours[contours - 1] + 1; k <= outline.contours[contours]; ++k)
                if (FT_CURVE_TAG(outline.tags[k]) == FT_CURVE_TAG_ON && outline.points[k].x == Fixed(header.pfxStart.x) &&
                    outline.points[k].y == Fixed(header.pfxStart.y))
                    startOn = true;
            EXPECT_TRUE(startOn) << "contour " << contours;
            size_t curve = at + sizeof(header);
            // Each record is a WORD type and a WORD count, followed by count POINTFX values of 8
            // bytes each.
            while (curve < at + header.cb) {
                WORD type, count;
                std::memcpy(&type, buffer.data() + curve, 2);
                std::memcpy(&count, buffer.data() + curve + 2, 2);
                EXPECT_TRUE(type == TT_PRIM_LINE || type == TT_PRIM_QSPLINE);
                for (WORD k = 0; k < count; ++k) {
                    POINTFX p;
                    std::memcpy(&p, buffer.data() + curve + 4 + 8 * static_cast<size_t>(k), sizeof(p));
                    bool known = false;
                    // Points are matched anywhere in the outline, so the order of points within a
                    // contour is not checked.
                    for (short q = 0; q < outline.n_points; ++q)
                        known |= outline.points[q].x == Fixed(p.x) && outline.points[q].y == Fixed(p.y);
                    EXPECT_TRUE(known) << Fixed(p.x) << "," << Fixed(p.y);
                }
                points += count;
                curve += 4 + 8 * static_cast<size_t>(count);
            }
            // The records must end exactly where the header's cb says, with nothing left over or
            // overrun.
            EXPECT_EQ(curve, at + header.cb);
            at += header.cb;
            ++contours;
        }
        EXPECT_EQ(contours, outline.n_contours);
        // The start is in the header, and each contour's records end at it
        // again: as many points as the font's.
        EXPECT_EQ(points, static_cast<size_t>(outline.n_points));
    }
}

TEST(GdiFontCalls, AnEmptyGlyphHasNoOutlineButItsAdvance)
{
    FontDC dc(Logical(u"Arial", -30));
    GLYPHMETRICS gm = {};
    // A space has no outline, so the size is 0, yet the metrics still carry its advance.
    EXPECT_EQ(GetGlyphOutlineW(dc.dc(), ' ', GGO_NATIVE | GGO_UNHINTED, &gm, 0, nullptr, &Identity()), 0u);
    INT width = 0;
    GetCharWidth32W(dc.dc(), ' ', ' ', &width);
    EXPECT_EQ(gm.gmCellIncX, width);
    EXPECT_GT(width, 0);
}

TEST(GdiFontCalls, TheTransformTurnsTheOutline)
{
    FontDC dc(Logical(u"Arial", -100));
    // A quarter turn: (x, y) becomes (-y, x).
    const MAT2 turn = {{0, 0}, {0, 1}, {0, -1}, {0, 0}};
    GLYPHMETRICS upright = {}, turned = {};
    std::vector<BYTE> a(4096), b(4096);
    DWORD sizeA = GetGlyphOutlineW(dc.dc(), 'L', GGO_NATIVE, &upright, 4096, a.data(), &Identity());
    DWORD sizeB = GetGlyphOutlineW(dc.dc(), 'L', GGO_NATIVE, &turned, 4096, b.data(), &turn);
    // Turning moves the points but not the record layout, so both buffers are the same size.
    ASSERT_EQ(sizeA, sizeB);
    // The advance turns with the glyph, from along x to along y.
    EXPECT_EQ(turned.gmCellIncX, 0);
    EXPECT_EQ(turned.gmCellIncY, upright.gmCellIncX);
    TTPOLYGONHEADER ha, hb;
    std::memcpy(&ha, a.data(), sizeof(ha));
    std::memcpy(&hb, b.data(), sizeof(hb));
    EXPECT_DOUBLE_EQ(Fixed(hb.pfxStart.x), -Fixed(ha.pfxStart.y));
    EXPECT_DOUBLE_EQ(Fixed(hb.pfxStart.y), Fixed(ha.pfxStart.x));
}

TEST(GdiFontCalls, BezierOutlinesOfACffFontAreCubic)
{
    FontDC dc(Logical(u"Nimbus Sans", -1000));
    GLYPHMETRICS gm = {};
    // For a CFF font, both the native and the Bézier formats are expected to give cubic records
    // and never quadratic ones.
    for (UINT format : {GGO_NATIVE, GGO_BEZIER}) {
        DWORD size = GetGlyphOutlineW(dc.dc(), 'S', format, &gm, 0, nullptr, &Identity());
        ASSERT_NE(size, GDI_ERROR);
        std::vector<BYTE> buffer(size);
        ASSERT_EQ(GetGlyphOutlineW(dc.dc(), 'S', format, &gm, size, buffer.data(), &Identity()), size);
        WORD type = 0, count = 0;
        bool cubic = false;
        // Reading starts after the first polygon header and walks the curve records of that
        // polygon only; at + 4 <= size keeps a record header inside the buffer.
        for (size_t at = sizeof(TTPOLYGONHEADER); at + 4 <= size; at += 4 + 8 * static_cast<size_t>(count)) {
            std::memcpy(&type, buffer.data() + at, 2);
            std::memcpy(&count, buffer.data() + at + 2, 2);
            EXPECT_NE(type, TT_PRIM_QSPLINE);
            if (type == TT_PRIM_CSPLINE) {
                cubic = true;
                // Cubic records come in threes per segment: two control points and an end point.
                EXPECT_EQ(count % 3, 0);
            }
            TTPOLYGONHEADER header;
            std::memcpy(&header, buffer.data(), sizeof(header));
            // The walk stops at the first polygon's end, as given by its cb, so only the first
            // contour is checked.
            if (at + 4 + 8 * static_cast<size_t>(count) >= header.cb)
                break;
        }
        EXPECT_TRUE(cubic);
    }
}
