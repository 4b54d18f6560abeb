// The printf family: Windows digits and widths, narrow and wide alike, the
// bounded forms' return values, and independence from the locale.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "tests/support/temp_dir.h"
#include "winplat/winplat.h"

// Handed to posix_spawnp so that localedef runs with the test's own environment.
extern char** environ;

namespace {

// Formats through the argument-list forms, so that the Windows-only forms
// ("%I64d", "%ws", a 32-bit "%ld") reach the code without the compiler's
// glibc format checks.
std::string Narrow(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    char buffer[2048];
    // The buffer is 2048 bytes; a length at or above that would mean the output was cut.
    int length = crt::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    EXPECT_GE(length, 0) << format;
    EXPECT_LT(length, static_cast<int>(sizeof buffer)) << format;
    // A failed call yields "<failed>", so the comparisons that follow still report the mismatch.
    return length < 0 ? std::string("<failed>") : std::string(buffer);
}

std::u16string Wide(const char16_t* format, ...)
{
    va_list args;
    va_start(args, format);
    char16_t buffer[2048];
    // The count 2048 is in char16_t units, not bytes.
    int length = crt::vswprintf(buffer, 2048, format, args);
    va_end(args);
    EXPECT_GE(length, 0);
    return length < 0 ? std::u16string(u"<failed>") : std::u16string(buffer);
}

// An argument-list form called with its own arguments; errno cleared first.
template <typename CharT>
int CallForm(int (*form)(CharT*, size_t, const CharT*, va_list), CharT* buffer, size_t count, const CharT* format,
             ...)
{
    va_list args;
    va_start(args, format);
    // errno is cleared just before the call, so an EINVAL seen afterwards was set by this form.
    errno = 0;
    int result = form(buffer, count, format, args);
    va_end(args);
    return result;
}

// Each byte becomes one char16_t of the same value; for example "\xE9" becomes U+00E9. This gives
// the wide counterpart of a narrow expectation only where the bytes read as their code points.
std::u16string Widen(const std::string& text)
{
    std::u16string wide;
    for (unsigned char c : text)
        wide += static_cast<char16_t>(c);
    return wide;
}

// Selects how ExpectBoth passes the one value, since a variadic argument must travel with the
// exact type and size the conversion reads.
enum class ArgType { kInt, kUnsigned, kInt64, kDouble, kPointer };

struct Case {
    const char* format;
    ArgType type;
    // Holds every non-double value, including pointers, which ExpectBoth casts back to their real
    // type.
    long long integer;
    double real;
    const char* expected;
};

// Each helper fills the unused field of Case with 0.
Case IntCase(const char* format, long long value, const char* expected)
{
    return Case{format, ArgType::kInt, value, 0, expected};
}
Case UnsignedCase(const char* format, long long value, const char* expected)
{
    return Case{format, ArgType::kUnsigned, value, 0, expected};
}
Case Int64Case(const char* format, long long value, const char* expected)
{
    return Case{format, ArgType::kInt64, value, 0, expected};
}
Case DoubleCase(const char* format, double value, const char* expected)
{
    return Case{format, ArgType::kDouble, 0, value, expected};
}

// One conversion of one argument, through the narrow and the wide engine.
void ExpectBoth(const Case& c)
{
    std::u16string wide_format = Widen(c.format);
    const char16_t* wf = wide_format.c_str();
    std::string narrow;
    std::u16string wide;
    switch (c.type) {
    case ArgType::kInt:
        // Cast to int so the value goes as a 32-bit argument; a %d reading a 64-bit long long
        // would shift every argument after it.
        narrow = Narrow(c.format, static_cast<int>(c.integer));
        wide = Wide(wf, static_cast<int>(c.integer));
        break;
    case ArgType::kUnsigned:
        narrow = Narrow(c.format, static_cast<unsigned>(c.integer));
        wide = Wide(wf, static_cast<unsigned>(c.integer));
        break;
    case ArgType::kInt64:
        narrow = Narrow(c.format, c.integer);
        wide = Wide(wf, c.integer);
        break;
    case ArgType::kDouble:
        narrow = Narrow(c.format, c.real);
        wide = Wide(wf, c.real);
        break;
    case ArgType::kPointer:
        // The integer becomes a real pointer argument, matching how %p reads it.
        narrow = Narrow(c.format, reinterpret_cast<void*>(c.integer));
        wide = Wide(wf, reinterpret_cast<void*>(c.integer));
        break;
    }
    EXPECT_EQ(narrow, c.expected) << "narrow " << c.format;
    // The wide engine must produce the same characters, one unit per narrow byte.
    EXPECT_EQ(wide, Widen(c.expected)) << "wide " << c.format;
}

// Builds a NaN with a chosen sign and payload, which arithmetic cannot produce.
double NaNFromBits(uint64_t bits)
{
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

double DefaultNaN()
{
    // volatile stops the compiler from folding 0/0 at build time, so the processor itself produces
    // the NaN.
    volatile double zero = 0.0;
    return zero / zero;  // the processor's default NaN: sign set, quiet, no payload
}

}  // namespace

TEST(CrtPrintf, DoublesRoundFromSeventeenCutDigitsHalfAwayFromZero)
{
    // Rounding works on the 17 cut digits, not the exact value. 0.49999999999999994 cuts to
    // 49999999999999994, below half, so it prints 0. For %.16f of 0.3, the 17th digit of
    // 29999999999999998 is 8, so it rounds up to 0.3000000000000000. 12345678901234567890.0 is
    // stored as 12345678901234567168, which prints as 12345678901234567 followed by zeros.
    const Case cases[] = {
        DoubleCase("%.2f", 0.125, "0.13"),
        DoubleCase("%f", 0.0078125, "0.007813"),
        DoubleCase("%.0f", 2.5, "3"),
        DoubleCase("%.0f", -2.5, "-3"),
        DoubleCase("%.0f", 0.5, "1"),
        DoubleCase("%.0f", 0.49999999999999994, "0"),
        DoubleCase("%.20f", 0.1, "0.10000000000000000000"),
        DoubleCase("%.17f", 0.3, "0.29999999999999998"),
        DoubleCase("%.16f", 0.3, "0.3000000000000000"),
        DoubleCase("%f", 0.5, "0.500000"),
        DoubleCase("%6.2f", 1.5, "  1.50"),
        DoubleCase("%f", -2.25, "-2.250000"),
        DoubleCase("%f", 0.0, "0.000000"),
        DoubleCase("%f", -0.0, "-0.000000"),
        DoubleCase("%.2f", -0.001, "-0.00"),
        DoubleCase("%.3f", 0.0005, "0.001"),
        DoubleCase("%.2f", 9.995, "9.99"),   // 9.9949999999999992184...
        DoubleCase("%.2f", 99.995, "100.00"),  // 99.99500000000000454...
        DoubleCase("%f", 123.456789, "123.456789"),
        DoubleCase("%f", 595.275590551181, "595.275591"),
        DoubleCase("%f", 1e20, "100000000000000000000.000000"),
        DoubleCase("%f", 1e23, "99999999999999991000000.000000"),
        DoubleCase("%.1f", 12345678901234567890.0, "12345678901234567000.0"),
        DoubleCase("%#.0f", 3.0, "3."),
        DoubleCase("%+.1f", 2.0, "+2.0"),
        DoubleCase("% .1f", 2.0, " 2.0"),
        DoubleCase("%-8.2f|", 1.5, "1.50    |"),
        DoubleCase("%08.2f", -1.5, "-0001.50"),
        DoubleCase("%e", 1.0, "1.000000e+000"),
        DoubleCase("%e", 0.0, "0.000000e+000"),
        DoubleCase("%.2e", 12345.0, "1.23e+004"),
        DoubleCase("%.2e", 0.125, "1.25e-001"),
        DoubleCase("%.1e", 0.125, "1.3e-001"),
        DoubleCase("%.0e", 9.5, "1e+001"),
        DoubleCase("%E", 1e-300, "1.000000E-300"),
        DoubleCase("%e", DBL_MAX, "1.797693e+308"),
        DoubleCase("%.16e", 5e-324, "4.9406564584124654e-324"),
        DoubleCase("%.20e", 0.1, "1.00000000000000000000e-001"),
        DoubleCase("%g", 1.0, "1"),
        DoubleCase("%g", 0.0, "0"),
        DoubleCase("%g", 0.5, "0.5"),
        DoubleCase("%g", 100000.0, "100000"),
        DoubleCase("%g", 1e6, "1e+006"),
        DoubleCase("%g", 1e-5, "1e-005"),
        DoubleCase("%g", 0.0001, "0.0001"),
        DoubleCase("%g", 123456789.0, "1.23457e+008"),
        DoubleCase("%g", 999999.5, "1e+006"),
        DoubleCase("%.3g", 0.0012345, "0.00123"),
        DoubleCase("%.2g", 0.125, "0.13"),
        DoubleCase("%.0g", 2.5, "3"),
        DoubleCase("%#g", 1.0, "1.00000"),
        DoubleCase("%#.3g", 1e-5, "1.00e-005"),
        DoubleCase("%G", 1e-10, "1E-010"),
        DoubleCase("%.20g", 0.1, "0.1"),
        DoubleCase("%10.3g|", -3.14159, "     -3.14|"),
        DoubleCase("%Lf", 1.5, "1.500000"),  // a long double is a double
        DoubleCase("%lf", 1.5, "1.500000"),
    };
    // Each case goes through both the narrow and the wide engine.
    for (const Case& c : cases)
        ExpectBoth(c);
}

namespace {

// Every significant digit of |value|, exactly, and the power of ten of the
// first one.
struct ExactDigits {
    std::string digits;
    int exponent;
};

// %.766e writes 767 significant digits, enough for any double; the loop collects every digit
// before the 'e' and parses the exponent after it.
ExactDigits ExactExpansion(double value)
{
    char text[900];
    std::snprintf(text, sizeof text, "%.766e", std::fabs(value));  // no double has more digits
    ExactDigits exact;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            exact.digits += *p;
    exact.exponent = std::atoi(p + 1);
    return exact;
}

// Whether the value lies exactly halfway between two numbers of `kept`
// significant digits: glibc rounds such a tie to even, the Windows rule
// away from zero. Everywhere else the two roundings agree as long as fewer
// than 17 digits are kept (at 17 the cut digit itself is printed).
bool IsExactTie(const ExactDigits& exact, int kept)
{
    // digits[kept] is the first dropped digit. For 0.125 kept to 2, the digits are "125" followed
    // by zeros: '5' followed only by zeros, so it is a tie. A negative kept means even the first
    // digit is dropped, which is never treated as a tie.
    if (kept < 0 || exact.digits[kept] != '5')
        return false;
    return exact.digits.find_first_not_of('0', kept + 1) == std::string::npos;
}

}  // namespace

TEST(CrtPrintf, AgreesWithExactRoundingAwayFromTies)
{
    // A fixed seed keeps the compared values the same on every run.
    std::mt19937_64 random(99);
    std::uniform_real_distribution<double> coordinate(-1000.0, 1000.0);
    int compared = 0;
    for (int i = 0; i < 4000; ++i) {
        // Coordinates, and doubles of every magnitude for e and g.
        double value = coordinate(random);
        // Odd iterations use random bit patterns for every magnitude; infinities and NaNs are
        // skipped because their marks are tested separately.
        if (i % 2) {
            uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value))
                continue;
        }
        ExactDigits exact = ExactExpansion(value);
        struct Conversion {
            const char* format;
            // For %f, 123.4 has exponent 2, so 2 + 1 digits before the point plus 6 after keeps 9.
            // %e keeps 1 + precision, and %g keeps its precision.
            int kept;  // significant digits the conversion keeps
        } conversions[] = {
            {"%f", exact.exponent + 1 + 6},
            {"%.3f", exact.exponent + 1 + 3},
            {"%e", 7},
            {"%.15e", 16},
            {"%.10g", 10},
            {"%g", 6},
        };
        for (const Conversion& c : conversions) {
            // More than 16 kept digits would expose the cut 17th digit. Exact ties round
            // differently under the two rules. Zero has no meaningful first-digit exponent.
            if (c.kept > 16 || value == 0 || IsExactTie(exact, c.kept))
                continue;
            char expected[64];
            std::snprintf(expected, sizeof expected, c.format, value);
            std::string glibc = expected;
            // glibc writes two exponent digits where Windows writes three.
            size_t e = glibc.find_first_of("eE");
            // Four characters from 'e' onward means a sign and two digits, so "1.000000e+05"
            // becomes "1.000000e+005". Three-digit exponents already match.
            if (e != std::string::npos && glibc.size() - e == 4)
                glibc.insert(e + 2, "0");
            ASSERT_EQ(Narrow(c.format, value), glibc) << c.format << " of " << expected;
            ++compared;
        }
    }
    // 4000 values with up to 6 conversions each; more than 15000 comparisons shows the skips
    // stayed rare.
    EXPECT_GT(compared, 15000);
}

TEST(CrtPrintf, IntegersFollowWindowsSizesAndFlags)
{
    // The sizes follow Windows: "%hd" of 65537 keeps the low 16 bits, giving 1, and "%hhd" of 255
    // gives -1. %p prints 16 uppercase hex digits with no prefix. "%#x" of 0 adds no "0x", and a
    // zero precision on 0 prints nothing.
    const Case cases[] = {
        IntCase("%.6d", 42, "000042"),
        IntCase("%.10d", -42, "-0000000042"),
        IntCase("%04x", 65, "0041"),
        IntCase("%012d", -42, "-00000000042"),
        IntCase("%d", -2147483647 - 1, "-2147483648"),
        IntCase("%i", 7, "7"),
        IntCase("%5d|", 42, "   42|"),
        IntCase("%-5d|", 42, "42   |"),
        IntCase("%+d", 5, "+5"),
        IntCase("% d", 5, " 5"),
        IntCase("%+ d", 5, "+5"),
        IntCase("%-05d|", 5, "5    |"),
        IntCase("%05.2d", 5, "   05"),  // a precision turns '0' off
        IntCase("%.0d", 0, ""),
        IntCase("%5.0d|", 0, "     |"),
        IntCase("%c", 'A', "A"),
        IntCase("%3c|", 'z', "  z|"),
        IntCase("%ld", -1, "-1"),  // "l" is 32-bit
        IntCase("%I32d", -5, "-5"),
        IntCase("%hd", 65537, "1"),
        IntCase("%hhd", 255, "-1"),
        IntCase("%%", 0, "%"),
        UnsignedCase("%u", 4294967295u, "4294967295"),
        UnsignedCase("%lu", 4294967295u, "4294967295"),
        UnsignedCase("%x", 0xDEADBEEFu, "deadbeef"),
        UnsignedCase("%X", 0xDEADBEEFu, "DEADBEEF"),
        UnsignedCase("%lx", 0xFFFFFFFFu, "ffffffff"),
        UnsignedCase("%#x", 255, "0xff"),
        UnsignedCase("%#X", 255, "0XFF"),
        UnsignedCase("%#x", 0, "0"),
        UnsignedCase("%#010x", 255, "0x000000ff"),
        UnsignedCase("%o", 8, "10"),
        UnsignedCase("%#o", 8, "010"),
        UnsignedCase("%#.0o", 0, "0"),
        UnsignedCase("%hu", 0xFFFFFFFFu, "65535"),
        UnsignedCase("%hhx", 0x1FF, "ff"),
        UnsignedCase("%+u", 5, "5"),
        Int64Case("%I64d", 1LL << 40, "1099511627776"),
        Int64Case("%lld", 1LL << 40, "1099511627776"),
        Int64Case("%lld", -9223372036854775807LL - 1, "-9223372036854775808"),
        Int64Case("%Id", -(1LL << 40), "-1099511627776"),
        Int64Case("%zd", 1LL << 40, "1099511627776"),
        Int64Case("%td", 1LL << 40, "1099511627776"),
        Int64Case("%jd", 1LL << 40, "1099511627776"),
        Int64Case("%I64x", 0x123456789ABCDEFLL, "123456789abcdef"),
        Int64Case("%llo", -1, "1777777777777777777777"),
        Int64Case("%llu", -1, "18446744073709551615"),
        Int64Case("%.25lld", 1, "0000000000000000000000001"),
        Case{"%p", ArgType::kPointer, 0x12FF7C, 0, "000000000012FF7C"},
        Case{"%p", ArgType::kPointer, 0, 0, "0000000000000000"},
        Case{"%20p|", ArgType::kPointer, 0xABC, 0, "    0000000000000ABC|"},
    };
    for (const Case& c : cases)
        ExpectBoth(c);
}

TEST(CrtPrintf, InfinitiesAndNaNsPrintTheOlderWindowsMarks)
{
    // nan("") has its sign clear, so it stays apart from DefaultNaN's sign-set value.
    const double inf = HUGE_VAL;
    const double ind = DefaultNaN();
    const double qnan = std::nan("");
    // The mark fills the precision after "1.". %f at 6 gives "#INF00", and at 8 "#INF0000". Any
    // NaN with the sign set, quiet bit and no payload counts as the default NaN and prints
    // -1.#IND, copysign's result included. The same sign with a payload prints -1.#QNAN.
    const Case cases[] = {
        DoubleCase("%f", inf, "1.#INF00"),
        DoubleCase("%f", -inf, "-1.#INF00"),
        DoubleCase("%f", qnan, "1.#QNAN0"),
        DoubleCase("%f", ind, "-1.#IND00"),
        DoubleCase("%f", std::copysign(qnan, -1.0), "-1.#IND00"),
        DoubleCase("%f", NaNFromBits(0xFFF8000000000001ull), "-1.#QNAN0"),  // a payload: not the default NaN
        DoubleCase("%f", std::numeric_limits<double>::signaling_NaN(), "1.#SNAN0"),
        DoubleCase("%.2f", inf, "1.#INF"),  // the mark is never cut
        DoubleCase("%.8f", inf, "1.#INF0000"),
        DoubleCase("%e", inf, "1.#INF00e+000"),
        DoubleCase("%E", ind, "-1.#IND00E+000"),
        DoubleCase("%g", inf, "1.#INF"),
        DoubleCase("%g", ind, "-1.#IND"),
        DoubleCase("%#g", inf, "1.#INF0"),  // '#' pads to the precision of g
        DoubleCase("%+f", inf, "+1.#INF00"),
        DoubleCase("%10f|", inf, "  1.#INF00|"),
        DoubleCase("%-10f|", -inf, "-1.#INF00 |"),
    };
    for (const Case& c : cases)
        ExpectBoth(c);
}

TEST(CrtPrintf, ArgumentsAreReadByTheirRealType)
{
    // Integers and doubles travel in different registers, and past the
    // sixth and eighth they go on the stack: each must be read by its type.
    EXPECT_EQ(Narrow("%d %f %d %.1f %s %I64d %g %c %.2f %u %e %d %f %d %.1f %x %g %d %f",
                     1, 2.5, 3, 4.5, "five", 6LL, 7.0, '8', 9.0, 10u, 11.0, 12, 13.0, 14, 15.0, 16u,
                     17.0, 18, 19.0),
              "1 2.500000 3 4.5 five 6 7 8 9.00 10 1.100000e+001 12 13.000000 14 15.0 10 17 18 "
              "19.000000");
    // In the wide engine %hs reads a narrow string and %s a wide one.
    EXPECT_EQ(Wide(u"%d %f %hs %s %lld %f %d %f %d %f %d %f %d %f %d", 1, 2.0, "n", u"w", 5LL, 6.0, 7, 8.0,
                   9, 10.0, 11, 12.0, 13, 14.0, 15),
              u"1 2.000000 n w 5 6.000000 7 8.000000 9 10.000000 11 12.000000 13 14.000000 15");
    // Each '*' takes an int before the value. 1.005 is stored below 1.005 and cuts to
    // 10049999999999998, so two decimals give 1.00.
    EXPECT_EQ(Narrow("%*d|%-*d|%.*f|%*.*f|", 5, 42, 4, 7, 2, 1.005, 8, 3, 2.0), "   42|7   |1.00|   2.000|");
    EXPECT_EQ(Narrow("%*d|%.*f|", -4, 1, -1, 0.5), "1   |0.500000|") << "negative '*': '-' flag, no precision";
}

TEST(CrtPrintf, TextsCrossBetweenNarrowAndWide)
{
    // Read as 1252, 0xE9 is é. The euro sign has a 1252 byte, yet the narrow results below expect
    // '?' for it, and the same for the wide U+20AC passed to %wc.
    const char narrow_text[] = "ab\xE9";
    const char16_t wide_text[] = u"ab\u00e9\u20ac";
    const char unterminated[3] = {'x', 'y', 'z'};
    const char* null_narrow = nullptr;
    const char16_t* null_wide = nullptr;

    EXPECT_EQ(Narrow("%s|%hs", narrow_text, narrow_text), "ab\xE9|ab\xE9");
    // In the narrow engine %ls, %ws and %S all read wide strings and convert them.
    EXPECT_EQ(Narrow("%ls|%ws|%S", wide_text, wide_text, wide_text), "ab\xE9?|ab\xE9?|ab\xE9?");
    EXPECT_EQ(Narrow("%c%hc%lc%wc%C", 'a', 'b', u'\u00e9', u'\u20ac', u'd'), "ab\xE9?d");
    // A null string prints as "(null)", and a precision cuts that text too, giving "(nu".
    EXPECT_EQ(Narrow("%s|%ls|%.3s", null_narrow, null_wide, null_narrow), "(null)|(null)|(nu");
    // The '0' flag pads strings with zeros as well.
    EXPECT_EQ(Narrow("[%5s][%-5s][%.2s][%05s]", "ab", "ab", "abc", "ab"), "[   ab][ab   ][ab][000ab]");
    EXPECT_EQ(Narrow("%.3s", unterminated), "xyz") << "a precision bounds the read";
    EXPECT_EQ(Narrow("%.2ls", wide_text), "ab");

    // In the wide engine the roles swap: %s reads wide text, and %hs and %S read narrow text.
    EXPECT_EQ(Wide(u"%s|%ls|%ws", wide_text, wide_text, wide_text), u"ab\u00e9\u20ac|ab\u00e9\u20ac|ab\u00e9\u20ac");
    EXPECT_EQ(Wide(u"%hs|%S", narrow_text, narrow_text), u"ab\u00e9|ab\u00e9");
    // %C and %hc read a narrow character here, so byte 0xE9 comes out as U+00E9.
    EXPECT_EQ(Wide(u"%c%lc%wc%hc%C", u'\u20ac', u'b', u'c', 'd', '\xE9'), u"\u20acbcd\u00e9");
    EXPECT_EQ(Wide(u"%s|%hs", null_wide, null_narrow), u"(null)|(null)");
    // Width counts characters, so one euro sign gets three spaces to fill a width of 4.
    EXPECT_EQ(Wide(u"%4s|%-4S|", u"\u20ac", "x"), u"   \u20ac|x   |");
    EXPECT_EQ(Wide(u"\u00e9%d\u20ac", 5), u"\u00e95\u20ac") << "literal text is copied unit for unit";
}

TEST(CrtPrintf, LongResultsNeedNoScratchBuffer)
{
    std::string expected = "1";
    expected.append(300, '0');  // 1e300's digits beyond the 17th print as 0
    expected += '.';
    expected.append(300, '0');
    EXPECT_EQ(Narrow("%.300f", 1e300), expected);
    EXPECT_EQ(Wide(u"%.300f", 1e300), Widen(expected));

    // DBL_MIN's first digit is at the 308th decimal place: 307 zeros, then the 17 cut digits, then
    // 76 zeros, 400 decimals in all.
    std::string tiny = "0." + std::string(307, '0') + "22250738585072013" + std::string(76, '0');
    EXPECT_EQ(Narrow("%.400f", DBL_MIN), tiny);

    // Widths and precisions of 1000 go well past any fixed scratch space.
    EXPECT_EQ(Narrow("%1000d", 7), std::string(999, ' ') + "7");
    EXPECT_EQ(Narrow("%.1000d", 7).size(), 1000u);
    EXPECT_EQ(Narrow("%-1000s|", "x"), "x" + std::string(999, ' ') + "|");

    // A width past any buffer is counted, not stored.
    char small[8];
    EXPECT_EQ(crt::snprintf(small, sizeof small, "%*d", 100000000, 1), 100000000);
    // The buffer keeps the first seven of the padding spaces plus the NUL.
    EXPECT_STREQ(small, "       ");
}

TEST(CrtPrintf, RefusedFormatsFailAndKeepWhatCameBefore)
{
    // kept is the text written before the refused conversion, still NUL-terminated.
    struct Case {
        const char* format;
        const char* kept;
    } cases[] = {
        {"ab%ncd", "ab"},  // writing through an argument is refused
        {"x%lln", "x"},
        {"ab%", "ab"},  // ends inside a conversion
        {"ab%5.2", "ab"},
        {"ab%I64", "ab"},
        {"ab%y", "ab"},  // unknown conversions
        {"ab%a", "ab"},
        {"ab%\xE9", "ab"},
    };
    for (const Case& c : cases) {
        // The '#' sentinels show that a NUL follows the kept text. target is passed as the
        // argument that %n would write through and must keep its value.
        char buffer[16] = "###############";
        int target = 12345;
        EXPECT_EQ(CallForm(crt::vsnprintf, buffer, sizeof buffer, c.format, &target), -1) << c.format;
        EXPECT_STREQ(buffer, c.kept) << c.format;
        EXPECT_EQ(target, 12345) << c.format;
        EXPECT_EQ(errno, EINVAL);
        char16_t wide[16];
        std::u16string wide_format = Widen(c.format);
        // The wide buffer has no sentinels, so the comparison relies on the form terminating the
        // kept text.
        EXPECT_EQ(CallForm(crt::_vsnwprintf, wide, 16, wide_format.c_str(), &target), -1) << c.format;
        EXPECT_EQ(std::u16string(wide), Widen(c.kept));
        EXPECT_EQ(target, 12345);
    }
    // Both calls must fail with -1: a null format, and a null buffer with a nonzero count.
    EXPECT_EQ(crt::snprintf(nullptr, 0, nullptr), -1) << "a null format";
    char buffer[4];
    EXPECT_EQ(crt::_snprintf(nullptr, 4, "%d", 1), -1) << "a null buffer with room";
    int target = 99;
    // "7" is written before the refused %n, the call returns -1, and target is unchanged.
    EXPECT_EQ(crt::sprintf(buffer, "%d%n", 7, &target), -1);
    EXPECT_STREQ(buffer, "7");
    EXPECT_EQ(target, 99);
}

// The bounded forms' return values and bytes: a buffer of sentinels shows
// exactly what was written and that nothing past count was.
TEST(CrtPrintf, BoundedFormsKeepTheirReturnContracts)
{
    // The table shows the four contracts. snprintf always returns the full length and terminates
    // whenever count is above 0. _snprintf and _snwprintf return -1 when cut and add no NUL when
    // exactly full. swprintf returns -1 when cut but still terminates.
    enum Form { kSnprintf, kUnderscoreSnprintf, kSwprintf, kUnderscoreSnwprintf };
    struct Case {
        Form form;
        size_t count;
        int result;
        const char* buffer;  // the first 8 units afterwards; '#' untouched, '0' a NUL
    } cases[] = {
        // "%d" of 12345: five characters.
        {kSnprintf, 8, 5, "123450##"},            // fits
        {kSnprintf, 6, 5, "123450##"},            // exactly full with the NUL
        {kSnprintf, 5, 5, "12340###"},            // cut: still the whole length
        {kSnprintf, 1, 5, "0#######"},
        {kSnprintf, 0, 5, "########"},            // count 0 writes nothing
        {kUnderscoreSnprintf, 8, 5, "123450##"},
        {kUnderscoreSnprintf, 6, 5, "123450##"},
        {kUnderscoreSnprintf, 5, 5, "12345###"},  // exactly full: no NUL
        {kUnderscoreSnprintf, 3, -1, "123#####"}, // cut: -1, no NUL
        {kUnderscoreSnprintf, 0, -1, "########"},
        {kSwprintf, 8, 5, "123450##"},
        {kSwprintf, 6, 5, "123450##"},
        {kSwprintf, 5, -1, "12340###"},           // cut: -1 but terminated
        {kSwprintf, 1, -1, "0#######"},
        {kSwprintf, 0, -1, "########"},
        {kUnderscoreSnwprintf, 8, 5, "123450##"},
        {kUnderscoreSnwprintf, 5, 5, "12345###"},
        {kUnderscoreSnwprintf, 3, -1, "123#####"},
        {kUnderscoreSnwprintf, 0, -1, "########"},
    };
    for (const Case& c : cases) {
        std::string expected(c.buffer);
        // '0' in the pattern stands for a NUL, which a C string literal cannot hold in its middle.
        for (char& ch : expected)
            if (ch == '0')
                ch = '\0';
        std::string actual;
        int result = 0;
        if (c.form == kSnprintf || c.form == kUnderscoreSnprintf) {
            char buffer[8];
            // Eight '#' sentinels, so any byte written past count would show.
            std::fill(buffer, buffer + 8, '#');
            result = c.form == kSnprintf ? crt::snprintf(buffer, c.count, "%d", 12345)
                                         : crt::_snprintf(buffer, c.count, "%d", 12345);
            actual.assign(buffer, 8);
        } else {
            char16_t buffer[8];
            std::fill(buffer, buffer + 8, u'#');
            result = c.form == kSwprintf ? crt::swprintf(buffer, c.count, u"%d", 12345)
                                         : crt::_snwprintf(buffer, c.count, u"%d", 12345);
            // Each unit is narrowed to one char; every unit here is ASCII or '#', so nothing is
            // lost.
            for (char16_t unit : buffer)
                actual += static_cast<char>(unit);
        }
        // The form is printed as its enum number.
        EXPECT_EQ(result, c.result) << "form " << c.form << " count " << c.count;
        EXPECT_EQ(actual, expected) << "form " << c.form << " count " << c.count;
    }
    // Asking for the length.
    EXPECT_EQ(crt::snprintf(nullptr, 0, "%s-%d", "abc", 42), 6);
    // A null buffer with count 0 returns the length the text would need: "abc-42" is 6.
    EXPECT_EQ(crt::_snprintf(nullptr, 0, "%s-%d", "abc", 42), 6);
    EXPECT_EQ(crt::_snwprintf(nullptr, 0, u"%s-%d", u"abc", 42), 6);
    char buffer[16];
    // sprintf returns the length without the NUL: "x=0.13" is 6.
    EXPECT_EQ(crt::sprintf(buffer, "%s=%.2f", "x", 0.125), 6);
    EXPECT_STREQ(buffer, "x=0.13");
}

namespace {

// Runs fn with the standard output going to a file; returns what it wrote.
template <typename Fn>
std::string CaptureStdout(Fn fn, int* result)
{
    vtest::TempDir dir("crt-printf");
    std::string path = dir.Join("out.txt");
    // Flushing first keeps earlier buffered output out of the file. dup saves descriptor 1 so it
    // can be restored, and dup2 points descriptor 1 at the file.
    std::fflush(stdout);
    int saved = dup(1);
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, 1);
    close(file);
    *result = fn();
    // Flushing again before restoring makes fn's output reach the file rather than the real
    // standard output.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(CrtPrintf, PrintfWritesToTheStandardOutput)
{
    int result = 0;
    // 9 is the length of "42|x|0.13".
    EXPECT_EQ(CaptureStdout([] { return crt::printf("%d|%s|%.2f", 42, "x", 0.125); }, &result), "42|x|0.13");
    EXPECT_EQ(result, 9);
    // Wide text goes out as UTF-8; the result counts the wide characters.
    EXPECT_EQ(CaptureStdout([] { return crt::wprintf(u"%s\u00e9%hs", u"\u20ac", "!"); }, &result),
              "\xE2\x82\xAC\xC3\xA9!");
    // The euro sign takes three UTF-8 bytes, é two and '!' one, so six bytes go out while the
    // result is 3.
    EXPECT_EQ(result, 3);
    // Longer than any local buffer.
    EXPECT_EQ(CaptureStdout([] { return crt::printf("%2000d", 5); }, &result), std::string(1999, ' ') + "5");
    EXPECT_EQ(result, 2000);
    int target = 99;
    // %n is refused: "ok" still reaches the output, the result is -1, and target is not written.
    EXPECT_EQ(CaptureStdout([&target] { return crt::printf("ok%n", &target); }, &result), "ok");
    EXPECT_EQ(target, 99);
    EXPECT_EQ(result, -1);
}

namespace {

// A locale whose decimal point is a comma, built with localedef into a
// temporary folder from a definition of LC_NUMERIC alone; empty when the
// tool is missing.
std::string BuildCommaLocale(const vtest::TempDir& dir)
{
    std::string definition = dir.Join("comma.def");
    // Only LC_NUMERIC is defined, with ',' as the decimal point, which is all the test needs.
    std::ofstream(definition) << "LC_NUMERIC\n"
                                 "decimal_point \",\"\n"
                                 "thousands_sep \".\"\n"
                                 "grouping 3;3\n"
                                 "END LC_NUMERIC\n";
    std::string output = dir.Join("comma");
    const char* argv[] = {"localedef", "-c", "-i", definition.c_str(), "-f", "ANSI_X3.4-1968", output.c_str(),
                          nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's output and error go to /dev/null so its warnings do not clutter the test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid;
    int spawned = posix_spawnp(&pid, "localedef", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // If localedef cannot be started, the test falls back to installed locales.
    if (spawned != 0)
        return "";
    int status = 0;
    waitpid(pid, &status, 0);  // warnings for the missing categories give status 1
    // LOCPATH makes setlocale look for "comma" in the temporary folder. setenv changes it for the
    // rest of the process.
    setenv("LOCPATH", dir.Path().c_str(), 1);
    return "comma";
}

}  // namespace

TEST(CrtPrintf, OutputIgnoresTheLocale)
{
    vtest::TempDir dir("crt-locale");
    ASSERT_TRUE(dir.IsValid());
    const char* chosen = nullptr;
    std::string built = BuildCommaLocale(dir);
    // The built locale is tried first, then installed German and French names, stopping at the
    // first that setlocale accepts.
    if (!built.empty() && std::setlocale(LC_NUMERIC, built.c_str()))
        chosen = "comma";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "fr_FR"})
        if (!chosen && std::setlocale(LC_NUMERIC, name))
            chosen = name;

    char host[32];
    // The host's snprintf is the control: "1,50" shows the comma locale is really active.
    std::snprintf(host, sizeof host, "%.2f", 1.5);
    if (chosen) {
        EXPECT_STREQ(host, "1,50") << "the host's printf follows the " << chosen << " locale";
    } else {
        std::setlocale(LC_ALL, "");
        ADD_FAILURE() << "no comma locale could be built or found; only setlocale(\"\") was checked";
    }
    // The engine must still write '.' and three-digit exponents whatever the host locale says.
    EXPECT_EQ(Narrow("%.2f %f %e %g %g", 1.5, -2.25, 1.0, 0.5, 1e-5), "1.50 -2.250000 1.000000e+000 0.5 1e-005");
    EXPECT_EQ(Wide(u"%.2f %e %g", 1.5, 1.0, 0.5), u"1.50 1.000000e+000 0.5");
    // Restores the "C" locale so later tests see the default numeric format.
    std::setlocale(LC_ALL, "C");
}
