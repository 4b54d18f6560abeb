// Object numbers, lengths and offsets formatted without the engine carry
// the engine's own "%lld" and "%.10lld" digits, at the edges of every digit
// count, at the extremes and on many values between; values the offset form
// leaves to the engine are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/LFormatString.h"
#include "pdf/PdfInteger.h"

namespace {

std::string Engine(const char* format, int64_t value)
{
    char text[64];
    LFormatString(text, sizeof text, format, static_cast<long long>(value));
    return text;
}

void ExpectEngineDigits(int64_t value)
{
    char text[kPdfIntegerBytes];
    EXPECT_EQ(std::string(text, FormatPdfInteger(value, text)), Engine("%lld", value)) << value;
    char offset[10];
    size_t length = FormatPdfOffset(value, offset);
    if (value < 0 || value > 9999999999) {
        EXPECT_EQ(length, 0u) << value;
        return;
    }
    EXPECT_EQ(std::string(offset, length), Engine("%.10lld", value)) << value;
}

TEST(IntegerFormat, EveryValueHasTheEnginesDigits)
{
    const int64_t edges[] = {0, 1, -1, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN, 9999999999, 10000000000};
    for (int64_t value : edges)
        ExpectEngineDigits(value);
    // 10^0 to 10^18 and their neighbours.
    for (int zeros = 0; zeros <= 18; ++zeros) {
        int64_t power = 1;
        for (int k = 0; k < zeros; ++k)
            power *= 10;
        for (int64_t near : {power - 1, power, power + 1, -power, -power + 1})
            ExpectEngineDigits(near);
    }
    uint64_t seed = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        ExpectEngineDigits(static_cast<int64_t>(seed >> (seed % 64)));
        ExpectEngineDigits(-static_cast<int64_t>(seed >> (1 + seed % 63)));
    }
}

}  // namespace
