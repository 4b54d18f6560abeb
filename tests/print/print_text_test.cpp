// Text through vellum-print into page images: the glyphs the band raster
// shows are the ones FreeType draws of the same font files (found by
// fontconfig, rendered without anti-aliasing) at the places the run's
// advances give, nothing is drawn outside the runs' cells, and the job's
// own fonts are found by name before the installed ones.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/imaging/imaging_support.h"
#include "tests/print/print_fixture.h"
#include "tests/render_plugin/render_fixture.h"

namespace {

class PrintText : public vtest::PrintTest
{
protected:
    // The page image of a job printed to a TIFF file of its own.
    bool PrintImage(const std::string& job, vtest::DecodedPixels* image, std::string* message)
    {
        vtest::MakeFolders(u"C:\\Out");
        const std::string name = "t" + std::to_string(++images_) + ".tiff";
        vtest::PrintRun run = Print(job, "--output 'C:\\Out\\" + name + "'");
        if (run.status != 0) {
            *message = run.err;
            return false;
        }
        double dpi = 0;
        return imagetest::DecodeImageFile(imagetest::HostPathOnC("Out/" + name), *image, dpi, *message);
    }

    int images_ = 0;
};

bool IsInk(const vtest::DecodedPixels& image, int x, int y)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height)
        return false;
    const uint8_t* p = image.At(x, y);
    return p[0] < 128 && p[1] < 128 && p[2] < 128;
}

// The file fontconfig gives a family and style, independent of the
// platform's own matching.
std::string FontFile(const std::string& pattern)
{
    int status = -1;
    std::string path = vtest::RunCommand("fc-match -f '%{file}' '" + pattern + "'", &status);
    return status == 0 ? path : "";
}

// A run drawn the way the band should show it: FreeType's unhinted
// monochrome glyphs at the rounded running sum of the design advances.
struct Reference {
    int width = 0, height = 0;
    std::vector<bool> ink;
    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height && ink[static_cast<size_t>(y) * width + x];
    }
};

bool DrawReference(const std::string& file, const std::u16string& text, double em, double x, double y,
                   Reference* out, std::string* message)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, file.c_str(), 0, &face) != 0) {
        *message = "FreeType cannot open " + file;
        if (library)
            FT_Done_FreeType(library);
        return false;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em));
    const double scale = em / face->units_per_EM;
    // GDI's ascent: the face's Windows ascent.
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const double ascent = std::round((os2 ? os2->usWinAscent : face->ascender) * scale);
    bool ok = true;
    double pen = 0;
    for (char16_t c : text) {
        const FT_UInt glyph = FT_Get_Char_Index(face, c);
        FT_Fixed advance = 0;
        FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance);
        const long ox = std::lround(x + pen), oy = std::lround(y + ascent);
        pen += advance * scale;
        if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_TARGET_MONO) != 0 ||
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
            ok = false;
            continue;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned col = 0; col < bitmap.width; ++col) {
                if (!(bitmap.buffer[row * bitmap.pitch + col / 8] & (0x80 >> (col % 8))))
                    continue;
                const long px = ox + face->glyph->bitmap_left + col, py = oy - face->glyph->bitmap_top + row;
                if (px >= 0 && py >= 0 && px < out->width && py < out->height)
                    out->ink[static_cast<size_t>(py) * out->width + px] = true;
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok)
        *message = "FreeType cannot draw a glyph";
    return ok;
}

struct RunCase {
    const char* face;     // the job's face
    const char* pattern;  // fontconfig's pattern for its file
    const char* text;
    const char16_t* text16;
    double size;
    double x, y;
};

}  // namespace

TEST_F(PrintText, GlyphsInTheBandsAreFreeTypesGlyphsAtTheirAdvances)
{
    const RunCase runs[] = {
        {"Arial", "Liberation Sans:style=Regular", "Hamburgefonstiv (é ß ÿ €) \\\\ „…‰“”", u"Hamburgefonstiv (é ß ÿ €) \\ „…‰“”",
         12, 10, 10},
        {"Times New Roman", "Liberation Serif:style=Bold", "Œuvre ‘quoted’ – — ™ Ÿ", u"Œuvre ‘quoted’ – — ™ Ÿ", 18,
         10, 40},
        {"Courier New", "Liberation Mono:style=Regular", "for (i = 0; i < n; ++i)", u"for (i = 0; i < n; ++i)", 8,
         10, 80},
    };
    std::string drawing;
    for (const RunCase& r : runs) {
        drawing += std::string(drawing.empty() ? "" : ", ") + "{\"op\": \"text\", \"text\": \"" + r.text +
                   "\", \"x\": " + std::to_string(r.x) + ", \"y\": " + std::to_string(r.y) + ", \"font\": {\"face\": \"" +
                   r.face + "\", \"size\": " + std::to_string(r.size) +
                   (std::string(r.pattern).find("Bold") != std::string::npos ? ", \"weight\": 700" : "") +
                   "}, \"colour\": \"#000000\"}";
    }
    vtest::DecodedPixels image;
    std::string message;
    ASSERT_TRUE(PrintImage("{\"document\": \"Text\", \"pages\": [{\"paper\": \"a6\", \"drawing\": [" + drawing + "]}]}",
                           &image, &message))
        << message;

    Reference reference;
    reference.width = image.width;
    reference.height = image.height;
    reference.ink.assign(static_cast<size_t>(image.width) * image.height, false);
    for (const RunCase& r : runs) {
        const std::string file = FontFile(r.pattern);
        ASSERT_FALSE(file.empty()) << r.pattern;
        ASSERT_TRUE(DrawReference(file, r.text16, r.size * 4, r.x * 4, r.y * 4, &reference, &message)) << message;
    }
    // Pixels the two disagree on lie on a glyph's edge, and are few.
    size_t inked = 0, differing = 0, offEdge = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool want = reference.At(x, y);
            inked += want;
            if (IsInk(image, x, y) == want)
                continue;
            ++differing;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx)
                    edge = reference.At(x + dx, y + dy) != want;
            offEdge += !edge;
        }
    }
    EXPECT_GT(inked, 5000u);
    EXPECT_LT(differing, inked / 40) << differing << " of " << inked;
    EXPECT_EQ(offEdge, 0u);
}

TEST_F(PrintText, BackgroundUnderlineAndTurnedRunsStayInTheirCells)
{
    // A 20 pt run on a red background, underlined, and one turned upward.
    vtest::DecodedPixels image;
    std::string message;
    ASSERT_TRUE(PrintImage(R"({"pages": [{"paper": "a6", "drawing": [
        {"op": "text", "text": "Underlined", "x": 20, "y": 20, "font": {"face": "Arial", "size": 20, "underline": true},
         "colour": "#000000", "background": "#FF0000"},
        {"op": "text", "text": "Upward", "x": 20, "y": 300, "font": {"face": "Arial", "size": 10, "escapement": 900},
         "colour": "#000000"}]}]})",
                           &image, &message))
        << message;
    // The first cell: 80 device units high at 20 pt in Arial's 0.905 + 0.212
    // em, from (80, 80); its ink (black or red) stays within it.
    size_t red = 0, black = 0, outside = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* p = image.At(x, y);
            const bool isRed = p[0] > 200 && p[1] < 60 && p[2] < 60;
            const bool isBlack = IsInk(image, x, y);
            const bool inFirst = x >= 80 && y >= 80 && y < 80 + 90 && x < 80 + 500;
            // The turned run goes up from its baseline an ascent right of
            // its reference point (80, 1200): its cell is 10 pt high across.
            const bool inSecond = x >= 80 && x < 80 + 46 && y > 1200 - 300 && y <= 1200;
            if (isRed)
                ++red;
            if (isBlack)
                ++black;
            if ((isRed || isBlack) && !inFirst && !inSecond)
                ++outside;
        }
    }
    EXPECT_GT(red, 5000u);
    EXPECT_GT(black, 2000u);
    EXPECT_EQ(outside, 0u);
    // The underline: a black row across the run below the baseline (at
    // 80 + 72 device units), under letters without descenders too.
    int underlineRows = 0;
    for (int y = 80 + 72; y < 80 + 90; ++y) {
        int across = 0;
        for (int x = 80; x < 80 + 380; ++x)
            across += IsInk(image, x, y);
        underlineRows += across == 380;
    }
    EXPECT_GE(underlineRows, 2);
}

TEST_F(PrintText, TheJobsOwnFontsComeBeforeTheInstalledOnes)
{
    // A DejaVu Sans that has only "H" and "i": as the job's font it is the
    // face of its family, so "o" draws its missing glyph instead.
    const std::string source = FontFile("DejaVu Sans:style=Book");
    ASSERT_FALSE(source.empty());
    const std::string subset = dir_.Join("hi.ttf");
    int status = -1;
    vtest::RunCommand("hb-subset '" + source + "' --text=Hi -o '" + subset + "' 2>&1", &status);
    ASSERT_EQ(status, 0) << "hb-subset";
    const std::string run = R"({"op": "text", "text": "Hio", "x": 10, "y": 10, "font": {"face": "DejaVu Sans", "size": 24}, "colour": "#000000"})";
    vtest::DecodedPixels installed, own;
    std::string message;
    ASSERT_TRUE(PrintImage(R"({"pages": [{"paper": "a7", "drawing": [)" + run + "]}]}", &installed, &message))
        << message;
    ASSERT_TRUE(PrintImage(R"({"fonts": ["hi.ttf"], "pages": [{"paper": "a7", "drawing": [)" + run + "]}]}", &own,
                           &message))
        << message;
    ASSERT_EQ(installed.width, own.width);
    // "Hi" the same; the third glyph not.
    size_t sameStart = 0, differentEnd = 0;
    for (int y = 40; y < 40 + 120; ++y) {
        for (int x = 40; x < 40 + 80; ++x)
            sameStart += IsInk(installed, x, y) == IsInk(own, x, y);
        for (int x = 40 + 100; x < 40 + 160; ++x)
            differentEnd += IsInk(installed, x, y) != IsInk(own, x, y);
    }
    EXPECT_EQ(sameStart, 120u * 80u);
    EXPECT_GT(differentEnd, 100u);

    // A missing font file is the job's error; one that is no font stops
    // the job.
    vtest::PrintRun missing = Print(R"({"fonts": ["none.ttf"], "pages": [{}]})");
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("font 1: cannot read the font file"), std::string::npos) << missing.err;
    vtest::WriteText(dir_.Join("not-a-font.ttf"), "plain text");
    vtest::PrintRun notFont = Print(R"({"fonts": ["not-a-font.ttf"], "pages": [{}]})");
    EXPECT_EQ(notFont.status, 1);
    EXPECT_NE(notFont.err.find("cannot load the font file"), std::string::npos) << notFont.err;
    EXPECT_NE(notFont.err.find("not-a-font.ttf"), std::string::npos) << notFont.err;
}

// A font named with a backslash is looked for where it is loaded from, the
// backslash a separator as in every Windows path: "sub\real.ttf" is
// real.ttf in sub, and a host file of that very name is not what loads.
TEST_F(PrintText, AFontNameWithABackslashIsCheckedWhereItIsLoadedFrom)
{
    const std::string source = FontFile("DejaVu Sans:style=Book");
    ASSERT_FALSE(source.empty());
    int status = -1;
    vtest::RunCommand("mkdir -p '" + dir_.Join("sub") + "' && cp '" + source + "' '" + dir_.Join("sub/real.ttf") + "'",
                      &status);
    ASSERT_EQ(status, 0);
    vtest::WriteText(dir_.Join("odd\\name.ttf"), "plain text, and no folder odd");
    struct Case {
        const char* font;  // as the job file spells it
        int status;
        const char* says;
    } const cases[] = {
        {R"(sub\\real.ttf)", 0, ""},
        {R"(odd\\name.ttf)", 2, "font 1: cannot read the font file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        vtest::PrintRun run =
            Print(std::string(R"({"fonts": [")") + c.font + R"("], "pages": [{}]})", "--output " + dir_.Join("f.pdf"));
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        std::remove(dir_.Join("f.pdf").c_str());
    }
}
