// The line-style operator line of a LineStyle: width, cap (the dash cap
// decides for dashed lines), join, miter limit and the dash pattern of each
// dash style, with the patterns shortened for round and square caps; and
// dashed lines as both readers draw them, where every cap lays its dashes
// and gaps where butt ends lay them.
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "imaging/LGdiplusSession.h"
#include "imaging/LGraphicsPath.h"
#include "imaging/LineStyle.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"
#include "probe_document.h"
#include "raster_pair.h"

namespace {

struct StyleCase {
    const char* name;
    double width;
    int32_t startCap;
    int32_t dashCap;
    int32_t lineJoin;
    int32_t dashStyle;
    std::initializer_list<float> dashes;  // non-empty: a custom style
    float miterLimit;
    const char* line;
    float dashOffset = 0;  // in widths
};

void PrintTo(const StyleCase& c, std::ostream* out) { *out << c.name; }

const StyleCase kStyleCases[] = {
    {"DefaultSolid", 1, 0, 0, 0, 0, {}, 10, "1.000000 w 0 J 0 j 10.000000 M [] 0 d\r\n"},
    {"MiterLimitBelowOneIsTen", 1, 0, 0, 0, 0, {}, 0.5f, "1.000000 w 0 J 0 j 10.000000 M [] 0 d\r\n"},
    {"MiterLimitKept", 1, 0, 0, 3, 0, {}, 4, "1.000000 w 0 J 0 j 4.000000 M [] 0 d\r\n"},
    {"BevelJoinHasNoMiterLimit", 1, 0, 0, 1, 0, {}, 0.5f, "1.000000 w 0 J 2 j [] 0 d\r\n"},
    {"RoundJoinAndRoundCap", 3, 2, 0, 2, 0, {}, 10, "3.000000 w 1 J 1 j [] 0 d\r\n"},
    {"SquareCapProjects", 1, 1, 0, 0, 0, {}, 10, "1.000000 w 2 J 0 j 10.000000 M [] 0 d\r\n"},
    {"TriangleCapIsButt", 1, 3, 0, 0, 0, {}, 10, "1.000000 w 0 J 0 j 10.000000 M [] 0 d\r\n"},
    {"DashRoundCapRoundDashCap", 2, 2, 1, 0, 1, {}, 10,
     "2.000000 w 1 J 0 j 10.000000 M [4.000000 4.000000] 7.000000 d\r\n"},
    {"DashFlatDashCapOverridesRound", 2, 2, 0, 0, 1, {}, 10,
     "2.000000 w 0 J 0 j 10.000000 M [6.000000 2.000000] 0 d\r\n"},
    {"DashFlatDashCapKeepsSquare", 2, 1, 0, 0, 1, {}, 10,
     "2.000000 w 2 J 0 j 10.000000 M [4.000000 4.000000] 7.000000 d\r\n"},
    {"DotRoundDashCapOnFlatLine", 1.5, 0, 1, 0, 2, {}, 10, "1.500000 w 1 J 0 j 10.000000 M [0 3.000000] 0 d\r\n"},
    {"DotButt", 1, 0, 0, 0, 2, {}, 10, "1.000000 w 0 J 0 j 10.000000 M [1.000000] 0 d\r\n"},
    {"DashDotButt", 1, 0, 0, 1, 3, {}, 10, "1.000000 w 0 J 2 j [3.000000 1.000000 1.000000 1.000000] 0 d\r\n"},
    {"DashDotRound", 2, 0, 1, 1, 3, {}, 10, "2.000000 w 1 J 2 j [4.000000 4.000000 0 4.000000] 11.000000 d\r\n"},
    {"DashDotDotButt", 1, 0, 2, 1, 4, {}, 10,
     "1.000000 w 0 J 2 j [3.000000 1.000000 1.000000 1.000000 1.000000 1.000000] 0 d\r\n"},
    {"DashDotDotRound", 2, 0, 1, 1, 4, {}, 10,
     "2.000000 w 1 J 2 j [4.000000 4.000000 0 4.000000 0 4.000000] 15.000000 d\r\n"},
    {"CustomSquareCapShortensDashes", 2, 1, 0, 0, 0, {3, 1}, 10,
     "2.000000 w 2 J 0 j 10.000000 M [4.000000 4.000000 ] 0 d\r\n"},
    // A dash shorter than the width gives the gap only what it lost, so that
    // the pattern's period stays and the dashes do not drift.
    // Under square caps it keeps a sixty-fourth of the width, as the bands
    // draw it: a dash of no length has no direction to square its caps in,
    // and poppler draws none.
    {"CustomSquareDashShorterThanWidthIsADotAndKeepsThePeriod", 2, 1, 0, 0, 0, {0.25f, 1}, 10,
     "2.000000 w 2 J 0 j 10.000000 M [0.031250 2.468750 ] 0 d\r\n"},
    {"CustomSquareDashOfNothingIsADot", 4, 1, 0, 0, 0, {0, 3}, 10,
     "4.000000 w 2 J 0 j 10.000000 M [0.062500 11.937500 ] 0 d\r\n"},
    {"DashDotSquareDotIsASliver", 2, 1, 0, 1, 3, {}, 10,
     "2.000000 w 2 J 2 j [4.000000 4.000000 0.031250 3.968750] 11.000000 d\r\n"},
    {"CustomRoundDashOfHalfTheWidthKeepsThePeriod", 6, 2, 1, 0, 0, {0.5f, 2}, 10,
     "6.000000 w 1 J 0 j 10.000000 M [0.000000 15.000000 ] 0 d\r\n"},
    {"CustomButt", 0.5, 0, 0, 2, 0, {4, 2, 1, 2}, 10, "0.500000 w 0 J 1 j [2.000000 1.000000 0.500000 1.000000 ] 0 d\r\n"},
    {"CustomOfZerosIsSolid", 1, 0, 0, 0, 0, {0, 0}, 10, "1.000000 w 0 J 0 j 10.000000 M [] 0 d\r\n"},
    {"CustomWithoutDashesIsSolid", 1, 0, 0, 0, 5, {}, 10, "1.000000 w 0 J 0 j 10.000000 M [] 0 d\r\n"},
    {"DashOfZeroWidthIsSolid", 0, 0, 0, 0, 1, {}, 10, "0.000000 w 0 J 0 j 10.000000 M [] 0 d\r\n"},
    {"DotOfZeroWidthRoundIsSolid", 0, 2, 1, 1, 2, {}, 10, "0.000000 w 1 J 2 j [] 0 d\r\n"},
    {"UnknownCodesAreButtAndMiter", 1, 9, 7, 9, 9, {}, 10, "1.000000 w 0 J 0 j 10.000000 M [] 0 d\r\n"},
    // An odd count repeats with dashes and gaps swapped: without caps one
    // round says it all, with caps both rounds are written, each dash of
    // them shortened and each gap lengthened.
    {"CustomOddCountButtWritesOneRound", 2, 0, 0, 0, 0, {4, 2, 1.5f}, 10,
     "2.000000 w 0 J 0 j 10.000000 M [8.000000 4.000000 3.000000 ] 0 d\r\n"},
    {"CustomOddCountRoundWritesTwoRounds", 2, 2, 1, 0, 0, {4, 2, 1.5f}, 10,
     "2.000000 w 1 J 0 j 10.000000 M [6.000000 6.000000 1.000000 10.000000 2.000000 5.000000 ] 0 d\r\n"},
    {"CustomOddCountSquareStartsInItsSecondRound", 2, 1, 0, 0, 0, {4, 2, 1.5f}, 10,
     "2.000000 w 2 J 0 j 10.000000 M [6.000000 6.000000 1.000000 10.000000 2.000000 5.000000 ] 23.000000 d\r\n", 11.5f},
    // A line whose style starts with a gap starts where the offset says;
    // with caps, whose dashes are shortened at their ends, at the same
    // place in the entry the offset falls in, not beyond its end.
    {"CustomStartsAtItsOffset", 2, 0, 0, 0, 0, {3, 1}, 10, "2.000000 w 0 J 0 j 10.000000 M [6.000000 2.000000 ] 6.000000 d\r\n",
     3},
    {"CustomSquareCapStartsAtItsGap", 2, 1, 0, 0, 0, {3, 1}, 10,
     "2.000000 w 2 J 0 j 10.000000 M [4.000000 4.000000 ] 4.000000 d\r\n", 3},
    {"CustomRoundCapStartsInItsGap", 2, 2, 1, 0, 0, {3, 1}, 10,
     "2.000000 w 1 J 0 j 10.000000 M [4.000000 4.000000 ] 5.000000 d\r\n", 3.5f},
    {"CustomSquareCapStartsInItsDash", 2, 1, 0, 0, 0, {3, 1}, 10,
     "2.000000 w 2 J 0 j 10.000000 M [4.000000 4.000000 ] 2.000000 d\r\n", 1},
    {"CustomSquareCapStopsAtItsDashEnd", 2, 1, 0, 0, 0, {3, 1}, 10,
     "2.000000 w 2 J 0 j 10.000000 M [4.000000 4.000000 ] 4.000000 d\r\n", 2.5f},
    {"CustomOffsetBeyondThePeriodGoesOn", 2, 0, 0, 0, 0, {3, 1}, 10,
     "2.000000 w 0 J 0 j 10.000000 M [6.000000 2.000000 ] 10.000000 d\r\n", 5},
    {"CustomOffsetOfNothingIsZero", 2, 0, 0, 0, 0, {3, 1}, 10, "2.000000 w 0 J 0 j 10.000000 M [6.000000 2.000000 ] 0 d\r\n",
     -1},
    {"FixedStylesHaveNoOffset", 2, 2, 0, 0, 1, {}, 10, "2.000000 w 0 J 0 j 10.000000 M [6.000000 2.000000] 0 d\r\n", 7},
};

class LineStyles : public testing::TestWithParam<StyleCase>
{
};

TEST_P(LineStyles, WritesOneOperatorLine)
{
    const StyleCase& c = GetParam();
    LineStyle style;
    style.SetStartCap(c.startCap);
    style.SetEndCap(LineStyle::kCapRound);  // never read by the writer
    style.SetDashCap(c.dashCap);
    style.SetLineJoin(c.lineJoin);
    style.SetDashStyle(c.dashStyle);
    style.SetMiterLimit(c.miterLimit);
    style.SetDashOffset(c.dashOffset);
    if (c.dashes.size() > 0) {
        LArray<float> dashes(c.dashes.size());
        ASSERT_TRUE(dashes.IsSet());
        uint64_t i = 0;
        for (float dash : c.dashes)
            *dashes.At(i++) = dash;
        style.SetDashArray(dashes);
        EXPECT_EQ(style.GetDashStyle(), LineStyle::kDashCustom);
    }
    pdftest::OutputFile out = pdftest::MakeOutputFile("style.pdf");
    pdftest::ProbeDocument document(out.windowsPath.c_str(), 99);
    document.BeginPage();
    document.BeginPath();
    document.WriteLineStyle(c.width, style);
    EXPECT_EQ(std::string(document.GetPathText()), c.line);
}

INSTANTIATE_TEST_SUITE_P(Styles, LineStyles, testing::ValuesIn(kStyleCases),
                         [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

// A dashed line of width 8 from x = 100, one row per case. Round and
// square caps grow each dash by 4 at either end; the shortened patterns
// make up for it, so that every cap shows ink and gaps at the same places
// as butt ends: the first dash from 100 to 124, a gap to 132, then the
// style's next dash or dot. Nothing shows left of the line's start.
struct DashRowCase {
    const char* name;
    int32_t dashStyle;
    int32_t startCap;
    int32_t dashCap;
    std::initializer_list<int> inkAt;    // x of pixels inside dashes or dots
    std::initializer_list<int> paperAt;  // x of pixels in gaps or before the start
};

const std::initializer_list<int> kDashInk = {102, 112, 144};
const std::initializer_list<int> kDashPaper = {96, 128, 160};
const std::initializer_list<int> kDashDotInk = {102, 112, 136, 160};
const std::initializer_list<int> kDashDotPaper = {96, 128, 144};
const std::initializer_list<int> kDashDotDotInk = {102, 112, 136, 152, 176};
const std::initializer_list<int> kDashDotDotPaper = {96, 128, 144, 160};

const DashRowCase kDashRowCases[] = {
    {"DashButt", LineStyle::kDashDash, LineStyle::kCapFlat, LineStyle::kDashCapFlat, kDashInk, kDashPaper},
    {"DashRound", LineStyle::kDashDash, LineStyle::kCapRound, LineStyle::kDashCapRound, kDashInk, kDashPaper},
    {"DashSquare", LineStyle::kDashDash, LineStyle::kCapSquare, LineStyle::kDashCapFlat, kDashInk, kDashPaper},
    {"DashDotButt", LineStyle::kDashDashDot, LineStyle::kCapFlat, LineStyle::kDashCapFlat, kDashDotInk,
     kDashDotPaper},
    {"DashDotRound", LineStyle::kDashDashDot, LineStyle::kCapRound, LineStyle::kDashCapRound, kDashDotInk,
     kDashDotPaper},
    {"DashDotSquare", LineStyle::kDashDashDot, LineStyle::kCapSquare, LineStyle::kDashCapFlat, kDashDotInk,
     kDashDotPaper},
    {"DashDotDotButt", LineStyle::kDashDashDotDot, LineStyle::kCapFlat, LineStyle::kDashCapFlat,
     kDashDotDotInk, kDashDotDotPaper},
    {"DashDotDotRound", LineStyle::kDashDashDotDot, LineStyle::kCapRound, LineStyle::kDashCapRound,
     kDashDotDotInk, kDashDotDotPaper},
    {"DashDotDotSquare", LineStyle::kDashDashDotDot, LineStyle::kCapSquare, LineStyle::kDashCapFlat,
     kDashDotDotInk, kDashDotDotPaper},
};

TEST(DashedLines, EveryCapLaysDashesWhereButtEndsDo)
{
    pdftest::ExpectReadersPresent();
    LGdiplusSession gdiplus;
    pdftest::OutputFile out = pdftest::MakeOutputFile("dashed-rows.pdf");
    std::deque<std::string> names;  // stays in place as it grows: the probes point into it
    std::vector<pdftest::PixelProbe> probes;
    {
        PdfWriter document(out.windowsPath.c_str(), 0);
        document.BeginPage();
        int row = 0;
        for (const DashRowCase& c : kDashRowCases) {
            const int y = 60 + 40 * row++;
            LGraphicsPath path;
            float line[] = {100, static_cast<float>(y), 300, static_cast<float>(y)};
            path.AddLines(line, 2);
            LineStyle style;
            style.SetDashStyle(c.dashStyle);
            style.SetStartCap(c.startCap);
            style.SetEndCap(c.startCap);
            style.SetDashCap(c.dashCap);
            OptionalColour black;
            black.SetIsSet(1);
            black.SetColour(AlphaColour(Colour(0, 0, 0), 255));
            document.StrokePath(black, path, 8, &style);
            for (int x : c.inkAt) {
                names.push_back(std::string(c.name) + ", ink");
                probes.push_back({names.back().c_str(), x, y, 0x000000});
            }
            for (int x : c.paperAt) {
                names.push_back(std::string(c.name) + ", paper");
                probes.push_back({names.back().c_str(), x, y, 0xFFFFFF});
            }
        }
        document.EndPage();
        ASSERT_TRUE(document.FinishDocument());
    }
    pdftest::ExpectQpdfClean(out.hostPath);
    pdftest::ExpectProbesInBothReaders(out.hostPath, 1, probes, 60);
}

TEST(LineStyle, ResetAndEmptyDashArrayKeepTheStyle)
{
    LineStyle style;
    LArray<float> dashes(2);
    *dashes.At(0) = 1;
    *dashes.At(1) = 2;
    style.SetDashArray(dashes);
    ASSERT_EQ(style.GetDashArray().GetCount(), 2u);
    EXPECT_EQ(*style.GetDashArray().GetAt(1), 2.0f);
    // An empty array empties the pattern and leaves the style as it was.
    LArray<float> none;
    style.SetDashArray(none);
    EXPECT_EQ(style.GetDashStyle(), LineStyle::kDashCustom);
    EXPECT_TRUE(style.GetDashArray().IsEmpty());
    style.SetLineJoin(LineStyle::kJoinRound);
    style.SetMiterLimit(3);
    style.Reset();
    EXPECT_EQ(style.GetDashStyle(), LineStyle::kDashSolid);
    EXPECT_EQ(style.GetLineJoin(), LineStyle::kJoinMiter);
    EXPECT_EQ(style.GetMiterLimit(), 10.0f);
    EXPECT_EQ(style.GetDashOffset(), 0.0f);
}

}  // namespace
