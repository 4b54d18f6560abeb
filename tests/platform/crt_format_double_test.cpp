// The cut 17-digit expansion: the integer fast path against the exact
// big-number one, and both against glibc's exact digits.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "crt_format_double.h"

using winplat::DecimalDigits;

namespace {

double FromBits(uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// glibc prints the exact expansion when asked for 767 significant digits
// (no double has more), so cutting its text after 17 digits is the
// reference.
DecimalDigits GlibcCutDigits(double value)
{
    char text[900];
    std::snprintf(text, sizeof text, "%.766e", std::fabs(value));
    DecimalDigits result{0, 0};
    int taken = 0;
    const char* p = text;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && taken < 17) {
            result.digits = result.digits * 10 + static_cast<uint64_t>(*p - '0');
            ++taken;
        }
    }
    result.exponent = std::atoi(p + 1);
    return result;
}

::testing::AssertionResult SameDigits(const DecimalDigits& actual, const DecimalDigits& expected, double value)
{
    if (actual.digits == expected.digits && actual.exponent == expected.exponent)
        return ::testing::AssertionSuccess();
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    return ::testing::AssertionFailure() << text << ": got " << actual.digits << "e" << actual.exponent
                                         << ", expected " << expected.digits << "e" << expected.exponent;
}

// Values where a slip would show: ties, runs of nines, the edges of every
// decade and every binade, subnormals and the extremes.
std::vector<double> HardCases()
{
    std::vector<double> cases = {
        0.125, 2.5, 0.5, 1.5, 0.1, 0.2, 0.3, 0.1 + 0.2, 0.0078125, 1.0 / 3, 2.0 / 3,
        9007199254740992.0, 9007199254740994.0, 1e23, 8.41e21, 5e-324, 1e-300,
        DBL_MAX, DBL_MIN, DBL_EPSILON, std::nextafter(DBL_MIN, 0.0),
        FromBits(0x000FFFFFFFFFFFFFull), FromBits(0x0000000000000001ull),
        0.9999999999999999, 99999999999999.99, 799.999999, 123.456, 595.275590551181,
    };
    for (int k = -325; k <= 308; ++k) {
        char text[16];
        std::snprintf(text, sizeof text, "1e%d", k);
        double p = std::strtod(text, nullptr);
        cases.push_back(p);
        cases.push_back(std::nextafter(p, 0.0));
        cases.push_back(std::nextafter(p, HUGE_VAL));
    }
    for (int k = -1074; k <= 1023; ++k) {
        double p = std::ldexp(1.0, k);
        cases.push_back(p);
        cases.push_back(std::nextafter(p, HUGE_VAL));
    }
    std::vector<double> finite;
    for (double c : cases)
        if (c > 0 && std::isfinite(c))
            finite.push_back(c);
    return finite;
}

}  // namespace

TEST(CrtFormatDouble, KnownExpansionsAreCutNotRounded)
{
    struct Case {
        double value;
        uint64_t digits;
        int exponent;
    } cases[] = {
        {0.1, 10000000000000000ull, -1},    // 0.1000000000000000055...: the 18th digit is 5
        {0.3, 29999999999999998ull, -1},    // 0.29999999999999998889...
        {1e23, 99999999999999991ull, 22},   // 99999999999999991611392
        {0.125, 12500000000000000ull, -1},
        {2.5, 25000000000000000ull, 0},
        {-2.5, 25000000000000000ull, 0},    // the sign is ignored
        {1e17, 10000000000000000ull, 17},
        {99999999999999984.0, 99999999999999984ull, 16},
        {DBL_MAX, 17976931348623157ull, 308},
        {DBL_MIN, 22250738585072013ull, -308},
        {5e-324, 49406564584124654ull, -324},
        {0.0, 0, 0},
        {-0.0, 0, 0},
    };
    for (const Case& c : cases) {
        DecimalDigits expected{c.digits, c.exponent};
        EXPECT_TRUE(SameDigits(winplat::CutToDecimalDigits(c.value), expected, c.value));
        if (c.value != 0) {
            EXPECT_TRUE(SameDigits(winplat::CutToDecimalDigitsExact(c.value), expected, c.value));
        }
    }
}

TEST(CrtFormatDouble, FastPathIsExactOnHardCases)
{
    int fast = 0;
    for (double value : HardCases()) {
        DecimalDigits digits;
        DecimalDigits exact = winplat::CutToDecimalDigitsExact(value);
        ASSERT_TRUE(SameDigits(exact, GlibcCutDigits(value), value));
        if (winplat::CutToDecimalDigitsFast(value, &digits)) {
            ++fast;
            ASSERT_TRUE(SameDigits(digits, exact, value));
        }
        ASSERT_TRUE(SameDigits(winplat::CutToDecimalDigits(value), exact, value));
    }
    EXPECT_GT(fast, 500);
}

TEST(CrtFormatDouble, FastPathIsExactOnRandomDoubles)
{
    std::mt19937_64 random(20240611);
    // Bit patterns over every magnitude; the fast path may decline.
    int fast = 0;
    for (int i = 0; i < 20000; ++i) {
        double value = std::fabs(FromBits(random()));
        if (!std::isfinite(value) || value == 0)
            continue;
        DecimalDigits digits;
        if (winplat::CutToDecimalDigitsFast(value, &digits)) {
            ++fast;
            ASSERT_TRUE(SameDigits(digits, winplat::CutToDecimalDigitsExact(value), value));
        }
        if (i % 8 == 0) {
            ASSERT_TRUE(SameDigits(winplat::CutToDecimalDigits(value), GlibcCutDigits(value), value));
        }
    }
    EXPECT_GT(fast, 1000);
    // Every binade the fast path claims, with random significands: it must
    // take each of them.
    for (int i = 0; i < 100000; ++i) {
        int binade = static_cast<int>(random() % 210) - 53;  // about 1e-16 to 1e47
        uint64_t significand = random() & ((1ull << 52) - 1);
        double value = std::ldexp(1.0 + std::ldexp(static_cast<double>(significand), -52), binade);
        DecimalDigits digits;
        ASSERT_TRUE(winplat::CutToDecimalDigitsFast(value, &digits)) << value;
        ASSERT_TRUE(SameDigits(digits, winplat::CutToDecimalDigitsExact(value), value));
    }
}

TEST(CrtFormatDouble, FastPathTakesEveryCoordinate)
{
    // Page coordinates and colour components are what the system formats
    // most: none of them may fall to the slow path.
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spread(-2000.0, 20000.0);
    DecimalDigits digits;
    for (int i = 0; i < 10000; ++i) {
        double value = spread(random);
        if (value != 0) {
            ASSERT_TRUE(winplat::CutToDecimalDigitsFast(value, &digits)) << value;
        }
    }
    for (double value : {1e-6, 0.000001234, 0.5, 1.0, 800.0, 14400.0, 1e15})
        EXPECT_TRUE(winplat::CutToDecimalDigitsFast(value, &digits)) << value;
}
