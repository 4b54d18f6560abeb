// The line breaker and the text measures of the document: where a line is
// cut (after a space, at a break, inside a word only when allowed), how
// breaks are consumed, and the heights of wrapped and unwrapped text, in
// the fixed-pitch default font so that widths count characters.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pdf/CopyFirstLine.h"
#include "text_layout_support.h"

namespace {

using pdftest::LayoutDocument;

// Keeps only the low byte of each character, which is enough for the ASCII texts these tests use.
std::string Narrow(const WCHAR* text)
{
    std::string out;
    for (; *text; ++text)
        out += static_cast<char>(*text);
    return out;
}

// out is declared before document, so it is initialised first; the document's constructor uses
// out.windowsPath.
class TextBreaking : public testing::Test
{
protected:
    pdftest::OutputFile out = pdftest::MakeOutputFile("breaking.pdf");
    LayoutDocument document{out.windowsPath.c_str(), pdftest::kLayoutFormat};
};

// consumed counts the characters TakeLine steps over, including a whole break such as CR LF. line
// is the text it copies out, which keeps only the break's first character.
struct TakeCase {
    const char* name;
    const char16_t* text;
    // Characters that fit the width; -1: the text's own width exactly.
    int fits;
    bool wordsOnly;
    uint64_t consumed;
    const char* line;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const TakeCase& c, std::ostream* out) { *out << c.name; }

// Example: "one two three" at ten characters' width cuts at "one two th", then falls back to the
// last space, giving "one two " and 8 consumed. A break beyond the width ("abcdef\ngh" at width 3)
// is ignored, and the cut falls at 3.
const TakeCase kTakeCases[] = {
    {"CutBackToTheLastSpace", u"one two three", 10, false, 8, "one two "},
    {"FirstWordTooWideForWordsOnly", u"one two three", 2, true, 0, ""},
    {"FirstWordSplitOtherwise", u"one two three", 2, false, 2, "on"},
    {"CutRightAfterASpace", u"one two three", 8, true, 8, "one two "},
    {"WholeTextWhenWide", u"one two three", 40, true, 13, "one two three"},
    {"ExactFitTakenWhole", u"one two three", -1, true, 13, "one two three"},
    {"CrLfIsOneBreak", u"ab\r\ncd", 40, false, 4, "ab\r"},
    {"LfLfIsOneBreakAndLosesTheEmptyLine", u"ab\n\ncd", 40, false, 4, "ab\n"},
    {"LfCrIsOneBreak", u"ab\n\rcd", 40, false, 4, "ab\n"},
    {"LoneCr", u"ab\rcd", 40, false, 3, "ab\r"},
    {"BreakInsideTheFittingPart", u"abc def\nghi jkl", 9, false, 8, "abc def\n"},
    {"BreakPastTheCutIsNotSeen", u"abcdef\ngh", 3, false, 3, "abc"},
    {"NotOneCharacterFits", u"abc", 0, false, 0, ""},
    {"SingleLongWordSplit", u"abcdefgh", 3, false, 3, "abc"},
    {"SingleLongWordRefused", u"abcdefgh", 3, true, 0, ""},
    {"WidestLineDecides", u"ab\nabcdefgh", 5, false, 3, "ab\n"},
};

class TakeLineCases : public TextBreaking, public testing::WithParamInterface<TakeCase>
{
};

TEST_P(TakeLineCases, TakesTheLineThatFits)
{
    const TakeCase& c = GetParam();
    // -1 uses the text's own width, 0 uses half a character so that nothing fits, and otherwise
    // the width holds n characters.
    float width = c.fits < 0 ? document.GetTextWidthF(c.text)
                             : (c.fits == 0 ? document.Chars(0.5) : document.Fits(c.fits));
    // Prefilled, so that cases taking nothing show the line is set to empty; an empty text, by
    // contrast, leaves the line unchanged.
    LString line(u"untouched");
    EXPECT_EQ(document.TakeLine(c.text, line, width, c.wordsOnly), c.consumed);
    EXPECT_EQ(Narrow(line.GetText()), c.line);
}

INSTANTIATE_TEST_SUITE_P(Breaker, TakeLineCases, testing::ValuesIn(kTakeCases),
                         [](const testing::TestParamInfo<TakeCase>& info) { return info.param.name; });

TEST_F(TextBreaking, AnEmptyTextTakesNothingAndLeavesTheLine)
{
    LString line(u"kept");
    EXPECT_EQ(document.TakeLine(u"", line, 100, false), 0u);
    EXPECT_EQ(Narrow(line.GetText()), "kept");
}

TEST_F(TextBreaking, WidthOfTheWidestLine)
{
    // The widest of "ab", "abcd" and "cd" decides, with CR LF counting as a single break.
    EXPECT_FLOAT_EQ(document.GetTextWidthF(u"ab\r\nabcd\ncd"), document.Chars(4));
    // The integer width is the float width truncated.
    EXPECT_EQ(document.MeasureTextWidth(u"abc"), static_cast<int32_t>(document.Chars(3)));
    EXPECT_EQ(document.GetTextWidth(u""), 0);
}

struct HeightCase {
    const char* name;
    const char16_t* text;
    int fits;
    bool dropLast;
    // Expected lines (height = lines x line height + (lines - 1) x gap).
    int lines;
};

void PrintTo(const HeightCase& c, std::ostream* out) { *out << c.name; }

// "one two six" at four characters' width wraps into "one ", "two " and "six", 3 lines; dropping
// the last leaves 2.
const HeightCase kHeightCases[] = {
    {"EmptyText", u"", 20, false, 0},
    {"OneLine", u"one two", 20, false, 1},
    {"ThreeWrappedLines", u"one two six", 4, false, 3},
    {"ThreeBrokenLines", u"a\r\nb\nc", 20, false, 3},
    {"DropLast", u"one two six", 4, true, 2},
    {"DropLastOfOne", u"one", 20, true, 0},
    {"NothingFits", u"one", 0, false, 0},
};

class WrappedHeights : public TextBreaking, public testing::WithParamInterface<HeightCase>
{
};

TEST_P(WrappedHeights, CountLinesAndGaps)
{
    const HeightCase& c = GetParam();
    // Makes the gap between lines nonzero, so the count of gaps is actually tested.
    document.SetLineSpacing(0.05);
    float gap = document.GetLineAdvanceGap();
    ASSERT_GT(gap, 0);
    // For example, 3 lines give 3h + 2g. No lines give 0, not -g.
    float expected = c.lines == 0 ? 0 : c.lines * (document.GetLineHeight() + gap) - gap;
    float width = c.fits == 0 ? document.Chars(0.5) : document.Fits(c.fits);
    EXPECT_FLOAT_EQ(document.MeasureWrappedHeight(c.text, width, c.dropLast, 0, false), expected);
}

INSTANTIATE_TEST_SUITE_P(Measures, WrappedHeights, testing::ValuesIn(kHeightCases),
                         [](const testing::TestParamInfo<HeightCase>& info) { return info.param.name; });

// The indent of four characters applies to the first line only. Six characters fit in eight but
// not in the four left beside the indent.
TEST_F(TextBreaking, AnIndentedFirstLineThatTakesNothingStillCounts)
{
    // "abcdef" fits the full width but not beside the indent: the first
    // line stays empty and the word takes the second.
    float width = document.Fits(8);
    float height = document.MeasureWrappedHeight(u"abcdef", width, false, document.Chars(4), true);
    EXPECT_FLOAT_EQ(height, 2 * document.GetLineHeight() + document.GetLineAdvanceGap());
}

// An empty text still measures one line height, and CR LF yields two lines with one gap.
TEST_F(TextBreaking, UnwrappedHeightCountsBreaks)
{
    document.SetLineSpacing(0.1);
    float lineHeight = document.GetLineHeight();
    float gap = document.GetLineAdvanceGap();
    EXPECT_DOUBLE_EQ(document.GetTextHeight(u"one line"), lineHeight);
    EXPECT_FLOAT_EQ(static_cast<float>(document.GetTextHeight(u"one\r\ntwo")), 2 * lineHeight + gap);
    EXPECT_DOUBLE_EQ(document.GetTextHeight(u""), lineHeight);
}

// The integer version takes a truncated width and truncates the float height it gets.
TEST_F(TextBreaking, IntegerHeightIsRoundedDown)
{
    document.SetLineSpacing(0.01);
    float height = document.GetWrappedHeight(u"one two", document.Fits(4));
    EXPECT_EQ(document.MeasureTextHeight(u"one two", static_cast<int32_t>(document.Fits(4))),
              static_cast<int32_t>(height));
}

// "one two abc" at four characters' width gives three lines. The last is "abc", 3 characters wide,
// and its top lies two full line advances down.
TEST_F(TextBreaking, TextFlowGivesTheLastLine)
{
    document.SetLineSpacing(0.05);
    float lastWidth = -1;
    float lastTop = -1;
    document.MeasureTextFlow(u"one two abc", document.Fits(4), &lastWidth, &lastTop, 0, false);
    EXPECT_FLOAT_EQ(lastWidth, document.Chars(3));
    EXPECT_FLOAT_EQ(lastTop, 2 * (document.GetLineHeight() + document.GetLineAdvanceGap()));
}

// The output folder does not exist, so the file never opens. The measure then writes 0 to both
// outputs, replacing the -1 placed there beforehand.
TEST(TextFlowWithoutFile, GivesZeros)
{
    pdftest::OutputFile out = pdftest::MakeOutputFile("no-such-folder\\out.pdf");
    LayoutDocument document(out.windowsPath.c_str(), pdftest::kLayoutFormat);
    ASSERT_FALSE(document.IsFileOpen());
    float lastWidth = -1;
    float lastTop = -1;
    document.MeasureTextFlow(u"one two", 100, &lastWidth, &lastTop, 0, false);
    EXPECT_EQ(lastWidth, 0);
    EXPECT_EQ(lastTop, 0);
}

// rest is how far the returned pointer lies past the start, that is, just beyond the break.
struct FirstLineCase {
    const char* name;
    const char16_t* text;
    const char* line;
    size_t rest;
};

void PrintTo(const FirstLineCase& c, std::ostream* out) { *out << c.name; }

// Unlike TakeLine, CopyFirstLine steps over LF CR as LF alone, so rest stops at the CR; CR LF is
// stepped over as one break.
const FirstLineCase kFirstLineCases[] = {
    {"NoBreak", u"abc", "abc", 3},
    {"CrLf", u"ab\r\ncd", "ab", 4},
    {"Lf", u"ab\ncd", "ab", 3},
    {"LoneCr", u"ab\rcd", "ab", 3},
    {"LfCrIsTwoBreaks", u"ab\n\rcd", "ab", 3},
    {"EmptyFirstLine", u"\r\nab", "", 2},
    {"Empty", u"", "", 0},
};

class FirstLines : public testing::TestWithParam<FirstLineCase>
{
};

TEST_P(FirstLines, CopyUpToTheBreakAndStepOverIt)
{
    const FirstLineCase& c = GetParam();
    WCHAR line[16];
    const WCHAR* rest = CopyFirstLine(c.text, line, 16);
    EXPECT_EQ(Narrow(line), c.line);
    EXPECT_EQ(static_cast<size_t>(rest - c.text), c.rest);
}

INSTANTIATE_TEST_SUITE_P(Lines, FirstLines, testing::ValuesIn(kFirstLineCases),
                         [](const testing::TestParamInfo<FirstLineCase>& info) { return info.param.name; });

// A 300-character line in a 260-character buffer keeps 259 characters plus the terminator, which
// overwrites the '?'. The returned pointer still passes the whole line and its CR LF, and
// GetFirstLineLength counts all 300.
TEST(FirstLine, IsCutToTheBufferAndStillStepsOverTheWholeLine)
{
    std::u16string text(300, u'x');
    text += u"\r\nrest";
    WCHAR line[260];
    line[259] = u'?';
    const WCHAR* rest = CopyFirstLine(text.c_str(), line, 260);
    EXPECT_EQ(LStrLenW(line), 259u);
    EXPECT_EQ(Narrow(rest), "rest");
    EXPECT_EQ(GetFirstLineLength(text.c_str()), 300u);
}

}  // namespace
