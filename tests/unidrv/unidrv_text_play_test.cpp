// Text operations played band by band: what DrvTextOut receives in each
// band (glyph handles and origins moved to the band, the cell, the opaque
// and extra rectangles, the glyph-index form, the clip), the bars of a
// turned run as paths, and pages that come out the same whatever the bands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/unidrv/UnidrvCairoRenderer.h"
#include "tests/unidrv/render_fixture.h"
#include "winplat/engine.h"

namespace {

using vtest::RenderedPage;
using vtest::RenderPage;

// What one DrvTextOut call held.
struct TextCall {
    // bandTop is the page row where the band holding this call starts, so glyph positions in band
    // coordinates can be compared across bands.
    LONG bandTop = 0;
    std::vector<GLYPHPOS> glyphs;
    FLONG accel = 0;
    bool hasText = false;
    std::u16string text;
    RECTL background{};
    std::vector<RECTL> extra;
    bool hasOpaque = false;
    RECTL opaque{};
    BYTE clipComplexity = DC_TRIVIAL;
    RECTL clipBounds{};
};

// The host's own renderer, keeping what text and path calls it was given.
class RecordingRenderer : public UnidrvCairoRenderer
{
public:
    // Tracks the page row of each band from the heights of the bands before it: the first band
    // starts at 0, and with bands of 40 rows the second starts at 40. This relies on EraseBand
    // being called once per band, top to bottom.
    void EraseBand(SURFOBJ* band) override
    {
        bandTop_ = bands_++ == 0 ? 0 : bandTop_ + lastHeight_;
        lastHeight_ = band->sizlBitmap.cy;
        UnidrvCairoRenderer::EraseBand(band);
    }

    // Records the run's glyphs, flags, text, rectangles and clip, then passes the call on
    // unchanged so the page is still drawn.
    BOOL TextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                 BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix) override
    {
        TextCall call;
        call.bandTop = bandTop_;
        // The enumeration is restarted first; each STROBJ_bEnum call returns a batch, and the
        // batch that comes with FALSE still holds glyphs, so it is added before the loop ends.
        STROBJ_vEnumStart(pstro);
        BOOL more = TRUE;
        while (more) {
            ULONG count = 0;
            GLYPHPOS* batch = nullptr;
            more = STROBJ_bEnum(pstro, &count, &batch);
            call.glyphs.insert(call.glyphs.end(), batch, batch + count);
        }
        call.accel = pstro->flAccel;
        call.hasText = pstro->pwszOrg != nullptr;
        // pwszOrg can be null; when present it has cGlyphs characters.
        if (pstro->pwszOrg)
            call.text.assign(pstro->pwszOrg, pstro->cGlyphs);
        call.background = pstro->rclBkGround;
        // prclExtra is a list ended by a rectangle whose coordinates are all zero; a null pointer
        // means no extra rectangles.
        for (RECTL* r = prclExtra; r && (r->left || r->top || r->right || r->bottom); ++r)
            call.extra.push_back(*r);
        call.hasOpaque = prclOpaque != nullptr;
        if (prclOpaque)
            call.opaque = *prclOpaque;
        // A missing clip is recorded as trivial with empty bounds.
        call.clipComplexity = pco ? pco->iDComplexity : DC_TRIVIAL;
        call.clipBounds = pco ? pco->rclBounds : RECTL{};
        texts.push_back(call);
        return UnidrvCairoRenderer::TextOut(pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                                            pptlOrg, mix);
    }

    // Fills are counted because turned underline bars arrive as path fills rather than as extra
    // rectangles.
    BOOL FillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                  FLONG flOptions) override
    {
        ++fills;
        return UnidrvCairoRenderer::FillPath(pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
    }

    std::vector<TextCall> texts;
    int fills = 0;

private:
    int bands_ = 0;
    LONG bandTop_ = 0;
    LONG lastHeight_ = 0;
};

// Builds a black text operation in a normal-weight font; a negative height asks for a character
// height of that many units, 48 by default.
UnidrvDrawOp TextOp(const std::u16string& text, POINTL origin, const char16_t* face = u"Arial", LONG height = -48)
{
    UnidrvDrawOp op;
    op.kind = UnidrvDrawKind::Text;
    op.text.text = text;
    op.text.origin = origin;
    op.text.font.lfHeight = height;
    op.text.font.lfWeight = 400;
    std::u16string name = face;
    // Copies the face name's characters into the font's face name field.
    name.copy(op.text.font.lfFaceName, name.size());
    op.brush.colour = 0;
    return op;
}

// Lets tests compare rectangles whole.
bool operator==(const RECTL& a, const RECTL& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// A 200 by 80 page in bands of 40 rows: the same five glyphs reach both bands, with origins 40
// rows higher in the second, so the cell's top 30 becomes -10 there.
TEST(UnidrvTextPlay, EveryBandGetsTheSameRunMovedToIt)
{
    UnidrvPageProgram program;
    program.Add(TextOp(u"Bands", POINTL{20, 30}));
    RecordingRenderer renderer;
    RenderedPage page;
    std::string error;
    // Bands of 40 rows: the run's cell (rows 30 to about 83) spans both.
    ASSERT_TRUE(RenderPage(program, 200, 80, 40, &page, &error, &renderer)) << error;
    ASSERT_EQ(renderer.texts.size(), 2u);
    const TextCall& first = renderer.texts[0];
    const TextCall& second = renderer.texts[1];
    EXPECT_EQ(first.bandTop, 0);
    EXPECT_EQ(second.bandTop, 40);
    ASSERT_EQ(first.glyphs.size(), 5u);
    ASSERT_EQ(second.glyphs.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(first.glyphs[i].hg, second.glyphs[i].hg);
        EXPECT_EQ(first.glyphs[i].ptl.x, second.glyphs[i].ptl.x);
        EXPECT_EQ(first.glyphs[i].ptl.y, second.glyphs[i].ptl.y + 40);
    }
    // The cell starts at the reference point; its baseline, where the
    // glyphs stand, lies an ascent below.
    EXPECT_EQ(first.background.left, 20);
    EXPECT_EQ(first.background.top, 30);
    EXPECT_EQ(second.background.top, -10);
    EXPECT_EQ(first.glyphs[0].ptl.x, 20);
    // The baseline lies at least 30 rows below the cell's top and inside the cell.
    EXPECT_GT(first.glyphs[0].ptl.y, 30 + 30);
    EXPECT_LT(first.glyphs[0].ptl.y, first.background.bottom);
    EXPECT_TRUE(first.hasText);
    EXPECT_EQ(first.text, u"Bands");
    EXPECT_EQ(first.accel & SO_GLYPHINDEX_TEXTOUT, 0u);
    EXPECT_NE(first.accel & SO_HORIZONTAL, 0u);
    EXPECT_FALSE(first.hasOpaque);
    EXPECT_TRUE(first.extra.empty());
    // Each band's clip is the band's part of the run.
    EXPECT_EQ(first.clipComplexity, DC_RECT);
    // The clip is the band's own part of the run: it stops at the first band's bottom, row 40, and
    // starts at row 0 of the second.
    EXPECT_EQ(first.clipBounds.bottom, 40);
    EXPECT_EQ(second.clipBounds.top, 0);
}

// The same text is drawn normally and, 70 rows lower, as glyph indices; handles and x positions
// must match and y differ by 70.
TEST(UnidrvTextPlay, GlyphIndexRunsCarryTheSameGlyphsAndTheirText)
{
    UnidrvPageProgram program;
    program.Add(TextOp(u"Index", POINTL{10, 10}));
    UnidrvDrawOp indexed = TextOp(u"Index", POINTL{10, 80});
    indexed.text.glyphIndex = true;
    program.Add(indexed);
    RecordingRenderer renderer;
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 200, 160, 160, &page, &error, &renderer)) << error;
    ASSERT_EQ(renderer.texts.size(), 2u);
    const TextCall& plain = renderer.texts[0];
    const TextCall& index = renderer.texts[1];
    EXPECT_EQ(index.accel & SO_GLYPHINDEX_TEXTOUT, static_cast<FLONG>(SO_GLYPHINDEX_TEXTOUT));
    EXPECT_TRUE(index.hasText);
    EXPECT_EQ(index.text, u"Index");
    ASSERT_EQ(index.glyphs.size(), plain.glyphs.size());
    for (size_t i = 0; i < plain.glyphs.size(); ++i) {
        EXPECT_NE(plain.glyphs[i].hg, 0u) << "the face has every letter";
        EXPECT_EQ(index.glyphs[i].hg, plain.glyphs[i].hg);
        EXPECT_EQ(index.glyphs[i].ptl.x, plain.glyphs[i].ptl.x);
        EXPECT_EQ(index.glyphs[i].ptl.y, plain.glyphs[i].ptl.y + 70);
    }
    // Both runs look the same, 70 rows apart.
    size_t inked = 0;
    for (LONG y = 0; y < 70; ++y) {
        for (LONG x = 0; x < 200; ++x) {
            ASSERT_EQ(page.At(x, y), page.At(x, y + 70)) << x << "," << y;
            inked += page.At(x, y) == 0;
        }
    }
    EXPECT_GT(inked, 100u);
}

// Without a rectangle of its own the opaque area is the run's cell; with one, it is that
// rectangle. The COLORREF 0x00FFFF reads back as 0xFFFF00, yellow, and right and bottom edges are
// excluded.
TEST(UnidrvTextPlay, OpaqueRectangleIsTheCellOrTheOperationsRectangle)
{
    UnidrvPageProgram program;
    UnidrvDrawOp cell = TextOp(u"Cell", POINTL{10, 10});
    cell.text.opaque = true;
    cell.text.background = 0x00FFFF;
    program.Add(cell);
    UnidrvDrawOp rect = TextOp(u"Rect", POINTL{10, 80});
    rect.text.opaque = true;
    rect.text.background = 0x00FFFF;
    rect.text.hasOpaqueRect = true;
    rect.text.opaqueRect = RECTL{2, 76, 190, 150};
    program.Add(rect);
    RecordingRenderer renderer;
    RenderedPage page;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 200, 160, 160, &page, &error, &renderer)) << error;
    ASSERT_EQ(renderer.texts.size(), 2u);
    EXPECT_TRUE(renderer.texts[0].hasOpaque);
    EXPECT_TRUE(renderer.texts[0].opaque == renderer.texts[0].background);
    EXPECT_TRUE(renderer.texts[1].opaque == (RECTL{2, 76, 190, 150}));
    // Yellow fills the rectangle around the glyphs, to its corners.
    EXPECT_EQ(page.At(2, 76), 0xFFFF00u);
    EXPECT_EQ(page.At(189, 149), 0xFFFF00u);
    EXPECT_EQ(page.At(190, 149), 0xFFFFFFu);
    const RECTL& b = renderer.texts[0].background;
    EXPECT_EQ(page.At(b.left, b.top), 0xFFFF00u);
    EXPECT_EQ(page.At(b.right - 1, b.bottom - 1), 0xFFFF00u);
    EXPECT_EQ(page.At(b.right, b.top), 0xFFFFFFu);
}

// Escapements are in tenths of a degree: at 0, 90, 180 and 270 degrees the underline is one extra
// rectangle and no path is filled, while at 30 or -45 degrees it becomes one filled path and no
// rectangle.
TEST(UnidrvTextPlay, UnderlinesAreExtraRectanglesOrPathsByAngle)
{
    const struct {
        LONG escapement;
        size_t rects;
        int fills;
    } cases[] = {{0, 1, 0}, {900, 1, 0}, {1800, 1, 0}, {2700, 1, 0}, {300, 0, 1}, {-450, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.escapement);
        UnidrvPageProgram program;
        UnidrvDrawOp op = TextOp(u"Under", POINTL{150, 150});
        op.text.font.lfUnderline = 1;
        op.text.font.lfEscapement = c.escapement;
        op.text.font.lfOrientation = c.escapement;
        program.Add(op);
        RecordingRenderer renderer;
        RenderedPage page;
        std::string error;
        ASSERT_TRUE(RenderPage(program, 300, 300, 300, &page, &error, &renderer)) << error;
        ASSERT_EQ(renderer.texts.size(), 1u);
        EXPECT_EQ(renderer.texts[0].extra.size(), c.rects);
        EXPECT_EQ(renderer.fills, c.fills);
        if (c.rects == 1) {
            // The bar runs along the run, inside its cell.
            const RECTL& bar = renderer.texts[0].extra[0];
            const RECTL& cell = renderer.texts[0].background;
            EXPECT_GE(bar.left, cell.left);
            EXPECT_LE(bar.right, cell.right);
            EXPECT_GE(bar.top, cell.top);
            EXPECT_LE(bar.bottom, cell.bottom);
            // The middle of the bar must be black, so the rectangle was drawn.
            EXPECT_EQ(page.At((bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2), 0u);
        }
    }
}

// The page rendered as one 300-row band must match pixel for pixel when cut into bands of 1, 7 or
// 33 rows; 33 leaves a last band of 3 rows, since 300 is 9 times 33 plus 3.
TEST(UnidrvTextPlay, APageIsTheSameWhateverItsBandsAndClipsCutIt)
{
    UnidrvPageProgram program;
    UnidrvDrawOp op = TextOp(u"Across the bands, underlined", POINTL{8, 21}, u"Times New Roman", -40);
    op.text.font.lfUnderline = 1;
    op.text.opaque = true;
    op.text.background = 0xCCFFCC;
    program.Add(op);
    UnidrvDrawOp turned = TextOp(u"Turned", POINTL{200, 290}, u"Courier New", -36);
    turned.text.font.lfEscapement = 450;
    turned.text.font.lfUnderline = 1;
    program.Add(turned);
    UnidrvDrawOp clipped = TextOp(u"Clipped away", POINTL{8, 80});
    clipped.clip.kind = UnidrvClipKind::Rects;
    clipped.clip.rects = {RECTL{0, 0, 60, 300}};
    program.Add(clipped);
    RenderedPage whole;
    std::string error;
    ASSERT_TRUE(RenderPage(program, 400, 300, 300, &whole, &error)) << error;
    for (LONG bandHeight : {1, 7, 33}) {
        SCOPED_TRACE(bandHeight);
        RenderedPage banded;
        ASSERT_TRUE(RenderPage(program, 400, 300, bandHeight, &banded, &error)) << error;
        ASSERT_EQ(banded.pixels.size(), whole.pixels.size());
        EXPECT_TRUE(banded.pixels == whole.pixels);
    }
    // Nothing of the clipped run right of its clip; some to its left.
    size_t left = 0, right = 0;
    // Rows 80 to 134 hold the clipped run; inked pixels are counted on either side of the clip's
    // right edge at x 60.
    for (LONG y = 80; y < 135; ++y) {
        for (LONG x = 0; x < 400; ++x) {
            if (whole.At(x, y) == 0)
                (x < 60 ? left : right) += 1;
        }
    }
    EXPECT_GT(left, 20u);
    EXPECT_EQ(right, 0u);
}

}  // namespace
