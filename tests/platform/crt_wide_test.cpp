// Wide string functions, wcstol's saturation and the runtime's generator.
#include <gtest/gtest.h>

#include <errno.h>

#include "winplat/winplat.h"

TEST(CrtWide, LengthCopyAndConcatenate)
{
    // wcscpy writes "ab" plus its terminator, and wcscat appends at that terminator, so the buffer
    // ends up holding five units including the new NUL, well inside its 16.
    WCHAR buffer[16];
    EXPECT_EQ(crt::wcslen(u""), 0u);
    EXPECT_EQ(crt::wcslen(u"abc"), 3u);
    // The count stops at the limit of 4 even though the string has 6 units.
    EXPECT_EQ(crt::wcsnlen(u"abcdef", 4), 4u);
    crt::wcscpy(buffer, u"ab");
    crt::wcscat(buffer, u"\u00e9z");
    EXPECT_EQ(std::u16string(buffer), u"ab\u00e9z");
    WCHAR padded[6];
    // wcsncpy copies "xy" and then writes NULs up to all 6 units, which is why padded[5] can be
    // checked although the array starts uninitialized.
    crt::wcsncpy(padded, u"xy", 6);
    EXPECT_EQ(padded[1], u'y');
    EXPECT_EQ(padded[5], 0) << "wcsncpy fills the rest with NULs";
}

TEST(CrtWide, ComparesUnitsAsUnsignedValues)
{
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int cmp;
        int icmp;
    } cases[] = {
        {u"abc", u"abc", 0, 0},
        {u"abc", u"abd", -1, -1},
        {u"abd", u"abc", 1, 1},
        {u"ab", u"abc", -1, -1},
        {u"ABC", u"abc", -1, 0},
        {u"Report.PDF", u"report.pdf", -1, 0},
        {u"\uffff", u"a", 1, 1},      // unsigned: U+FFFF sorts last
        {u"_", u"A", 1, -1},          // folded to lowercase, so "_" sorts before the letters
        {u"\u00c9", u"\u00e9", -1, -1},  // only ASCII letters fold
    };
    for (const Case& c : cases) {
        // wcscmp must give exactly -1, 0 or 1, since its result is compared without normalizing.
        EXPECT_EQ(crt::wcscmp(c.a, c.b), c.cmp);
        int i = crt::_wcsicmp(c.a, c.b);
        // Only the sign of _wcsicmp matters; for example i = -30 gives 0 - 1 = -1. In the "_"
        // case, 'A' folds to 'a' (0x61), which is above '_' (0x5F), while the unfolded 'A' (0x41)
        // is below it.
        EXPECT_EQ((i > 0) - (i < 0), c.icmp);
    }
    // Only the first 3 units are compared, so the differing X and Y are never reached.
    EXPECT_EQ(crt::wcsncmp(u"abcX", u"abcY", 3), 0);
    EXPECT_EQ(crt::_wcsnicmp(u"ABcX", u"abCY", 3), 0);
}

TEST(CrtWide, SearchesForCharactersAndTexts)
{
    const WCHAR* text = u"C:\\Out\\a.pdf";
    // The first backslash sits at index 2 after "C:", and the last at index 6, just before
    // "a.pdf".
    EXPECT_EQ(crt::wcschr(text, u'\\'), text + 2);
    EXPECT_EQ(crt::wcsrchr(text, u'\\'), text + 6);
    EXPECT_EQ(crt::wcschr(text, u'#'), nullptr);
    // Searching for NUL finds the terminator itself rather than failing.
    EXPECT_EQ(crt::wcschr(text, u'\0'), text + crt::wcslen(text));
    EXPECT_EQ(crt::wcsstr(text, u".pdf"), text + 8);
    EXPECT_EQ(crt::wcsstr(text, u".PDF"), nullptr);
    EXPECT_EQ(crt::wcsstr(text, u""), text);
    const WCHAR* overlap = u"aaab";
    // The try at index 0 fails on its third unit, so the search has to resume at index 1 rather
    // than skip past the units it already matched.
    EXPECT_EQ(crt::wcsstr(overlap, u"aab"), overlap + 1);
}

TEST(CrtWide, WcstolSaturatesAt32Bits)
{
    struct Case {
        const char16_t* text;
        int base;
        LONG value;
        size_t consumed;
        // consumed is end minus text. Leading blanks and a sign count, as in "  -17xyz" giving 2 +
        // 1 + 2 = 5. A bare sign or no digit leaves end at text, and an overflowing number is
        // still consumed to its last digit. "017" in base 0 is octal: 1*8 + 7 = 15.
        bool range;
    } cases[] = {
        {u"42", 10, 42, 2, false},
        {u"  -17xyz", 10, -17, 5, false},
        {u"+8", 10, 8, 2, false},
        {u"2147483647", 10, 2147483647, 10, false},
        {u"2147483648", 10, 2147483647, 10, true},
        {u"-2147483648", 10, INT32_MIN, 11, false},
        {u"-2147483649", 10, INT32_MIN, 11, true},
        {u"99999999999999999999", 10, 2147483647, 20, true},
        {u"0x1F", 0, 31, 4, false},
        {u"0x1F", 16, 31, 4, false},
        {u"017", 0, 15, 3, false},
        {u"ff", 16, 255, 2, false},
        {u"abc", 10, 0, 0, false},
        {u"", 10, 0, 0, false},
        {u"-", 10, 0, 0, false},
    };
    for (const Case& c : cases) {
        // errno is reset so that only an ERANGE set by this call is seen.
        errno = 0;
        WCHAR* end = nullptr;
        LONG v = crt::wcstol(c.text, &end, c.base);
        EXPECT_EQ(v, c.value) << std::string(c.text, c.text + crt::wcslen(c.text));
        EXPECT_EQ(static_cast<size_t>(end - c.text), c.consumed);
        EXPECT_EQ(errno == ERANGE, c.range);
    }
    EXPECT_EQ(crt::_wtoi(u"-12"), -12);
    EXPECT_EQ(crt::wcstoul(u"4294967295", nullptr, 10), 4294967295u);
    // wcstoul saturates at 4294967295, one below the value parsed.
    EXPECT_EQ(crt::wcstoul(u"4294967296", nullptr, 10), 4294967295u);
}

TEST(CrtRand, StaysWithinRandMaxAndRepeatsForASeed)
{
    crt::srand(1);
    int first[5];
    for (int& v : first) {
        v = crt::rand();
        EXPECT_GE(v, 0);
        EXPECT_LE(v, crt::kRandMax);
    }
    // Seeding again with 1 must replay these same five values.
    EXPECT_EQ(first[0], 41);  // the Windows runtime's first value for seed 1
    crt::srand(1);
    for (int v : first)
        EXPECT_EQ(crt::rand(), v);
    int seen_max = 0;
    crt::srand(12345);
    // The fixed seed makes this deterministic, and 100000 draws are expected to reach kRandMax
    // exactly.
    for (int i = 0; i < 100000; ++i)
        seen_max = std::max(seen_max, crt::rand());
    EXPECT_EQ(seen_max, crt::kRandMax);
}
