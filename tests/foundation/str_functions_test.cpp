// The NUL-terminated string functions: bounded copies, comparisons, name
// fields and the ANSI code-page conversions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/LStrFunctions.h"

// LStrCpyNA and LStrCpyNW copy at most size - 1 characters, then a NUL, and return how many they
// copied. For example, "abcdef" with size 4 gives "abc" and 3. Size 1 writes only the NUL, and
// size 0 writes nothing.
TEST(StrFunctions, BoundedCopyStopsOneShortOfTheSize)
{
    struct Case {
        const char* source;
        uint64_t size;
        const char* written;  // null: nothing written
        uint64_t copied;
    };
    const Case cases[] = {
        {"abcdef", 4, "abc", 3},
        {"abcdef", 7, "abcdef", 6},
        {"abc", 10, "abc", 3},
        {"abc", 1, "", 0},
        {"abc", 0, nullptr, 0},
        {"", 5, "", 0},
    };
    for (const Case& c : cases) {
        char narrow[16];
        // Filling the buffer with '#' first shows exactly which bytes the copy touched.
        std::fill(narrow, narrow + 16, '#');
        EXPECT_EQ(LStrCpyNA(narrow, c.source, c.size), c.copied) << c.source << " / " << c.size;

        // The same characters are widened so that one table checks both the narrow and the wide
        // version.
        std::u16string wide_source(c.source, c.source + std::char_traits<char>::length(c.source));
        WCHAR wide[16];
        std::fill(wide, wide + 16, u'#');
        EXPECT_EQ(LStrCpyNW(wide, wide_source.c_str(), c.size), c.copied);

        if (!c.written) {
            EXPECT_EQ(narrow[0], '#') << "size 0 writes nothing";
            EXPECT_EQ(wide[0], u'#');
            continue;
        }
        EXPECT_STREQ(narrow, c.written);
        EXPECT_EQ(std::u16string(wide), std::u16string(c.written, c.written + c.copied));
        // The slot after the NUL, at copied + 1, must still hold '#', so the copy ends with its
        // terminator and writes nothing more.
        EXPECT_EQ(narrow[c.copied + 1], '#') << "nothing beyond the NUL";
    }
}

// LCopyName fills a field of kLNameSize bytes. It stores at most 259 characters plus the NUL and
// returns the count, so names of 260 and 300 characters both keep their first 259.
TEST(StrFunctions, NamesAreCutTo259Bytes)
{
    struct Case {
        size_t length;
        uint64_t stored;
    };
    const Case cases[] = {{0, 0}, {259, 259}, {260, 259}, {300, 259}};
    for (const Case& c : cases) {
        std::string name(c.length, 'n');
        // Eight spare bytes past kLNameSize stay '#' unless the copy runs over the field.
        char field[kLNameSize + 8];
        std::fill(field, field + sizeof field, '#');
        EXPECT_EQ(LCopyName(field, name.c_str()), c.stored) << c.length;
        EXPECT_EQ(std::string(field), name.substr(0, c.stored));
        EXPECT_EQ(field[kLNameSize], '#') << "the 260-byte field is not overrun";
    }
}

// Results are exactly -1, 0 or 1, found by comparing characters as unsigned values with case kept.
// "Abc" sorts before "abc" because 0x41 < 0x61, and "\xE9" sorts after "z" because 0xE9 > 0x7A.
TEST(StrFunctions, ComparisonsAreUnsignedAndExact)
{
    struct Case {
        const char* a;
        const char* b;
        int result;
    };
    const Case cases[] = {
        {"abc", "abc", 0},  {"abc", "abd", -1}, {"abd", "abc", 1}, {"ab", "abc", -1},
        {"", "", 0},        {"Abc", "abc", -1}, {"\xE9", "z", 1},  // a byte above 0x7F is large
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LStrCompareA(c.a, c.b), c.result) << c.a << " ? " << c.b;
        EXPECT_EQ(LStrEqualA(c.a, c.b), c.result == 0);
        std::u16string a(c.a, c.a + std::char_traits<char>::length(c.a));
        std::u16string b(c.b, c.b + std::char_traits<char>::length(c.b));
        // Going through unsigned char widens 0xE9 to U+00E9 rather than a negative value, so the
        // wide comparison must give the same result as the narrow one.
        for (char16_t& u : a)
            u = static_cast<unsigned char>(u);
        for (char16_t& u : b)
            u = static_cast<unsigned char>(u);
        EXPECT_EQ(LStrCmpW(a.c_str(), b.c_str()), c.result);
    }
    EXPECT_EQ(LStrCmpW(u"\xFFFF", u"a"), 1) << "UTF-16 units compare as unsigned";
    EXPECT_EQ(LStrCmpW(u"a", u"\xD800"), -1);
}

// LStrCpyW and LStrCopyA copy with no bound, so each 8-character buffer must hold the five letters
// plus the NUL.
TEST(StrFunctions, UnboundedCopiesAndLength)
{
    WCHAR wide[8];
    LStrCpyW(wide, u"Arial");
    EXPECT_EQ(std::u16string(wide), u"Arial");
    EXPECT_EQ(LStrLenW(wide), 5u);
    char narrow[8];
    LStrCopyA(narrow, "Times");
    EXPECT_STREQ(narrow, "Times");
}

// LAnsiToWide decodes through code page 1252 into a buffer of size WCHARs. It keeps at most size -
// 1 characters and terminates, so byte 0x80 becomes U+20AC and "abcdef" with size 4 becomes "abc".
TEST(StrFunctions, AnsiToWideUsesWindows1252AndCuts)
{
    struct Case {
        const char* source;
        int size;
        std::u16string result;
    };
    const Case cases[] = {
        {"caf\xE9", 10, u"caf\u00E9"},
        {"\x80 5", 10, u"\u20AC 5"},  // the euro sign of 1252
        {"abcdef", 4, u"abc"},        // cut, still terminated
        {"abc", 1, u""},
    };
    for (const Case& c : cases) {
        WCHAR wide[16];
        std::fill(wide, wide + 16, u'#');
        LAnsiToWide(wide, c.source, c.size);
        EXPECT_EQ(std::u16string(wide), c.result) << c.source;
    }
    WCHAR untouched[2] = {u'#', u'#'};
    // The call gets untouched + 1 with size 0. Neither that slot nor the one before it may change,
    // so no NUL is written at offset -1 or 0.
    LAnsiToWide(untouched + 1, "abc", 0);
    EXPECT_EQ(untouched[0], u'#') << "size 0 writes nothing, not even before the buffer";
    EXPECT_EQ(untouched[1], u'#');
}

// LWideToAnsi encodes into 1252 with the same size - 1 cut. A character the code page lacks
// becomes '?', so U+4E2D followed by '!' gives "?!".
TEST(StrFunctions, WideToAnsiUsesWindows1252AndCuts)
{
    struct Case {
        std::u16string source;
        int size;
        const char* result;
    };
    const Case cases[] = {
        {u"caf\u00E9", 10, "caf\xE9"},
        {u"\u20AC", 10, "\x80"},
        {u"\u4E2D!", 10, "?!"},  // not in the code page
        {u"abcdef", 4, "abc"},
    };
    for (const Case& c : cases) {
        char narrow[16];
        std::fill(narrow, narrow + 16, '#');
        LWideToAnsi(narrow, c.source.c_str(), c.size);
        EXPECT_STREQ(narrow, c.result);
    }
    char untouched[2] = {'#', '#'};
    // As with LAnsiToWide, size 0 must leave both slots untouched.
    LWideToAnsi(untouched + 1, u"abc", 0);
    EXPECT_EQ(untouched[0], '#');
    EXPECT_EQ(untouched[1], '#');
}
