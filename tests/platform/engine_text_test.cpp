// STROBJ glyph enumeration and FONTOBJ metrics, transform and outlines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

using winplat::test::CountLiveEngineObjects;
using winplat::test::EngineObjectKind;

namespace {

// Builds count glyph positions with handles 40, 41, … at x = 100, 130, 160, … on baseline y = 500.
// For example, i = 2 gives hg 42 at x 160.
std::vector<GLYPHPOS> Glyphs(ULONG count)
{
    std::vector<GLYPHPOS> glyphs;
    for (ULONG i = 0; i < count; ++i)
        glyphs.push_back(GLYPHPOS{40 + i, nullptr, POINTL{static_cast<LONG>(100 + 30 * i), 500}});
    return glyphs;
}

}  // namespace

TEST(StrObj, GlyphsComeInBatchesAndNoneIsDropped)
{
    std::vector<GLYPHPOS> glyphs = Glyphs(5);
    const RECTL background{100, 450, 260, 510};
    STROBJ* pstro = winplat::engine::CreateStrObj(glyphs.data(), 5, u"Hello", background, SO_HORIZONTAL);
    ASSERT_NE(pstro, nullptr);
    EXPECT_EQ(pstro->cGlyphs, 5u);
    EXPECT_EQ(pstro->flAccel, SO_HORIZONTAL);
    EXPECT_EQ(pstro->rclBkGround.right, 260);
    EXPECT_EQ(std::u16string(pstro->pwszOrg), u"Hello");

    // A limit of 0 means no limit: all 5 glyphs come in one call. Otherwise the number of calls is
    // ceil(5 / limit); a limit of 2 gives batches of 2, 2 and 1.
    for (ULONG limit : {1u, 2u, 3u, 0u}) {
        SCOPED_TRACE(limit);
        winplat::test::SetEngineBatchLimit(limit);
        // STROBJ_vEnumStart restarts the enumeration from glyph 0, so each limit sees the whole
        // string.
        STROBJ_vEnumStart(pstro);
        std::vector<GLYPHPOS> seen;
        ULONG count;
        GLYPHPOS* batch;
        BOOL more;
        int calls = 0;
        do {
            // The last batch comes back together with FALSE. That is why each batch is collected
            // before `more` is tested.
            more = STROBJ_bEnum(pstro, &count, &batch);
            EXPECT_LE(count, limit ? limit : 5u);
            seen.insert(seen.end(), batch, batch + count);
            ++calls;
        } while (more && calls < 10);
        EXPECT_EQ(calls, limit ? static_cast<int>((5 + limit - 1) / limit) : 1);
        ASSERT_EQ(seen.size(), 5u);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(seen[i].hg, glyphs[i].hg);
            EXPECT_EQ(seen[i].ptl.x, glyphs[i].ptl.x);
        }
        // Once the glyphs are exhausted, further calls return FALSE with a count of 0.
        EXPECT_FALSE(STROBJ_bEnum(pstro, &count, &batch));
        EXPECT_EQ(count, 0u);
    }
    // The batch limit is global, so it is reset to 0 for the tests that follow.
    winplat::test::SetEngineBatchLimit(0);
    EXPECT_TRUE(winplat::engine::DeleteStrObj(pstro));

    // Text given as glyph indices has no original string, so pwszOrg is null.
    STROBJ* indices = winplat::engine::CreateStrObj(glyphs.data(), 2, nullptr, background, SO_GLYPHINDEX_TEXTOUT);
    EXPECT_EQ(indices->pwszOrg, nullptr);
    EXPECT_TRUE(winplat::engine::DeleteStrObj(indices));
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::String), 0u);
}

TEST(FontObj, MetricsNamesAndTransform)
{
    winplat::engine::FontDescription description;
    description.faceName = u"Liberation Sans";
    description.styleName = u"Bold";
    description.unitsPerEm = 2048;
    description.ascender = 1854;
    description.descender = 434;
    description.weight = 700;
    description.selection = FM_SEL_BOLD | FM_SEL_UNDERSCORE;
    // Only eM22 is non-zero. It scales the font's 2048 units per em to 48 units vertically.
    description.xform = XFORML{0, 0, 0, 48.0f / 2048, 0, 0};
    FONTOBJ* pfo = winplat::engine::CreateFontObj(description);
    ASSERT_NE(pfo, nullptr);
    EXPECT_EQ(pfo->sizLogResPpi.cy, 288);
    EXPECT_EQ(pfo->flFontType, FO_TYPE_TRUETYPE);

    IFIMETRICS* ifi = FONTOBJ_pifi(pfo);
    ASSERT_NE(ifi, nullptr);
    // IFIMETRICS stores its strings at byte offsets from its own start, through the dpwsz fields.
    // This lambda turns such an offset back into a string.
    auto name = [ifi](PTRDIFF offset) {
        return std::u16string(reinterpret_cast<const WCHAR*>(reinterpret_cast<const BYTE*>(ifi) + offset));
    };
    EXPECT_EQ(name(ifi->dpwszFaceName), u"Liberation Sans");
    EXPECT_EQ(name(ifi->dpwszFamilyName), u"Liberation Sans");
    EXPECT_EQ(name(ifi->dpwszStyleName), u"Bold");
    // Worked size: "Liberation Sans" is 15 characters plus a terminator, 16, once each for face
    // and family. "Bold" takes 4 + 1 = 5. There is a further 16-character slot that the test does
    // not read.
    EXPECT_EQ(ifi->cjThis, sizeof(IFIMETRICS) + (16 + 16 + 5 + 16) * sizeof(WCHAR));
    EXPECT_EQ(ifi->usWinWeight, 700);
    EXPECT_EQ(ifi->fsSelection, FM_SEL_BOLD | FM_SEL_UNDERSCORE);
    EXPECT_EQ(ifi->fwdUnitsPerEm, 2048);
    EXPECT_EQ(ifi->fwdWinAscender, 1854);
    EXPECT_EQ(ifi->fwdWinDescender, 434);

    XFORMOBJ* pxo = FONTOBJ_pxoGetXform(pfo);
    XFORML xform;
    // With no shear and no offset terms, the transform reports GX_SCALE.
    EXPECT_EQ(XFORMOBJ_iGetXform(pxo, &xform), GX_SCALE);
    EXPECT_EQ(xform.eM22, 48.0f / 2048);
    // The font owns its transform. DeleteXformObj refuses it, and DeleteFontObj frees it, as the
    // Xform count of 0 below shows.
    EXPECT_FALSE(winplat::engine::DeleteXformObj(pxo));  // the font's own
    EXPECT_TRUE(winplat::engine::DeleteFontObj(pfo));
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Font), 0u);
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Xform), 0u);
}

TEST(FontObj, GlyphOutlinesComeAsGlyphData)
{
    FONTOBJ* pfo = winplat::engine::CreateFontObj(winplat::engine::FontDescription{});
    winplat::engine::PathBuilder square;
    // Points are in FIX units of 1/16 pixel, so 160 is 10 pixels.
    square.MoveTo(POINTFIX{0, 0});
    square.LineTo(POINTFIX{160, 0});
    square.LineTo(POINTFIX{160, -160});
    square.CloseFigure();
    ASSERT_TRUE(winplat::engine::AddGlyphOutline(pfo, 36, square, LTOFX(12)));
    ASSERT_TRUE(winplat::engine::AddGlyphOutline(pfo, 37, square, LTOFX(9)));
    // Adding glyph 37 again replaces its outline, which is why only 2 paths are live and not 3.
    ASSERT_TRUE(winplat::engine::AddGlyphOutline(pfo, 37, square, LTOFX(11)));  // replaces
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Path), 2u);

    HGLYPH wanted = 37;
    PVOID data = nullptr;
    // On success the data pointer is set to the glyph's GLYPHDATA, and the call returns the number
    // of glyphs served.
    ASSERT_EQ(FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &wanted, &data), 1u);
    const GLYPHDATA* glyph = static_cast<const GLYPHDATA*>(data);
    EXPECT_EQ(glyph->hg, 37u);
    EXPECT_EQ(glyph->fxD, LTOFX(11));
    // ptqD.x holds a 32.32 value, so the FIX advance is shifted left by 32.
    EXPECT_EQ(glyph->ptqD.x.QuadPart, static_cast<LONGLONG>(LTOFX(11)) << 32);
    // The ink box is in whole pixels: −160 / 16 = −10.
    EXPECT_EQ(glyph->rclInk.top, -10);
    PATHOBJ* outline = glyph->gdf.ppo;
    PATHDATA pd;
    // FALSE means this is the last batch. The move, the two lines and the close flag are all in
    // it.
    EXPECT_FALSE(PATHOBJ_bEnum(outline, &pd));
    EXPECT_EQ(pd.count, 3u);
    EXPECT_EQ(pd.flags & PD_CLOSEFIGURE, PD_CLOSEFIGURE);
    // Each translation starts the outline afresh; the driver may not free it.
    EngDeletePath(outline);
    // Fetching the glyph again restarts the same path object's enumeration, so it yields 3 points
    // again.
    ASSERT_EQ(FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &wanted, &data), 1u);
    EXPECT_FALSE(PATHOBJ_bEnum(outline, &pd));
    EXPECT_EQ(pd.count, 3u);

    HGLYPH unknown = 99;
    // An unknown glyph handle returns 0. So does a request for FO_GLYPHBITS, since only outlines
    // were added.
    EXPECT_EQ(FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &unknown, &data), 0u);
    EXPECT_EQ(FONTOBJ_cGetGlyphs(pfo, FO_GLYPHBITS, 1, &wanted, &data), 0u);
    EXPECT_TRUE(winplat::engine::DeleteFontObj(pfo));
    // Deleting the font frees the outlines it owns.
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Path), 0u);
    EXPECT_EQ(CountLiveEngineObjects(EngineObjectKind::Font), 0u);
}
