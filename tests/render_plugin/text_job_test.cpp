// Text through the loaded plug-in, hook by hook as the Unidrv stand-in's
// router calls it, read back from the PDF file by pdftotext, pdffonts,
// qpdf and mutool: every run once and in order, each standard font listed
// once, merged runs ending left of their successors.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/pdf/pdf_support.h"
#include "host/unidrv/UnidrvPageProgram.h"
#include "tests/render_plugin/render_fixture.h"
#include "tests/render_plugin/drawing_units.h"
#include "winplat/engine.h"
#include "winplat/engine_build.h"

namespace {

using vtest::kTwelvePoints;

struct FontSpec {
    const char16_t* face;
    USHORT weight;
    USHORT selection;
    bool turned;  // a quarter turn counter-clockwise
};

class TextJob : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(host.Load(vtest::RenderOptions(2480, 3508, 3508)), S_OK) << host.GetErrorText();
        brush = winplat::engine::CreateSolidBrushObj(RGB(0, 0, 0));
        clip = winplat::engine::CreateTrivialClip(RECTL{0, 0, 2480, 3508});
    }
    void TearDown() override
    {
        winplat::engine::DeleteBrushObj(brush);
        winplat::engine::DeleteClipObj(clip);
    }
    SURFOBJ* Surface() { return host.GetDevice().GetPageSurface(); }
    UnidrvDdiRouter& Router() { return host.GetDevice().GetRouter(); }

    // One run: glyphs 40 device units apart from (x, baseline), its
    // background from left to right and top to bottom.
    void Text(const std::u16string& text, LONG x, LONG baseline, RECTL background, const FontSpec& spec,
              FLONG accel = 0, RECTL* opaque = nullptr)
    {
        winplat::engine::FontDescription description;
        description.faceName = spec.face;
        description.weight = spec.weight;
        description.selection = spec.selection;
        description.xform = spec.turned ? XFORML{0, -kTwelvePoints, kTwelvePoints, 0, 0, 0}
                                        : XFORML{kTwelvePoints, 0, 0, kTwelvePoints, 0, 0};
        FONTOBJ* font = winplat::engine::CreateFontObj(description);
        std::vector<GLYPHPOS> glyphs(text.size());
        for (size_t i = 0; i < glyphs.size(); ++i) {
            glyphs[i].hg = static_cast<HGLYPH>(i + 1);
            glyphs[i].ptl = spec.turned ? POINTL{x, baseline - static_cast<LONG>(i) * 40}
                                        : POINTL{x + static_cast<LONG>(i) * 40, baseline};
        }
        STROBJ* run = winplat::engine::CreateStrObj(glyphs.data(), static_cast<ULONG>(glyphs.size()), text.c_str(),
                                                    background, accel);
        EXPECT_TRUE(Router().TextOut(Surface(), run, font, clip, nullptr, opaque, brush, opaque ? brush : nullptr,
                                     nullptr, R2_COPYPEN | (R2_COPYPEN << 8)));
        winplat::engine::DeleteStrObj(run);
        winplat::engine::DeleteFontObj(font);
    }
    // The job printed into C:\\Out\\<file>; its host path.
    std::string Print(const std::u16string& docName, const std::string& file, const std::function<void()>& draw)
    {
        vtest::MakeFolders(u"C:\\Out");
        vtest::PutSetting(u"FileName", u"C:\\Out\\" + std::u16string(file.begin(), file.end()));
        EXPECT_TRUE(host.StartDoc(docName.c_str(), 1));
        EXPECT_TRUE(Router().StartPage(Surface()));
        draw();
        EXPECT_TRUE(Router().SendPage(Surface()));
        EXPECT_TRUE(host.EndDoc());
        std::string path = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/Out/" + file;
        pdftest::ExpectQpdfClean(path);
        pdftest::ExpectMutoolRenders(path);
        return path;
    }

    UnidrvHost host;
    BRUSHOBJ* brush = nullptr;
    CLIPOBJ* clip = nullptr;
};

const FontSpec kArial = {u"Arial", 400, 0, false};

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

std::vector<std::string> Lines(const std::string& path)
{
    pdftest::ToolRun text = pdftest::RunCommand("pdftotext -enc UTF-8 '" + path + "' -");
    EXPECT_EQ(text.exitCode, 0) << text.err;
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.out.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.out.substr(start, end - start);
        // Characters drawn as outlines (not text) leave their spaces.
        std::string collapsed;
        for (char ch : line) {
            if (ch != ' ' || collapsed.empty() || collapsed.back() != ' ')
                collapsed += ch;
        }
        line = collapsed;
        if (!line.empty() && line != "\f")
            lines.push_back(line);
    }
    return lines;
}

// Each word's xMin and xMax as pdftotext -bbox gives them, in order.
std::vector<std::pair<double, double>> WordBoxes(const std::string& path)
{
    pdftest::ToolRun boxes = pdftest::RunCommand("pdftotext -bbox '" + path + "' -");
    EXPECT_EQ(boxes.exitCode, 0) << boxes.err;
    std::vector<std::pair<double, double>> words;
    std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"");
    for (std::sregex_iterator it(boxes.out.begin(), boxes.out.end(), word), end; it != end; ++it)
        words.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return words;
}

TEST_F(TextJob, EveryRunOnceInOrderInEveryFace)
{
    pdftest::ExpectReadersPresent();
    struct Row {
        std::u16string text;
        FontSpec font;
        const char* shown;
    };
    const Row rows[] = {
        {u"f(x)\\y", kArial, "f(x)\\y"},
        {u"caf\u00e9 stra\u00dfe \u00ffes", {u"Arial", 700, FM_SEL_BOLD, false}, "caf\u00e9 stra\u00dfe \u00ffes"},
        {u"\u20ac\u201e\u2026\u2030\u0152\u2018\u2019\u201c\u201d\u2013\u2014\u2122\u0178",
         {u"Times New Roman", 400, FM_SEL_ITALIC, false},
         "\u20ac\u201e\u2026\u2030\u0152\u2018\u2019\u201c\u201d\u2013\u2014\u2122\u0178"},
        {u"a\u2192b \u0416 \u4e2d \U0001F600 end", {u"Courier", 700, FM_SEL_BOLD | FM_SEL_ITALIC, false},
         "a\u2192b \u0416"},
        {u"Other face", {u"DejaVu Sans", 400, 0, false}, "Other face"},
    };
    std::string path = Print(u"Letter", "faces.pdf", [&] {
        LONG baseline = 200;
        for (const Row& row : rows) {
            Text(row.text, 200, baseline, RECTL{200, baseline - 40, 2000, baseline + 12}, row.font);
            baseline += 100;
        }
    });
    std::vector<std::string> expected;
    for (const Row& row : rows)
        expected.push_back(row.shown);
    // The characters no face has are drawn as outlines, not text: the gap
    // they leave parts the line's last words (the face's missing glyphs
    // for the pair of units beyond the BMP, read as its character, and
    // "end") from the rest, and the reader takes them as a column of their
    // own, read after the others.
    std::vector<std::string> lines = Lines(path);
    std::vector<std::string> rest;
    std::string column;
    for (const std::string& line : lines) {
        if (line == "\U0001F600" || line == "end" || line == "\U0001F600 end")
            column += (column.empty() ? "" : " ") + line;
        else
            rest.push_back(line);
    }
    EXPECT_EQ(rest, expected);
    EXPECT_EQ(column, "\U0001F600 end");
    pdftest::ToolRun fonts = pdftest::RunCommand("pdffonts '" + path + "'");
    for (const char* name : {"Helvetica ", "Helvetica-Bold ", "Times-Italic ", "Courier-BoldOblique "}) {
        size_t at = fonts.out.find(std::string("\n") + name);
        EXPECT_NE(at, std::string::npos) << name << fonts.out;
        EXPECT_EQ(fonts.out.find(std::string("\n") + name, at + 1), std::string::npos) << name << fonts.out;
    }
    // What WinAnsi lacks is in the embedded faces: subsets, each with its
    // ToUnicode map; no TrueType font without its file.
    EXPECT_GE(Count(fonts.out, "CID TrueType      Identity-H       yes yes yes"), 1u) << fonts.out;
    EXPECT_EQ(Count(fonts.out, " TrueType "), Count(fonts.out, "CID TrueType ")) << fonts.out;
}

// Merge mode for a document named "Report.pdf", not for "Report.PDF":
// Hello's background ends where World starts, so merged Hello is
// squeezed to end left of World; unmerged it runs into it.
TEST_F(TextJob, MergingSqueezesAHeldRunLeftOfItsSuccessor)
{
    pdftest::ExpectReadersPresent();
    for (bool merge : {true, false}) {
        std::string path = Print(merge ? u"Report.pdf" : u"Report.PDF", merge ? "merged.pdf" : "unmerged.pdf", [&] {
            Text(u"Hello ", 400, 400, RECTL{400, 360, 500, 412}, kArial);
            Text(u"World", 480, 400, RECTL{480, 360, 900, 412}, kArial);
            Text(u"Next line", 400, 600, RECTL{400, 560, 900, 612}, kArial);
        });
        std::vector<std::pair<double, double>> words = WordBoxes(path);
        ASSERT_GE(words.size(), 3u);
        EXPECT_DOUBLE_EQ(words[0].first, 100);
        if (merge) {
            EXPECT_EQ(Lines(path), (std::vector<std::string>{"Hello World", "Next line"}));
            ASSERT_EQ(words.size(), 4u);
            // Held Hello ends left of World, which starts at 120 points.
            EXPECT_LE(words[0].second, (480 - 5) / 4.0);
            EXPECT_DOUBLE_EQ(words[1].first, 120);
        } else {
            EXPECT_GT(words[0].second, 120) << "unmerged Hello runs into World";
        }
    }
}

// A held run is drawn before a path that follows it, but not before a
// glyph-index run, whose outlines come first.
TEST_F(TextJob, WhatDrawsTheHeldRunFirst)
{
    pdftest::ExpectReadersPresent();
    std::string path = Print(u"Report.pdf", "flushes.pdf", [&] {
        Text(u"Held", 400, 400, RECTL{400, 360, 900, 412}, kArial);
        RECTL box = {400, 800, 500, 900};
        Text(u"ab", 400, 880, box, kArial, SO_GLYPHINDEX_TEXTOUT, &box);
        PATHOBJ* square = UnidrvPageProgram::RectanglePath(RECTL{400, 1000, 500, 1100}).Create();
        EXPECT_TRUE(Router().FillPath(Surface(), square, clip, brush, nullptr, R2_COPYPEN, FP_WINDINGMODE));
        winplat::engine::DeletePathObj(square);
    });
    std::vector<std::string> pieces = pdftest::PageContentPieces(pdftest::ReadHostFile(path));
    std::vector<std::string> kinds;
    for (const std::string& piece : pieces)
        kinds.push_back(piece.find(" Tj") != std::string::npos ? "text" : "paint");
    EXPECT_EQ(kinds, (std::vector<std::string>{"paint", "text", "paint"}));
    EXPECT_EQ(Lines(path), (std::vector<std::string>{"Held"}));
}

// Runs laid out by the engine in real faces, handed to the plug-in band by
// band: each run crossing a band's bottom is in the file once, whole, in
// order, merged or not; rotated and underlined runs too.
TEST(TextJobBands, RunsAcrossBandsOnceEach)
{
    pdftest::ExpectReadersPresent();
    struct Face {
        const char16_t* face;
        LONG weight;
        BYTE italic;
        LONG escapement;
    };
    const Face faces[] = {
        {u"Arial", 400, 0, 0}, {u"Times New Roman", 700, 0, 0}, {u"Courier New", 400, 1, 0}, {u"Arial", 400, 0, 900},
    };
    for (bool merge : {false, true}) {
        UnidrvHost host;
        ASSERT_EQ(host.Load(vtest::RenderOptions(1200, 1600, 100)), S_OK) << host.GetErrorText();
        std::string file = merge ? "bands-merged.pdf" : "bands.pdf";
        vtest::MakeFolders(u"C:\\Out");
        vtest::PutSetting(u"FileName", u"C:\\Out\\" + std::u16string(file.begin(), file.end()));
        UnidrvPageProgram program;
        LONG top = 80;
        int index = 0;
        for (const Face& face : faces) {
            UnidrvDrawOp op;
            op.kind = UnidrvDrawKind::Text;
            op.text.text = u"Band run " + std::u16string(1, static_cast<char16_t>(u'A' + index++));
            op.text.origin = face.escapement ? POINTL{1000, top + 400} : POINTL{40, top};
            op.text.font.lfHeight = -48;
            op.text.font.lfWeight = face.weight;
            op.text.font.lfItalic = face.italic;
            op.text.font.lfUnderline = index == 1;
            op.text.font.lfEscapement = face.escapement;
            op.text.font.lfOrientation = face.escapement;
            std::u16string name = face.face;
            name.copy(op.text.font.lfFaceName, name.size());
            op.brush.colour = 0;
            program.Add(op);
            top += 200;
        }
        ASSERT_TRUE(host.StartDoc(merge ? u"Bands.pdf" : u"Bands", 1));
        ASSERT_EQ(host.PrintPage(program), S_OK) << host.GetErrorText();
        ASSERT_TRUE(host.EndDoc());
        std::string path = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/Out/" + file;
        pdftest::ExpectQpdfClean(path);
        pdftest::ExpectMutoolRenders(path);
        pdftest::ToolRun text = pdftest::RunCommand("pdftotext -raw -enc UTF-8 '" + path + "' -");
        // Rotated text comes back a word a line: words are compared.
        std::string words = std::regex_replace(text.out, std::regex("[\\s\\f]+"), " ");
        EXPECT_EQ(words, "Band run A Band run B Band run C Band run D ") << merge;
    }
}

}  // namespace
