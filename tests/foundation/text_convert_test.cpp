// Text conversion: round trips through every code page, cuts that end on a
// whole character, the growable forms and their room, the holders' inline
// and heap buffers, narrow-to-narrow conversion, 32-bit units and byte swaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/LStringConvert.h"
#include "foundation/LStrFunctions.h"
#include "foundation/LTextConvert.h"
#include "foundation/LTextRecode.h"
#include "foundation/LUtf8Text.h"
#include "foundation/LWideText.h"

namespace {

// Each narrow-to-wide converter takes the destination, a NUL-terminated source and a count of
// destination units that includes the terminator, so a count of 4 leaves room for 3 units of text.
typedef void (*ToWide)(WCHAR*, const char*, int);
typedef void (*FromWide)(char*, const WCHAR*, int);

// Room in every test buffer beyond the count handed to a converter, filled
// with '#' to show that nothing past the count is written.
constexpr int kBuffer = 64;

// Pairs the bytes of one code page with the UTF-16 text they convert to, so one row drives both
// directions and the zero-count test.
struct CodePageCase {
    const char* name;
    ToWide to_wide;
    FromWide from_wide;  // null: one way only
    std::string bytes;
    std::u16string wide;
};

// The UTF-8 and GB18030 rows each hold a character outside the Basic Multilingual Plane, so their
// wide side is a surrogate pair that the conversion must build or take apart.
const CodePageCase kCodePages[] = {
    {"UTF-8", LUtf8ToWide, WideToUtf8, "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", u"caf\u00E9 \u20AC \U0001F600"},
    {"ANSI", LAnsiToWide, LWideToAnsi, "caf\xE9 \x80", u"caf\u00E9 \u20AC"},
    {"Latin-1", LLatin1ToWide, LWideToLatin1, "caf\xE9 \xFF", u"caf\u00E9 \u00FF"},
    {"1252", LWin1252ToWide, LWideToWin1252, "\x80\x9C\xE9", u"\u20AC\u0153\u00E9"},
    {"Shift JIS", LShiftJisToWide, LWideToShiftJis, "\x93\xFA\x96\x7B A", u"\u65E5\u672C A"},
    {"Korean", LKoreanToWide, LWideToKorean, "\xC7\xD1\xB1\xB9", u"\uD55C\uAD6D"},
    {"Cyrillic", LCyrillicToWide, LWideToCyrillic, "\xBF\xE0\xD8\xD2\xD5\xE2", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
    {"KOI8-R", LKoi8rToWide, nullptr, "\xF0\xD2\xC9\xD7\xC5\xD4", u"\u041F\u0440\u0438\u0432\u0435\u0442"},
    {"GB18030", LGb18030ToWide, LWideToGb18030, "\xD6\xD0\xA2\xE3\x94\x39\xFC\x36", u"\u4E2D\u20AC\U0001F600"},
};

}  // namespace

// The backward check starts from the row's wide text rather than from the forward result, so a
// failure points to one direction; kBuffer is far beyond any row's length, so nothing here is cut.
TEST(TextConvert, RoundTripsThroughEveryCodePage)
{
    for (const CodePageCase& c : kCodePages) {
        WCHAR wide[kBuffer];
        c.to_wide(wide, c.bytes.c_str(), kBuffer);
        EXPECT_EQ(std::u16string(wide), c.wide) << c.name;
        if (!c.from_wide)
            continue;
        char bytes[kBuffer];
        c.from_wide(bytes, c.wide.c_str(), kBuffer);
        EXPECT_EQ(std::string(bytes), c.bytes) << c.name;
    }
}

TEST(TextConvert, NarrowCutEndsOnAWholeCharacter)
{
    struct Case {
        FromWide convert;
        std::u16string source;
        int count;
        std::string result;
    };
    const Case cases[] = {
        {WideToUtf8, u"abc\u00E9", 5, "abc"},            // not "abc" and the first byte of the e
        {WideToUtf8, u"ab\u20AC", 5, "ab"},              // not two of the euro sign's three bytes
        {WideToUtf8, u"a\U0001F600", 4, "a"},            // nothing unwritten between text and NUL
        {WideToUtf8, u"a\U0001F600b", 6, "a\xF0\x9F\x98\x80"},
        {WideToUtf8, u"abcdef", 4, "abc"},
        {WideToUtf8, u"\u00E9", 1, ""},
        {LWideToShiftJis, u"\u65E5\u672C\u8A9E", 4, "\x93\xFA"},  // no stray lead byte
        {LWideToKorean, u"\uD55C\uAD6D", 4, "\xC7\xD1"},
        {LWideToGb18030, u"\u4E2D\U0001F600", 5, "\xD6\xD0"},
        {LWideToAnsi, u"abc\U0001F600", 4, "abc"},
    };
    for (const Case& c : cases) {
        char buffer[kBuffer];
        // The '#' fill lets the check below see any byte written at or past the count, including a
        // terminator placed one too far.
        std::fill(buffer, buffer + kBuffer, '#');
        c.convert(buffer, c.source.c_str(), c.count);
        EXPECT_EQ(std::string(buffer), c.result) << "count " << c.count;
        EXPECT_TRUE(std::all_of(buffer + c.count, buffer + kBuffer, [](char b) { return b == '#'; }))
            << "written past the count " << c.count;
    }
}

// Traced: a\U0001F600 with count 3 leaves 2 units, and a plus the pair needs 3, so the pair is
// dropped whole rather than split. With two emoji and count 5, a and the first pair take 3 of the
// 4 free units and the second pair cannot fit. The GB18030 case with count 2 has one free unit,
// too few for its pair, so the result is empty.
TEST(TextConvert, WideCutKeepsSurrogatePairsWhole)
{
    struct Case {
        ToWide convert;
        std::string source;
        int count;
        std::u16string result;
    };
    const Case cases[] = {
        {LUtf8ToWide, "a\xF0\x9F\x98\x80", 3, u"a"},
        {LUtf8ToWide, "ab\xF0\x9F\x98\x80", 4, u"ab"},
        {LUtf8ToWide, "a\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 5, u"a\U0001F600"},
        {LUtf8ToWide, "a\xF0\x9F\x98\x80z", 4, u"a\U0001F600"},
        {LGb18030ToWide, "\x94\x39\xFC\x36x", 2, u""},
        {LUtf8ToWide, "abcdef", 4, u"abc"},
        {LShiftJisToWide, "\x93\xFA\x96\x7B", 2, u"\u65E5"},
    };
    for (const Case& c : cases) {
        WCHAR buffer[kBuffer];
        std::fill(buffer, buffer + kBuffer, u'#');
        c.convert(buffer, c.source.c_str(), c.count);
        EXPECT_EQ(std::u16string(buffer), c.result) << c.source << ", count " << c.count;
        EXPECT_TRUE(std::all_of(buffer + c.count, buffer + kBuffer, [](WCHAR u) { return u == u'#'; }))
            << "written past the count " << c.count;
    }
}

// A count of zero, and on the wide side also -1, must leave the destination untouched, not even a
// terminator; the destination starts at index 1 so that index 0 would also catch a write before
// it.
TEST(TextConvert, CountOfZeroWritesNothing)
{
    for (const CodePageCase& c : kCodePages) {
        WCHAR wide[2] = {u'#', u'#'};
        c.to_wide(wide + 1, c.bytes.c_str(), 0);
        c.to_wide(wide + 1, c.bytes.c_str(), -1);
        EXPECT_TRUE(wide[0] == u'#' && wide[1] == u'#') << c.name;
        if (!c.from_wide)
            continue;
        char bytes[2] = {'#', '#'};
        c.from_wide(bytes + 1, c.wide.c_str(), 0);
        EXPECT_TRUE(bytes[0] == '#' && bytes[1] == '#') << c.name;
    }
    char bytes[2] = {'#', '#'};
    LUtf8ToAnsi(bytes + 1, "abc", 0);
    LAnsiToUtf8(bytes + 1, "abc", 0);
    EXPECT_TRUE(bytes[0] == '#' && bytes[1] == '#');
}

TEST(TextConvert, FixedSizeUtf8Forms)
{
    std::u16string long_path(300, u'\u00E9');  // 600 bytes of UTF-8
    char path[MAX_PATH + 1];
    path[MAX_PATH] = '#';
    LWideToUtf8Path(path, long_path.c_str());
    EXPECT_EQ(strlen(path), 258u) << "129 whole characters of two bytes";
    EXPECT_EQ(path[MAX_PATH], '#');

    std::string utf8(300, 'x');
    WCHAR wide[MAX_PATH + 1];
    wide[MAX_PATH] = u'#';
    LUtf8ToWidePath(wide, utf8.c_str());
    EXPECT_EQ(std::u16string(wide), std::u16string(259, u'x'));
    EXPECT_EQ(wide[MAX_PATH], u'#');

    char n[8];
    // A count of 8 leaves 7 bytes; each euro sign takes 3, so two fit in 6 and the third would
    // need 9.
    LWideToUtf8N(n, u"\u20AC\u20AC\u20AC", 8);
    EXPECT_EQ(std::string(n), "\xE2\x82\xAC\xE2\x82\xAC");
    LWideToUtf8Buffer(n, u"abc", 8);
    EXPECT_EQ(std::string(n), "abc");
    WCHAR w[4];
    LUtf8ToWideN(w, "abcdef", 4);
    EXPECT_EQ(std::u16string(w), u"abc");
}

// The expected capacity records how much room each converter reserves, so a change in its sizing
// fails here even when the text is right.
TEST(TextConvert, IntoGrowableStringsWithTheirRoom)
{
    typedef bool (*ToString)(LString&, const char*);
    struct ToCase {
        ToString convert;
        std::string source;
        std::u16string result;
        uint64_t capacity;
    };
    // For Latin-1, 1252, Shift JIS, Korean and Cyrillic the room is one unit per source byte plus
    // the terminator: the four bytes of caf\xE9 give 5, the two of \xC7\xD1 give 3. UTF-8 reserves
    // exactly the units produced, two for the emoji's pair plus one.
    const ToCase to_cases[] = {
        {LLatin1ToString, "caf\xE9", u"caf\u00E9", 5},
        {LWin1252ToString, "\x80", u"\u20AC", 2},
        {LShiftJisToString, "\x93\xFA\x96\x7B", u"\u65E5\u672C", 5},
        {LKoreanToString, "\xC7\xD1", u"\uD55C", 3},
        {LCyrillicToString, "\xBF", u"\u041F", 2},
        {LGb18030ToString, "\xD6\xD0", u"\u4E2D", 9},                     // 4 x 2 + 1
        {LUtf8ToString, "caf\xC3\xA9", u"caf\u00E9", 5},                  // exactly what is needed
        {LUtf8ToString, "\xF0\x9F\x98\x80", u"\U0001F600", 3},
    };
    for (const ToCase& c : to_cases) {
        LString s;
        ASSERT_TRUE(c.convert(s, c.source.c_str()));
        EXPECT_EQ(std::u16string(s.GetText(), s.GetLength()), c.result);
        EXPECT_EQ(s.GetCapacity(), c.capacity) << c.source;
    }

    typedef bool (*FromString)(LStringA&, const WCHAR*);
    struct FromCase {
        FromString convert;
        std::u16string source;
        std::string result;
        uint64_t capacity;
    };
    const FromCase from_cases[] = {
        {LStringToLatin1, u"caf\u00E9", "caf\xE9", 5},
        {LStringToWin1252, u"\u20AC", "\x80", 2},
        {LStringToCyrillic, u"\u041F", "\xBF", 2},
        {LStringToShiftJis, u"\u65E5\u672C", "\x93\xFA\x96\x7B", 6},      // 2 x (2 + 1)
        {LStringToKorean, u"\uD55C", "\xC7\xD1", 4},
        {LStringToGb18030, u"\U0001F600", "\x94\x39\xFC\x36", 9},         // 4 x 2 + 1
        {LStringToUtf8, u"\u00E9", "\xC3\xA9", 7},                        // 6 x 1 + 1
        {LStringToAnsi, u"abc", "abc", 5},                                // 4 reported, + 1
    };
    for (const FromCase& c : from_cases) {
        LStringA s;
        ASSERT_TRUE(c.convert(s, c.source.c_str()));
        EXPECT_EQ(std::string(s.GetText(), s.GetLength()), c.result);
        EXPECT_EQ(s.GetCapacity(), c.capacity) << c.result;
    }
}

TEST(TextConvert, GrowableFormsOfStrings)
{
    LString wide(u"\u00E9t\u00E9");
    LStringA utf8;
    ASSERT_TRUE(LStringToUtf8(utf8, wide));
    EXPECT_EQ(std::string(utf8.GetText()), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(utf8.GetLength(), 5u);
    LStringA ansi;
    ASSERT_TRUE(LStringToAnsi(ansi, wide));
    EXPECT_EQ(std::string(ansi.GetText()), "\xE9t\xE9");

    LString back;
    ASSERT_TRUE(LUtf8ToString(back, utf8));
    EXPECT_EQ(std::u16string(back.GetText()), u"\u00E9t\u00E9");
    EXPECT_EQ(back.GetLength(), 3u);
    ASSERT_TRUE(LAnsiToString(back, ansi));
    EXPECT_EQ(std::u16string(back.GetText()), u"\u00E9t\u00E9");

    // Empty UTF-8 text empties the string and keeps its buffer.
    LString emptied(u"old text");
    ASSERT_TRUE(LUtf8ToString(emptied, ""));
    EXPECT_EQ(emptied.GetLength(), 0u);
    EXPECT_EQ(emptied.GetText()[0], 0);
    // Capacity 9 is the 8 units of "old text" plus its terminator, still held after the text is
    // emptied.
    EXPECT_EQ(emptied.GetCapacity(), 9u);
}

TEST(TextConvert, Utf8HolderUsesItsInlineBufferBelow260Bytes)
{
    struct Case {
        size_t characters;
        bool on_heap;
    };
    // Each euro sign is only 3 bytes of UTF-8, so 44 of them convert to 132 bytes, yet the holder
    // goes to the heap: the choice follows the reserved 6 bytes per unit, not the converted
    // length.
    const Case cases[] = {{0, false}, {43, false}, {44, true}, {1000, true}};  // 6 x 43 = 258, 6 x 44 = 264
    for (const Case& c : cases) {
        std::u16string source(c.characters, u'\u20AC');
        std::string expected;
        for (size_t i = 0; i < c.characters; ++i)
            expected += "\xE2\x82\xAC";
        LUtf8Text text(source.c_str());
        EXPECT_EQ(text.IsOnHeap(), c.on_heap) << c.characters;
        EXPECT_EQ(std::string(text.GetText()), expected) << "the whole text, " << c.characters;
        LString string(source.c_str());
        LUtf8Text from_string(string);
        EXPECT_EQ(std::string(from_string.GetText()), expected);
    }
}

TEST(TextConvert, WideHolderUsesItsInlineBufferUpTo259Bytes)
{
    struct Case {
        size_t bytes;
        bool on_heap;
    };
    // With one byte per character the wide holder's limit falls on source bytes: 259 stay inline
    // and 260 go to the heap.
    const Case cases[] = {{0, false}, {259, false}, {260, true}, {5000, true}};
    for (const Case& c : cases) {
        std::string source(c.bytes, 'w');
        LWideText text(source.c_str());
        EXPECT_EQ(text.IsOnHeap(), c.on_heap) << c.bytes;
        EXPECT_EQ(std::u16string(text.GetText()), std::u16string(c.bytes, u'w')) << c.bytes;
    }
    LStringA utf8;
    utf8.Append("\xC3\xA9");
    LWideText from_string(utf8);
    EXPECT_EQ(std::u16string(from_string.GetText()), u"\u00E9");
}

TEST(TextConvert, NarrowToNarrowThroughUtf16)
{
    char out[kBuffer];
    // The euro sign's three UTF-8 bytes come out as the single ANSI byte 80, matching the ANSI row
    // of the table.
    LUtf8ToAnsi(out, "caf\xC3\xA9 \xE2\x82\xAC", kBuffer);
    EXPECT_EQ(std::string(out), "caf\xE9 \x80");
    LAnsiToUtf8(out, "caf\xE9 \x80", kBuffer);
    EXPECT_EQ(std::string(out), "caf\xC3\xA9 \xE2\x82\xAC");
    LAnsiToUtf8(out, "caf\xE9", 5);
    EXPECT_EQ(std::string(out), "caf") << "the e's two bytes do not fit before the NUL";

    // Above 4096 characters the text between the steps is on the heap.
    std::string ansi(5000, 'a');
    ansi += "\xE9";
    std::string utf8(6000, '#');
    LAnsiToUtf8(&utf8[0], ansi.c_str(), 6000);
    EXPECT_EQ(std::string(utf8.c_str()), std::string(5000, 'a') + "\xC3\xA9");
}

TEST(TextConvert, Utf32UnitsAreCopiedOneByOne)
{
    int32_t wide32[8];
    LWideToUtf32(wide32, u"A\U0001F600", 8);
    EXPECT_EQ(wide32[0], 0x41);
    EXPECT_EQ(wide32[1], 0xD83D) << "no surrogate pairing";
    EXPECT_EQ(wide32[2], 0xDE00);
    EXPECT_EQ(wide32[3], 0);
    // A count of 3 copies a and b and puts the zero at index 2, so c is never written.
    LWideToUtf32(wide32, u"abcdef", 3);
    EXPECT_EQ(wide32[1], 'b');
    EXPECT_EQ(wide32[2], 0) << "count - 1 units, then the terminator";

    const int32_t source[] = {0x48, 0x20AC, 0x69, 0};
    WCHAR wide[8];
    LUtf32ToWide(wide, source, 8);
    EXPECT_EQ(std::u16string(wide), u"H\u20ACi");
    LUtf32ToWide(wide, source, 2);
    EXPECT_EQ(std::u16string(wide), u"H");
}

TEST(TextConvert, CopySwapBytes)
{
    struct Case {
        std::u16string source;
        uint64_t count;
        bool terminate;
        uint64_t copied;
        std::u16string result;  // units as they lie in memory
    };
    // Traced: AB with count 4 and no terminator copies two swapped units and fills the other two
    // with swapped blanks, 0x2000 being 0x0020 with its bytes exchanged; with the terminator, a
    // zero follows the text at once and nothing is padded. ABC with count 2 still writes the zero
    // at index 2, one past the count, so a terminating caller needs count + 1 units. The return
    // value counts only source units copied, 0 for empty text.
    const Case cases[] = {
        {u"AB", 4, false, 2, std::u16string{0x4100, 0x4200, 0x2000, 0x2000}},
        {u"AB", 4, true, 2, std::u16string{0x4100, 0x4200, 0}},
        {u"ABC", 2, true, 2, std::u16string{0x4100, 0x4200, 0}},
        {u"\u20AC", 1, false, 1, std::u16string{0xAC20}},
        {u"", 2, false, 0, std::u16string{0x2000, 0x2000}},
    };
    for (const Case& c : cases) {
        WCHAR out[8];
        std::fill(out, out + 8, u'#');
        EXPECT_EQ(LCopySwapBytes(out, c.source.c_str(), c.count, c.terminate), c.copied);
        EXPECT_EQ(std::u16string(out, c.result.size()), c.result);
        EXPECT_EQ(out[c.result.size()], u'#') << "nothing beyond";
    }
    // In memory order the blank-filled copy of AB is 00 41 00 42 00 20 00 20.
    WCHAR out[4];
    // Comparing raw bytes pins the order in memory, high byte first, whatever order the host uses
    // to read a unit.
    LCopySwapBytes(out, u"AB", 4, false);
    const unsigned char expected[] = {0x00, 0x41, 0x00, 0x42, 0x00, 0x20, 0x00, 0x20};
    EXPECT_EQ(memcmp(out, expected, sizeof expected), 0);
}
