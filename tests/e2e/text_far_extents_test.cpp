// Text whose extents reach past 32 bits of device units: a background far
// wider than any paper, and a run in a font of 16 units an em whose glyphs
// advance 0xFFFF units each, which the engine lays out at the ends of the
// LONG range. Unidrv moves such runs into each band and the rendering
// plug-in turns their rectangles into page points: the job prints, merged
// or not, as Unicode or glyph-index runs, and its PDF reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintSettings.h"
#include "tests/e2e/text_pdf_support.h"
#include "tests/support/temp_dir.h"

namespace {

uint16_t Word(const std::string& font, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(font[at]) << 8 | static_cast<uint8_t>(font[at + 1]));
}

size_t TableOffset(const std::string& font, const char* tag)
{
    const size_t tables = Word(font, 4);
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        if (font.compare(record, 4, tag) == 0)
            return size_t(Word(font, record + 8)) << 16 | Word(font, record + 10);
    }
    return 0;
}

void PutWord(std::string& font, size_t at, uint16_t value)
{
    font[at] = static_cast<char>(value >> 8);
    font[at + 1] = static_cast<char>(value & 0xFF);
}

// The fixture font "VF Spaced" made 16 units an em, every glyph advancing
// 0xFFFF units: at 1000 points a glyph moves the pen 16 million device
// units. (FreeType checks no table checksums.)
std::string WriteWideFont(const vtest::TempDir& dir)
{
    std::ifstream in(std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/fonts/vf-spaced.ttf", std::ios::binary);
    std::string font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t head = TableOffset(font, "head"), hhea = TableOffset(font, "hhea"), hmtx = TableOffset(font, "hmtx");
    EXPECT_TRUE(head && hhea && hmtx && hmtx + 4 * size_t(Word(font, hhea + 34)) <= font.size());
    if (!head || !hhea || !hmtx)
        return "";
    PutWord(font, head + 18, 16);
    PutWord(font, hhea + 10, 0xFFFF);
    for (size_t i = 0; i < Word(font, hhea + 34); ++i)
        PutWord(font, hmtx + 4 * i, 0xFFFF);
    const std::string path = dir.Join("wide.ttf");
    std::ofstream out(path, std::ios::binary);
    out << font;
    return path;
}

struct FarCase {
    const char* name;
    const char* op;  // a text operation of the job
};

// 150 glyphs of 16 million units: two and a half billion units in all.
const FarCase kFarCases[] = {
    {"an opaque rectangle of four billion units",
     R"({"op": "text", "text": "Wide", "x": 72, "y": 72, "font": {"face": "Arial", "size": 12},
         "colour": "#000000", "background": "#FFFF00", "opaque-rect": [-1e9, 0, 2e9, 10]})"},
    {"the same as glyph indexes",
     R"({"op": "text", "text": "Wide", "x": 72, "y": 72, "font": {"face": "Arial", "size": 12},
         "colour": "#000000", "background": "#FFFF00", "opaque-rect": [-1e9, 0, 2e9, 10], "glyph-index": true})"},
    {"a run past the right end",
     R"({"op": "text", "text": "%ABC%", "x": -1e8, "y": 100,
         "font": {"face": "VF Spaced", "size": 1000, "underline": true}, "colour": "#000000",
         "background": "#00FFFF"})"},
    {"a run upward past the top",
     R"({"op": "text", "text": "%ABC%", "x": 100, "y": 400,
         "font": {"face": "VF Spaced", "size": 1000, "escapement": 900, "underline": true}, "colour": "#000000",
         "background": "#00FFFF"})"},
    {"a run upward as glyph indexes",
     R"({"op": "text", "text": "%ABC%", "x": 100, "y": 400,
         "font": {"face": "VF Spaced", "size": 1000, "escapement": 900}, "colour": "#000000",
         "background": "#00FFFF", "glyph-index": true})"},
    {"a run downward past the bottom",
     R"({"op": "text", "text": "%ABC%", "x": 100, "y": 400,
         "font": {"face": "VF Spaced", "size": 1000, "escapement": -900}, "colour": "#000000",
         "background": "#00FFFF"})"},
};

TEST(TextFarExtents, RunsPastThirtyTwoBitsPrintAndRead)
{
    pdftest::ExpectReadersPresent();
    pdftest::RegisterHostZlib();
    vtest::TempDir dir;
    const std::string font = WriteWideFont(dir);
    ASSERT_FALSE(font.empty());
    int printed = 0;
    for (const FarCase& c : kFarCases) {
        for (const char* document : {"Far", "Far.pdf"}) {
            SCOPED_TRACE(std::string(c.name) + ", document " + document);
            // A run of its own after the far one, to show the page goes on.
            std::string op = c.op;
            if (op.find("%ABC%") != std::string::npos) {
                std::string glyphs;
                for (int i = 0; i < 50; ++i)
                    glyphs += "ABC";
                op.replace(op.find("%ABC%"), 5, glyphs);
            }
            const std::string text = std::string(R"({"document": ")") + document + R"(", "fonts": [")" + font +
                                     R"("], "pages": [{"paper": "a7", "drawing": [)" + op +
                                     R"(, {"op": "text", "text": "After", "x": 20, "y": 250, "font": {"face": "Arial",
                                     "size": 12}, "colour": "#000000"}]}]})";
            PrintJob job;
            std::string error;
            ASSERT_TRUE(ParsePrintJob(text, dir.Join("far.json"), &job, &error)) << error;
            PrintRunOptions options;
            options.setOutput = true;
            options.output = dir.Join("far" + std::to_string(++printed) + ".pdf");
            PrintResult result = PlayPrintJob(job, options);
            ASSERT_EQ(result.outcome, PrintOutcome::kWritten) << result.error;
            const std::string pdf = PrintHostPath(result.path);
            pdftest::ExpectQpdfClean(pdf);
            pdftest::ExpectMutoolRenders(pdf);
            const std::vector<std::string> lines = texttest::TextLines(pdf);
            EXPECT_FALSE(lines.empty());
            EXPECT_EQ(lines.empty() ? "" : lines.back(), "After");
        }
    }
}

}  // namespace
