// Coordinates formatted without the engine carry the engine's own "%f"
// digits: on values of every magnitude the fast form covers, on the halves
// of the sixth decimal and their neighbours, and on the values it leaves to
// the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "foundation/LFormatString.h"
#include "pdf/PdfDecimal.h"

namespace {

std::string Engine(double value)
{
    char text[400];
    LFormatString(text, sizeof text, "%f", value);
    return text;
}

void ExpectEngineDigits(double value)
{
    char text[kPdfDecimalBytes];
    size_t length = FormatPdfDecimal(value, text);
    if (length == 0)
        return;  // left to the engine
    EXPECT_EQ(std::string(text, length), Engine(value)) << std::hexfloat << value;
    EXPECT_EQ(strlen(text), length);
}

TEST(DecimalFormat, EveryValueHasTheEnginesDigits)
{
    uint64_t seed = 88172645463325252ull;
    auto next = [&seed]() {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int i = 0; i < 200000; ++i) {
        // Magnitudes from 1e-9 to 1e9, both signs.
        const double magnitude = std::pow(10.0, static_cast<double>(next() % 19) - 9);
        const double value = (static_cast<double>(next() % 2000001) / 1000000.0 - 1) * magnitude;
        ExpectEngineDigits(value);
        // Page coordinates as the hooks make them: quarter points.
        ExpectEngineDigits(static_cast<double>(static_cast<int64_t>(next() % 40000) - 20000) / 4);
        ExpectEngineDigits(static_cast<double>(next() % 100000000) / 16 / 4);
    }
}

TEST(DecimalFormat, HalvesOfTheSixthDecimalRoundAsTheEngineRounds)
{
    for (int64_t k = -3000; k <= 3000; ++k) {
        for (double whole : {0.0, 1.0, 611.0, 99999.0, 123456789.0}) {
            const double half = whole + (static_cast<double>(k) + 0.5) / 1e6;
            for (double v : {half, std::nextafter(half, 1e300), std::nextafter(half, -1e300)})
                ExpectEngineDigits(v);
        }
    }
    ExpectEngineDigits(0.0000005);
    ExpectEngineDigits(0.0000004999999);
    ExpectEngineDigits(999999999.9999995);
    ExpectEngineDigits(-0.0000005);
}

TEST(DecimalFormat, ValuesOutsideTheFastFormAreLeftToTheEngine)
{
    char text[kPdfDecimalBytes] = "untouched";
    for (double v : {1e9, -1e9, 1e300, std::nan(""), HUGE_VAL, -HUGE_VAL, -0.0, -1e-9, 5e-324}) {
        EXPECT_EQ(FormatPdfDecimal(v, text), 0u) << v;
        EXPECT_STREQ(text, "untouched");
    }
    ASSERT_EQ(FormatPdfDecimal(0.0, text), 8u);
    EXPECT_STREQ(text, "0.000000");
    ASSERT_EQ(FormatPdfDecimal(-999999999.4, text), 17u);
    EXPECT_STREQ(text, "-999999999.400000");
}

}  // namespace
