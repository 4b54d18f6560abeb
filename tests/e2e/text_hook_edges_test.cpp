// The text hook of the loaded vellumdrv, called as GDI calls it, on runs
// the engine cannot describe: a first glyph batch that is empty or an
// error, a font without metrics. Such a run records nothing, merged or
// not, yet still reaches Unidrv, and the runs around it are recorded as
// usual. Many runs leave no GDI font or engine object behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/text_pdf_support.h"
#include "host/print/PrintSettings.h"
#include "host/unidrv/UnidrvHost.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "tests/support/temp_dir.h"
#include "winplat/testing.h"
#include "winplat/testing_strings.h"

namespace {

// 12 points at 288 dpi: 48 device units an em of 2048.
constexpr FLOATL kTwelvePoints = 48.0f / 2048;

FONTOBJ* MakeFont(const char16_t* face, FLOATL scale = kTwelvePoints, USHORT weight = 400)
{
    winplat::engine::FontDescription description;
    description.faceName = face;
    description.weight = weight;
    description.xform = XFORML{scale, 0, 0, scale, 0, 0};
    return winplat::engine::CreateFontObj(description);
}

class TextHookEdges : public testing::Test
{
protected:
    void SetUp() override
    {
        UnidrvHostOptions options;
        options.moduleName = u"vellumdrv";
        options.paper = kUnidrvPaperA4;
        // One band the page: the runs below are drawn on it outside banding.
        options.bandHeight = kUnidrvPaperA4.height;
        ASSERT_EQ(host.Load(options), S_OK) << host.GetErrorText();
        brush = winplat::engine::CreateSolidBrushObj(RGB(0, 0, 0));
        clip = winplat::engine::CreateTrivialClip(RECTL{0, 0, kUnidrvPaperA4.width, kUnidrvPaperA4.height});
    }
    void TearDown() override
    {
        winplat::test::FailStringEnumeration(false);
        winplat::engine::DeleteBrushObj(brush);
        winplat::engine::DeleteClipObj(clip);
    }
    SURFOBJ* Surface() { return host.GetDevice().GetPageSurface(); }

    // One run through the hook: glyphs 30 units apart on the baseline.
    void TextOut(STROBJ* run, FONTOBJ* font)
    {
        EXPECT_TRUE(host.GetDevice().GetRouter().TextOut(Surface(), run, font, clip, nullptr, nullptr, brush, nullptr,
                                                         nullptr, R2_COPYPEN | (R2_COPYPEN << 8)));
    }
    void TextOutOpaque(STROBJ* run, FONTOBJ* font, RECTL* opaque, BRUSHOBJ* fore, BRUSHOBJ* back)
    {
        EXPECT_TRUE(host.GetDevice().GetRouter().TextOut(Surface(), run, font, clip, nullptr, opaque, fore, back,
                                                         nullptr, R2_COPYPEN | (R2_COPYPEN << 8)));
    }
    static STROBJ* MakeRun(const std::u16string& text, LONG x, LONG baseline)
    {
        std::vector<GLYPHPOS> glyphs(text.size());
        for (size_t i = 0; i < glyphs.size(); ++i) {
            glyphs[i].hg = static_cast<HGLYPH>(i + 1);
            glyphs[i].ptl = POINTL{x + static_cast<LONG>(i) * 30, baseline};
        }
        return winplat::engine::CreateStrObj(glyphs.data(), static_cast<ULONG>(glyphs.size()), text.c_str(),
                                             RECTL{x, baseline - 40, x + 30 * static_cast<LONG>(text.size()),
                                                   baseline + 12},
                                             0);
    }
    void Good(const std::u16string& text, LONG baseline)
    {
        FONTOBJ* font = MakeFont(u"Arial");
        STROBJ* run = MakeRun(text, 400, baseline);
        TextOut(run, font);
        winplat::engine::DeleteStrObj(run);
        winplat::engine::DeleteFontObj(font);
    }
    // The document printed into a file of the test's folder; its path.
    std::string Print(const char16_t* docName, const std::function<void()>& draw)
    {
        const std::string path = dir.Join("edges" + std::to_string(++files) + ".pdf");
        EXPECT_TRUE(PutPrintFileName(PrintWindowsPath(path)));
        EXPECT_TRUE(host.StartDoc(docName, 1));
        EXPECT_TRUE(host.GetDevice().GetRouter().StartPage(Surface()));
        draw();
        EXPECT_TRUE(host.GetDevice().GetRouter().SendPage(Surface()));
        EXPECT_TRUE(host.EndDoc());
        pdftest::ExpectQpdfClean(path);
        pdftest::ExpectMutoolRenders(path);
        return path;
    }
    // How many runs reached Unidrv's own DrvTextOut.
    size_t PassedOn() { return host.GetCallLog().Find(UnidrvCaller::Unidrv, INDEX_DrvTextOut).size(); }

    UnidrvHost host;
    BRUSHOBJ* brush = nullptr;
    CLIPOBJ* clip = nullptr;
    vtest::TempDir dir;
    int files = 0;
};

TEST_F(TextHookEdges, ARunTheEngineCannotDescribeRecordsNothingButIsPassedOn)
{
    pdftest::ExpectReadersPresent();
    const std::u16string lost = u"Lost";
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a first batch of no glyphs",
         [&]() {
             // The string claims its glyphs; its enumeration hands out none.
             STROBJ* run = winplat::engine::CreateStrObj(nullptr, 0, lost.c_str(), RECTL{400, 560, 600, 612}, 0);
             run->cGlyphs = static_cast<ULONG>(lost.size());
             run->pwszOrg = const_cast<WCHAR*>(lost.c_str());
             FONTOBJ* font = MakeFont(u"Arial");
             TextOut(run, font);
             run->pwszOrg = nullptr;
             run->cGlyphs = 0;
             winplat::engine::DeleteStrObj(run);
             winplat::engine::DeleteFontObj(font);
         }},
        {"a first batch that is an error",
         [&]() {
             STROBJ* run = MakeRun(lost, 400, 600);
             FONTOBJ* font = MakeFont(u"Arial");
             winplat::test::FailStringEnumeration(true);
             TextOut(run, font);
             winplat::test::FailStringEnumeration(false);
             winplat::engine::DeleteStrObj(run);
             winplat::engine::DeleteFontObj(font);
         }},
        {"a font without metrics",
         [&]() {
             STROBJ* run = MakeRun(lost, 400, 600);
             FONTOBJ foreign{};  // not the engine's: FONTOBJ_pifi gives nothing
             foreign.sizLogResPpi = SIZE{288, 288};
             TextOut(run, &foreign);
             winplat::engine::DeleteStrObj(run);
         }},
    };
    for (const Case& c : cases) {
        for (const char16_t* document : {u"Edges", u"Edges.pdf"}) {
            SCOPED_TRACE(std::string(c.name) + (document[5] ? " merged" : ""));
            host.GetCallLog().Clear();
            const std::string pdf = Print(document, [&] {
                Good(u"Before", 400);
                c.run();
                Good(u"After", 800);
            });
            EXPECT_EQ(PassedOn(), 3u);
            EXPECT_EQ(texttest::TextLines(pdf), (std::vector<std::string>{"Before", "After"}));
        }
    }
}

// A run handed without its Unicode text, by glyphs alone, in a real face:
// Unidrv draws it, and the page takes it from the band, merged or not, as
// characters or as glyph indexes; the runs around it are text as usual.
TEST_F(TextHookEdges, ARunWithoutItsTextIsDrawnByUnidrvAndKeptFromTheBand)
{
    pdftest::ExpectReadersPresent();
    LOGFONTW logFont{};
    logFont.lfHeight = -96;  // 24 points
    logFont.lfWeight = 400;
    std::u16string face = u"Arial";
    face.copy(logFont.lfFaceName, face.size());
    const std::u16string text = u"HHHH";
    for (FLONG accel : {FLONG{0}, FLONG{SO_GLYPHINDEX_TEXTOUT}}) {
        for (const char16_t* document : {u"Edges", u"Edges.pdf"}) {
            SCOPED_TRACE(std::string(accel ? "glyph indexes" : "characters") + (document[5] ? ", merged" : ""));
            host.GetCallLog().Clear();
            const std::string pdf = Print(document, [&] {
                Good(u"Before", 400);
                FONTOBJ* font = winplat::engine::CreateFontObjForLogFont(logFont);
                ASSERT_TRUE(font);
                winplat::engine::TextRunLayout layout;
                ASSERT_TRUE(winplat::engine::LayOutTextRun(font, text.c_str(), static_cast<ULONG>(text.size()),
                                                           POINTL{400, 160}, &layout));
                STROBJ* run = winplat::engine::CreateStrObj(layout.glyphs.data(), static_cast<ULONG>(text.size()),
                                                            nullptr, layout.background, accel);
                ASSERT_TRUE(run);
                TextOut(run, font);
                winplat::engine::DeleteStrObj(run);
                winplat::engine::DeleteFontObj(font);
                Good(u"After", 800);
            });
            EXPECT_EQ(PassedOn(), 3u);
            EXPECT_EQ(texttest::TextLines(pdf), (std::vector<std::string>{"Before", "After"}));
            // The four H of 24 points from (100, 40) on, in the page's first
            // band: their stems are ink.
            pdftest::Raster page = pdftest::RenderFirstPage(pdf);
            size_t ink = 0;
            for (int x = 100; x < 170; ++x) {
                for (int y = 40; y < 65; ++y)
                    ink += (page.Pixel(x, y) & 0x808080) == 0;  // dark
            }
            EXPECT_GT(ink, 100u) << "the run without text is on the page";
        }
    }
}

// A run's opaque rectangle is filled under it, merged or not: white text
// on red stays readable, and the red reaches across the whole rectangle.
TEST_F(TextHookEdges, TheOpaqueRectangleLiesUnderItsRun)
{
    pdftest::ExpectReadersPresent();
    for (const char16_t* document : {u"Opaque", u"Opaque.pdf"}) {
        SCOPED_TRACE(document[6] ? "merged" : "not merged");
        BRUSHOBJ* white = winplat::engine::CreateSolidBrushObj(RGB(255, 255, 255));
        BRUSHOBJ* red = winplat::engine::CreateSolidBrushObj(RGB(255, 0, 0));
        const std::string pdf = Print(document, [&] {
            FONTOBJ* font = MakeFont(u"Arial");
            STROBJ* run = MakeRun(u"White on red", 400, 600);
            RECTL opaque = {200, 520, 1200, 640};  // wider than the run
            TextOutOpaque(run, font, &opaque, white, red);
            winplat::engine::DeleteStrObj(run);
            winplat::engine::DeleteFontObj(font);
        });
        winplat::engine::DeleteBrushObj(white);
        winplat::engine::DeleteBrushObj(red);
        EXPECT_EQ(texttest::TextLines(pdf), (std::vector<std::string>{"White on red"}));
        pdftest::Raster page = pdftest::RenderFirstPage(pdf);
        // In points: the rectangle spans 50..300 across and 130..160 down.
        EXPECT_EQ(page.Pixel(55, 135), 0xFF0000);
        EXPECT_EQ(page.Pixel(295, 155), 0xFF0000);
        EXPECT_EQ(page.Pixel(45, 135), 0xFFFFFF);
        size_t whitePixels = 0;
        for (int x = 100; x < 170; ++x) {
            for (int y = 140; y < 152; ++y)
                whitePixels += ((page.Pixel(x, y) >> 8) & 0xFF) > 0x80;  // whitish, anti-aliased
        }
        EXPECT_GT(whitePixels, 50u) << "the white glyphs are drawn over the red";
    }
}

// Runs in the faces Symbol and ZapfDingbats are written in those standard
// fonts, whose dictionaries keep their own encoding; pdffonts lists each
// once beside the WinAnsi Helvetica, none embedded.
TEST_F(TextHookEdges, SymbolAndZapfDingbatsKeepTheirOwnEncoding)
{
    pdftest::ExpectReadersPresent();
    const std::string pdf = Print(u"Symbols", [&] {
        LONG baseline = 400;
        for (const char16_t* face : {u"Symbol", u"ZapfDingbats", u"Arial", u"Symbol", u"ZapfDingbats"}) {
            FONTOBJ* font = MakeFont(face);
            STROBJ* run = MakeRun(u"abc", 400, baseline);
            TextOut(run, font);
            winplat::engine::DeleteStrObj(run);
            winplat::engine::DeleteFontObj(font);
            baseline += 100;
        }
    });
    std::vector<std::string> rows;
    for (const texttest::FontRow& font : texttest::Fonts(pdf))
        rows.push_back(font.name + " " + font.type + " " + font.encoding + " " + font.embedded);
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<std::string>{"Helvetica Type 1 WinAnsi no", "Symbol Type 1 Symbol no",
                                              "ZapfDingbats Type 1 ZapfDingbats no"}));
}

// Ten thousand runs in changing faces, sizes and weights, each held and
// then drawn:
// the live GDI fonts and engine objects are as many afterwards as after the
// first run.
TEST_F(TextHookEdges, TenThousandRunsLeaveTheLiveFontCountFlat)
{
    using winplat::test::CountLiveGdiObjects;
    using winplat::test::GdiObjectKind;
    const char16_t* faces[] = {u"Arial", u"Times New Roman", u"Courier New", u"Nonesuch"};
    {
        const char16_t* document = u"Many.pdf";
        size_t fonts = 0, strings = 0, engineFonts = 0;
        host.GetCallLog().SetKeeping(false);
        Print(document, [&] {
            for (int i = 0; i < 10000; ++i) {
                FONTOBJ* font = MakeFont(faces[i % 4], kTwelvePoints * (1 + i % 3), i % 5 ? 400 : 700);
                STROBJ* run = MakeRun(u"Run", 100 + (i % 7) * 20, 100 + (i % 100) * 30);
                TextOut(run, font);
                winplat::engine::DeleteStrObj(run);
                winplat::engine::DeleteFontObj(font);
                if (i == 0) {
                    fonts = CountLiveGdiObjects(GdiObjectKind::Font);
                    strings = winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::String);
                    engineFonts = winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Font);
                }
            }
            EXPECT_EQ(CountLiveGdiObjects(GdiObjectKind::Font), fonts);
            EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::String), strings);
            EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Font), engineFonts);
        });
    }
}

}  // namespace
