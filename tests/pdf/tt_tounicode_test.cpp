// The ToUnicode CMap of an embedded font, for the ways a document uses its
// glyphs, and the escaping of font names.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/LStringA.h"
#include "pdf/PdfDocument.h"
#include "pdf/TTTag.h"
#include "tt_font_source.h"

namespace {

// The fixed prologue the writer emits before any mapping; Mappings requires the output to begin
// with exactly these bytes, so any change to the writer's spacing or line breaks must be made here
// too.
const char kHead[] =
    "/CIDInit /ProcSet findresource begin\n"
    "12 dict begin\nbegincmap\n/CIDSystemInfo\n"
    "<< /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
    "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
    "1 begincodespacerange <0000> <FFFF> endcodespacerange\n";
// The epilogue that must end the output exactly; whatever lies between kHead and this is returned
// as the mappings.
const char kTail[] = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

// The mappings of a font of 65535 glyphs with the given (glyph, character)
// marks, between the fixed head and tail.
std::string Mappings(const std::vector<std::pair<uint16_t, uint16_t>>& marks)
{
    TTFont font(false);
    // TrueType stores the glyph count in the last two bytes of maxp, big-endian, so glyph ids 0
    // through 0xFFFE are inside the font; the table is read before any glyph is marked.
    std::vector<unsigned char> maxp = {0, 0, 0x50, 0, 0xFF, 0xFF};
    EXPECT_TRUE(ReadTableBytes(font, TTTag("maxp"), maxp));
    for (const auto& mark : marks)
        font.MarkGlyphUsed(mark.first, mark.second);
    LStringA out;
    PdfDocument::WriteToUnicodeCMap(out, font);
    // GetText may yield null when nothing was written, and constructing a std::string from null is
    // undefined, so an empty string stands in.
    std::string text(out.GetText() ? out.GetText() : "");
    std::string head(kHead), tail(kTail);
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << text;
    // Checked before the substr calls below: if the text were shorter than head plus tail, the
    // subtraction would wrap and substr would throw std::out_of_range.
    EXPECT_GE(text.size(), head.size() + tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    return text.substr(head.size(), text.size() - head.size() - tail.size());
}

// The writer emits both blocks even when one is empty, with a count of 0, so most expectations
// append one of these.
const std::string kNoRanges = "0 beginbfrange\nendbfrange\n";
const std::string kNoChars = "0 beginbfchar\nendbfchar\n";

TEST(TTToUnicode, UsagePatterns)
{
    // Each case marks (glyph, character) pairs and expects the exact blocks. Consecutive glyphs
    // whose characters also step by one become a range with a start character ("run"). Consecutive
    // glyphs with unrelated characters become a range with an array ("array"). A skipped glyph
    // breaks the run into single chars ("gap"). Character 0 counts as unmapped, so glyph 37 drops
    // out ("character 0"). A second mark of the same glyph keeps the first character ("first
    // character stays").
    struct Case {
        const char* name;
        std::vector<std::pair<uint16_t, uint16_t>> marks;
        std::string mappings;
    } cases[] = {
        {"run", {{36, 'A'}, {37, 'B'}, {38, 'C'}},
         "1 beginbfrange\n<0024> <0026> <0041>\nendbfrange\n" + kNoChars},
        {"array", {{36, 'A'}, {37, 'Z'}}, "1 beginbfrange\n<0024> <0025> [ <0041> <005a> ]\nendbfrange\n" + kNoChars},
        {"lone", {{3, ' '}}, kNoRanges + "1 beginbfchar\n<0003> <0020>\nendbfchar\n"},
        {"gap", {{36, 'A'}, {38, 'C'}}, kNoRanges + "2 beginbfchar\n<0024> <0041>\n<0026> <0043>\nendbfchar\n"},
        {"character 0", {{36, 'A'}, {37, 0}, {38, 'C'}},
         kNoRanges + "2 beginbfchar\n<0024> <0041>\n<0026> <0043>\nendbfchar\n"},
        {"nothing", {}, kNoRanges + kNoChars},
        {"glyphs either side of a high byte", {{0x00FE, 'a'}, {0x00FF, 'b'}, {0x0100, 'c'}, {0x0101, 'd'}},
         "2 beginbfrange\n<00fe> <00ff> <0061>\n<0100> <0101> <0063>\nendbfrange\n" + kNoChars},
        {"destination passing a multiple of 256", {{10, 0x04FF}, {11, 0x0500}, {12, 0x0501}},
         "1 beginbfrange\n<000b> <000c> <0500>\nendbfrange\n1 beginbfchar\n<000a> <04ff>\nendbfchar\n"},
        {"a run, then characters that do not run on", {{5, 'a'}, {6, 'b'}, {7, 'x'}, {8, 'q'}},
         "2 beginbfrange\n<0005> <0006> <0061>\n<0007> <0008> [ <0078> <0071> ]\nendbfrange\n" + kNoChars},
        {"first character stays", {{36, 'A'}, {36, 0x391}}, kNoRanges + "1 beginbfchar\n<0024> <0041>\nendbfchar\n"},
        {"last glyph", {{0xFFFE, 'z'}}, kNoRanges + "1 beginbfchar\n<fffe> <007a>\nendbfchar\n"},
    };
    // Runs also break where the glyph passes 0x00FF to 0x0100, or the character passes 0x04FF to
    // 0x0500; glyph 10 is then left alone as a bfchar while 11 and 12 form a range.
    for (const Case& c : cases)
        EXPECT_EQ(Mappings(c.marks), c.mappings) << c.name;
}

// Glyphs 0, 2, ..., 200 are marked with characters 'A' to 'A'+100, and every gap splits a run, so
// all 101 become bfchar entries. The first block takes 100 of them; the last, glyph 200 (00c8)
// with character 65+100 = 165 (00a5), goes into a block of its own.
TEST(TTToUnicode, BlocksHoldAtMostAHundredEntries)
{
    std::vector<std::pair<uint16_t, uint16_t>> marks;
    for (uint16_t i = 0; i < 101; ++i)
        marks.push_back({static_cast<uint16_t>(2 * i), static_cast<uint16_t>('A' + i)});
    std::string text = Mappings(marks);
    // With no two glyphs adjacent, the range block is empty and starts the text.
    EXPECT_EQ(text.find(kNoRanges), 0u);
    std::string chars = text.substr(kNoRanges.size());
    ASSERT_EQ(chars.find("100 beginbfchar\n"), 0u) << chars;
    size_t second = chars.find("endbfchar\n1 beginbfchar\n<00c8> <00a5>\nendbfchar\n");
    EXPECT_NE(second, std::string::npos) << chars;
    // The single-entry block is the very end, so no third block follows.
    EXPECT_EQ(chars.size(), second + std::string("endbfchar\n1 beginbfchar\n<00c8> <00a5>\nendbfchar\n").size());
}

// Space, the name delimiters ( ) < > [ ] { } / %, the # sign itself, and bytes from 0x7F up each
// become # followed by two uppercase hex digits; letters, '-' and ',' pass through unchanged.
TEST(TTToUnicode, FontNamesAreEscaped)
{
    struct Case {
        const char* name;
        const char* escaped;
    } cases[] = {
        {"Arial-BoldMT", "Arial-BoldMT"},
        {"My Font", "My#20Font"},
        {"A(B)<C>[D]{E}/F%G#H", "A#28B#29#3CC#3E#5BD#5D#7BE#7D#2FF#25G#23H"},
        {"\x7F\xC3\xA9", "#7F#C3#A9"},
        {"Times New Roman,Bold", "Times#20New#20Roman,Bold"},
    };
    for (const Case& c : cases) {
        LStringA out;
        PdfDocument::AppendPdfNameEscaped(out, c.name);
        EXPECT_STREQ(out.GetText() ? out.GetText() : "", c.escaped) << c.name;
    }
}

}  // namespace
