// The line-style operator line of a LineStyle: width, cap (the dash cap
// decides for dashed lines), join, miter limit and the dash pattern of each
// dash style, with the patterns shortened for round and square caps.
#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

#include "pdf/LineStyle.h"
#include "pdf_support.h"
#include "probe_document.h"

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
    {"DashRoundCapRoundDashCap", 2, 2, 1, 0, 1, {}, 10, "2.000000 w 1 J 0 j 10.000000 M [4.000000] -1.000000 d\r\n"},
    {"DashFlatDashCapOverridesRound", 2, 2, 0, 0, 1, {}, 10,
     "2.000000 w 0 J 0 j 10.000000 M [6.000000 2.000000] 0 d\r\n"},
    {"DashFlatDashCapKeepsSquare", 2, 1, 0, 0, 1, {}, 10, "2.000000 w 2 J 0 j 10.000000 M [4.000000] -1.000000 d\r\n"},
    {"DotRoundDashCapOnFlatLine", 1.5, 0, 1, 0, 2, {}, 10, "1.500000 w 1 J 0 j 10.000000 M [0 3.000000] 0 d\r\n"},
    {"DotButt", 1, 0, 0, 0, 2, {}, 10, "1.000000 w 0 J 0 j 10.000000 M [1.000000] 0 d\r\n"},
    {"DashDotButt", 1, 0, 0, 1, 3, {}, 10, "1.000000 w 0 J 2 j [3.000000 1.000000 1.000000 1.000000] 0 d\r\n"},
    {"DashDotRound", 2, 0, 1, 1, 3, {}, 10, "2.000000 w 1 J 2 j [4.000000 4.000000 0 4.000000] -1.000000 d\r\n"},
    {"DashDotDotButt", 1, 0, 2, 1, 4, {}, 10,
     "1.000000 w 0 J 2 j [3.000000 1.000000 1.000000 1.000000 1.000000 1.000000] 0 d\r\n"},
    {"DashDotDotRound", 2, 0, 1, 1, 4, {}, 10,
     "2.000000 w 1 J 2 j [4.000000 4.000000 0 4.000000 0 4.000000] -1.000000 d\r\n"},
    {"CustomSquareCapShortensDashes", 2, 1, 0, 0, 0, {3, 1}, 10,
     "2.000000 w 2 J 0 j 10.000000 M [4.000000 4.000000 ] 0 d\r\n"},
    // A dash shorter than the width gives the gap only what it lost, so that
    // the pattern's period stays and the dashes do not drift.
    {"CustomDashShorterThanWidthIsZeroAndKeepsThePeriod", 2, 1, 0, 0, 0, {0.25f, 1}, 10,
     "2.000000 w 2 J 0 j 10.000000 M [0.000000 2.500000 ] 0 d\r\n"},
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
