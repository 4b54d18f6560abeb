// Short texts joined without the engine (an image's name, dictionary,
// placement piece and resource entry) carry the engine's own "%d" and
// "%.6d" digits at the edges of every digit count and at the extremes, and
// a text that would not fit is refused whole instead of cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/LFormatString.h"
#include "pdf/PdfJoinedText.h"

namespace {

std::string Engine(const char* format, int32_t value)
{
    char text[64];
    LFormatString(text, sizeof text, format, value);
    return text;
}

TEST(JoinedText, IntegersHaveTheEnginesDigitsWithAndWithoutLeadingZeros)
{
    std::vector<int32_t> values = {0, 1, -1, INT32_MAX, INT32_MIN};
    int32_t power = 1;
    for (int zeros = 0; zeros <= 9; ++zeros, power *= 10) {
        for (int32_t near : {power - 1, power, power + 1, -power, -power + 1})
            values.push_back(near);
        if (zeros == 9)
            break;
    }
    for (int32_t value : values) {
        SCOPED_TRACE(value);
        PdfJoinedText plain;
        plain.Add("/IMG_").AddInteger(value).Add(" 0 R");
        EXPECT_EQ(plain.GetText(), "/IMG_" + Engine("%d", value) + " 0 R");
        PdfJoinedText padded;
        padded.Add("/IMG_").AddInteger(value, 6);
        EXPECT_EQ(padded.GetText(), Engine("/IMG_%.6d", value));
        EXPECT_EQ(padded.GetLength(), Engine("/IMG_%.6d", value).size());
        EXPECT_TRUE(plain.IsComplete() && padded.IsComplete());
    }
}

TEST(JoinedText, ATextThatWouldNotFitIsRefusedWhole)
{
    const std::string most(PdfJoinedText::kCapacity - 2, 'a');
    PdfJoinedText fits;
    fits.Add(most.c_str()).AddInteger(7);
    EXPECT_TRUE(fits.IsComplete());
    EXPECT_EQ(fits.GetText(), most + "7");
    PdfJoinedText number;
    number.Add(most.c_str()).AddInteger(42);
    EXPECT_FALSE(number.IsComplete());
    PdfJoinedText text;
    text.Add(most.c_str()).Add("bc");
    EXPECT_FALSE(text.IsComplete());
    // Nothing is added after a part that did not fit.
    text.Add("d");
    EXPECT_FALSE(text.IsComplete());
    EXPECT_EQ(text.GetText(), most);
}

}  // namespace
