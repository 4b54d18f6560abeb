// WinAnsiEncoding: the characters it encodes, the reverse map and the
// conversion of UTF-16 text to bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/PdfWinAnsi.h"
#include "pdf/WinAnsiText.h"

namespace {

class WinAnsi : public testing::Test
{
protected:
    void SetUp() override
    {
        map.resize(kWinAnsiMapSize);
        BuildWinAnsiMap(map.data());
    }
    std::string Convert(const std::u16string& text)
    {
        WinAnsiText converted(map.data(), text.c_str());
        return converted.GetBytes();
    }
    std::vector<BYTE> map;
};

TEST_F(WinAnsi, CharactersItEncodes)
{
    struct Case {
        WCHAR c;
        bool encodes;
    };
    const Case cases[] = {
        {0x0000, true},  {0x0041, true},  {0x007E, true},  {0x007F, false}, {0x0080, false},
        {0x009F, false}, {0x00A0, true},  {0x00FF, true},  {0x0100, false}, {0x0152, true},
        {0x0178, true},  {0x0192, true},  {0x02C6, true},  {0x02DC, true},  {0x0394, false},
        {0x0416, false}, {0x2013, true},  {0x2014, true},  {0x201E, true},  {0x2026, true},
        {0x2030, true},  {0x20AC, true},  {0x2122, true},  {0x2192, false}, {0x4E2D, false},
        {0xD83D, false}, {0xFFFF, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsWinAnsiCharacter(c.c), c.encodes) << std::hex << c.c;
    EXPECT_TRUE(IsWinAnsiText(u""));
    EXPECT_TRUE(IsWinAnsiText(u"caf\u00e9 \u20ac"));
    EXPECT_FALSE(IsWinAnsiText(u"a\u0416b"));
}

// Every character that passes the test has a byte in the map, and every
// byte's character maps back to it: the test and the map never disagree.
TEST_F(WinAnsi, TestAndMapAgree)
{
    for (uint32_t c = 1; c < 0x10000; ++c) {
        bool encodes = IsWinAnsiCharacter(static_cast<WCHAR>(c));
        EXPECT_EQ(encodes, map[c] != 0) << std::hex << c;
    }
    for (int b = 1; b < 256; ++b) {
        uint16_t point = kWinAnsiCodePoints[b];
        if (point != 0) {
            EXPECT_EQ(map[point], b) << b;
        }
    }
    const int undefined[] = {127, 129, 141, 143, 144, 157};
    for (int b : undefined)
        EXPECT_EQ(kWinAnsiCodePoints[b], 0) << b;
    EXPECT_EQ(kWinAnsiCodePoints[128], 8364);
    EXPECT_EQ(kWinAnsiCodePoints[159], 376);
}

TEST_F(WinAnsi, Conversions)
{
    struct Case {
        std::u16string text;
        std::string bytes;
    };
    const Case cases[] = {
        {u"A(b)", "A(b)"},
        {u"\u00e9\u20ac", "\xe9\x80"},
        {u"\u201e\u2026\u2030\u0152\u2018\u2019\u201c\u201d\u2013\u2014\u2122\u0178",
         "\x84\x85\x89\x8c\x91\x92\x93\x94\x96\x97\x99\x9f"},
        // A character the encoding lacks is one "?", and the text goes on.
        {u"ab\u0416cd", "ab?cd"},
        {u"\u2192\u0416\u4e2d", "???"},
        {u"x\u007fy\u0080z", "x?y?z"},
        // One character beyond the BMP is one "?", not two.
        {u"a\U0001F600b", "a?b"},
        // A lone surrogate is one character of its own.
        {u"a\xD83D" u"b", "a?b"},
        {u"a\xDE00\xD83D", "a??"},
        {u"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Convert(c.text), c.bytes);
}

TEST_F(WinAnsi, LongAndShortTexts)
{
    for (size_t length : {259u, 260u, 300u, 5000u}) {
        std::u16string text(length, u'\u00e9');
        text[length - 1] = u'Z';
        std::string bytes = Convert(text);
        ASSERT_EQ(bytes.size(), length);
        EXPECT_EQ(bytes[0], '\xe9');
        EXPECT_EQ(bytes[length - 1], 'Z');
    }
}

TEST_F(WinAnsi, NullMapOrText)
{
    WinAnsiText noMap(nullptr, u"abc");
    EXPECT_STREQ(noMap.GetBytes(), "");
    WinAnsiText noText(map.data(), nullptr);
    EXPECT_STREQ(noText.GetBytes(), "");
}

// The conversion stops a byte short of its limit, so that the terminator
// lands inside the buffer (ASan sees a write past it).
TEST_F(WinAnsi, ConvertStaysInsideItsLimit)
{
    WinAnsiText converter(map.data(), u"");
    for (uint64_t limit : {1u, 2u, 3u, 8u}) {
        BYTE* buffer = new BYTE[limit];
        uint64_t written = converter.Convert(buffer, u"abcdefgh", limit);
        EXPECT_EQ(written, limit - 1);
        EXPECT_EQ(buffer[limit - 1], 0);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), std::string("abcdefgh").substr(0, limit - 1));
        delete[] buffer;
    }
    BYTE untouched = 0xEE;
    EXPECT_EQ(converter.Convert(&untouched, u"abc", 0), 0u);
    EXPECT_EQ(untouched, 0xEE);
}

}  // namespace
