// The printf engines by exact bytes: the conversions the PDF uses, "%s"
// and "%%", null arguments and formats, what the entry points return, how
// the growing writers grow and where a fixed string is cut.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "string_bytes.h"
#include "foundation/LFixedString.h"
#include "foundation/LFormat.h"
#include "foundation/LString.h"
#include "foundation/LStringA.h"

// Null texts the compiler cannot see through (another file might set them).
const char* g_no_text = nullptr;
const WCHAR* g_no_wide_text = nullptr;

namespace {

struct NarrowCase {
    const char* call;
    std::function<uint64_t(LStringA&)> format;
    std::string bytes;
};

// A row: the bytes expected, then the format and its arguments.
#define NARROW(bytes, ...) {#__VA_ARGS__, [](LStringA& s) { return s.Format(__VA_ARGS__); }, bytes}

using vtest::Bytes;
std::u16string Units(const LString& s) { return std::u16string(s.GetText(), s.GetLength()); }

}  // namespace

TEST(FormatEngine, NarrowConversionsByExactBytes)
{
    const NarrowCase cases[] = {
        // Content-stream coordinates, colours and the file's structure.
        NARROW("72.000000 700.250000 m\r\n", "%f %f m\r\n", 72.0, 700.25),
        NARROW("0.500000", "%f", 0.5),
        NARROW("-2.250000", "%f", -2.25),
        NARROW("0.007813", "%f", 0.0078125),
        NARROW("0.13", "%.2f", 0.125),                  // halves round away from zero
        NARROW("3", "%.0f", 2.5),
        NARROW("  1.50", "%6.2f", 1.5),
        NARROW("-0.000000", "%f", -0.0),
        NARROW("12 0 obj\r\n", "%d 0 obj\r\n", 12),
        NARROW("-7", "%d", -7),
        NARROW("4294967295", "%u", 4294967295u),
        NARROW("0000000017 00000 n\r\n", "%010d %05d n\r\n", 17, 0),
        NARROW("/Im000007", "/Im%.6d", 7),
        NARROW("000042", "%.6d", 42),
        NARROW("-0000000042", "%.10d", -42),
        NARROW("000000000005", "%012d", 5),
        NARROW("ff", "%x", 255),
        NARROW("0041", "%04x", 65),
        NARROW("<00FE>", "<%04X>", 254),
        NARROW("1099511627776", "%lld", 1099511627776ll),
        NARROW("A", "%c", 'A'),
        NARROW("1.234568e+004", "%e", 12345.678),
        NARROW("0.0001", "%g", 0.0001),
        // Texts are copied whole: no width, no precision; null is skipped.
        NARROW("/F1 Tf", "/%s Tf", "F1"),
        NARROW("[ab]", "[%10s]", "ab"),
        NARROW("[abcdef]", "[%.3s]", "abcdef"),
        NARROW("[]", "[%s]", g_no_text),
        NARROW("a1b", "a%sb", "1"),
        // Percent signs.
        NARROW("%", "%%"),
        NARROW("%PDF-1.4", "%%PDF-1.4"),
        NARROW("%%EOF", "%%%%EOF"),
        NARROW("100%", "%d%%", 100),
    };
#undef NARROW
    for (const NarrowCase& c : cases) {
        LStringA s;
        uint64_t length = c.format(s);
        EXPECT_EQ(Bytes(s), c.bytes) << c.call;
        EXPECT_EQ(length, c.bytes.size()) << c.call;
    }
}

// Formats outside the system's syntax, given as variables so the compiler
// does not check them: they format without reading past the NUL, and a
// conversion the engine does not know is written as it stands and takes no
// argument.
TEST(FormatEngine, UnusualFormats)
{
    struct Case {
        const char* format;
        std::string bytes;
    };
    const Case cases[] = {
        {"%5%", "%"},
        {"100%", "100"},          // ends inside a conversion
        {"100%.2", "100"},
        {"a%hd|%d", "a%hd|7"},   // 'h' is not a modifier here; 7 is the first argument
        {"%-4d|%d", "%-4d|7"},
        {"%*d|%d", "%*d|7"},
        {"", ""},
    };
    for (const Case& c : cases) {
        LStringA s;
        s.Format(c.format, 7, 8);
        EXPECT_EQ(Bytes(s), c.bytes) << c.format;
    }
    // A single conversion longer than the 259-character scratch is kept whole.
    LStringA huge;
    EXPECT_EQ(huge.Format("<%f>", 1e300), 310u);
    EXPECT_EQ(Bytes(huge), "<1" + std::string(300, '0') + ".000000>");
    LStringA wide_field;
    const char* width = "%300d";
    wide_field.Format(width, 5);
    EXPECT_EQ(Bytes(wide_field), std::string(299, ' ') + "5");
}

TEST(FormatEngine, WideConversionsByExactUnits)
{
    struct Case {
        const char* call;
        std::function<uint64_t(LString&)> format;
        std::u16string units;
    };
#define WIDE(units, ...) {#__VA_ARGS__, [](LString& s) { return s.Format(__VA_ARGS__); }, units}
    const Case cases[] = {
        WIDE(u"Page 3 of 12", u"Page %d of %d", 3, 12),
        WIDE(u"Encoding JPEG image", u"Encoding %s image", u"JPEG"),
        WIDE(u"\u00E9t\u00E9 \U0001F600", u"%s", u"\u00E9t\u00E9 \U0001F600"),
        WIDE(u"[]", u"[%s]", g_no_wide_text),
        WIDE(u"[ab]", u"[%10s]", u"ab"),
        WIDE(u"0.500000", u"%f", 0.5),
        WIDE(u"1099511627776", u"%I64d", 1099511627776ll),
        WIDE(u"-1", u"%I32d", -1),
        WIDE(u"18446744073709551615", u"%I64u", 18446744073709551615ull),
        WIDE(u"Doc0001.pdf", u"Doc%04d.pdf", 1),
        WIDE(u"%", u"%%"),
        WIDE(u"", static_cast<const WCHAR*>(nullptr)),
    };
#undef WIDE
    for (const Case& c : cases) {
        LString s;
        uint64_t length = c.format(s);
        EXPECT_EQ(Units(s), c.units) << c.call;
        EXPECT_EQ(length, c.units.size()) << c.call;
    }
}

TEST(FormatEngine, WhatTheStringEntryPointsReturn)
{
    const char* no_format = nullptr;
    struct Case {
        bool append;
        const char* format;
        uint64_t result;
        std::string text;
    };
    const Case cases[] = {
        {true, "%d", 13, "0123456789123"},
        {false, "%d", 3, "123"},
        {true, no_format, 0, "0123456789"},  // the text stays
        {false, no_format, 0, ""},           // attached, emptied and terminated
    };
    for (const Case& c : cases) {
        LStringA member;
        member.Append("0123456789");
        LStringA free;
        free.Append("0123456789");
        uint64_t by_member = c.append ? member.AppendFormat(c.format, 123) : member.Format(c.format, 123);
        uint64_t by_function = c.append ? LFormatAppendA(free, c.format, 123) : LFormatA(free, c.format, 123);
        EXPECT_EQ(by_member, c.result);
        EXPECT_EQ(by_function, c.result);
        EXPECT_EQ(Bytes(member), c.text);
        EXPECT_EQ(Bytes(free), c.text);
        EXPECT_EQ(member.GetText()[member.GetLength()], 0);
    }

    LString wide(u"abc");
    EXPECT_EQ(wide.AppendFormat(u"-%d", 42), 6u);
    EXPECT_EQ(Units(wide), u"abc-42");
    EXPECT_EQ(wide.Format(u"%d", 7), 1u);
    EXPECT_EQ(Units(wide), u"7");
}

TEST(FormatEngine, GrowingWritersAllocate260ThenGrowFourfold)
{
    LStringA narrow;
    narrow.AppendFormat("%s", std::string(259, 'a').c_str());
    EXPECT_EQ(narrow.GetCapacity(), 260u) << "attaching reserves 260 bytes";
    EXPECT_EQ(narrow.GetLength(), 259u);
    narrow.AppendFormat("b");
    EXPECT_EQ(narrow.GetCapacity(), 1040u) << "the 260th byte grows the buffer";
    narrow.AppendFormat("%s", std::string(779, 'c').c_str());
    EXPECT_EQ(narrow.GetCapacity(), 1040u);
    narrow.AppendFormat("%d", 5);
    EXPECT_EQ(narrow.GetCapacity(), 4160u);
    EXPECT_EQ(narrow.GetLength(), 1040u);
    EXPECT_EQ(Bytes(narrow), std::string(259, 'a') + "b" + std::string(779, 'c') + "5");

    // One long piece grows as far as it needs at once.
    LStringA jump;
    jump.Format("%s", std::string(5000, 'x').c_str());
    EXPECT_EQ(jump.GetCapacity(), 16640u);

    LString wide;
    wide.Format(u"%s", std::u16string(259, u'w').c_str());
    EXPECT_EQ(wide.GetCapacity(), 260u);
    wide.AppendFormat(u"%d", 1);
    EXPECT_EQ(wide.GetCapacity(), 1040u);
    EXPECT_EQ(wide.GetLength(), 260u);

    // Plain appends still grow exactly.
    LStringA exact;
    exact.Append("abc");
    EXPECT_EQ(exact.GetCapacity(), 4u);
}

TEST(FormatEngine, FixedStringKeeps259Characters)
{
    LFixedString fixed;
    EXPECT_EQ(fixed.GetText()[0], 0) << "empty when made";
    std::u16string long_text(300, u'x');
    EXPECT_EQ(fixed.Format(u"%s", long_text.c_str()), 259u);
    EXPECT_EQ(std::u16string(fixed.GetText()), std::u16string(259, u'x'));
    EXPECT_EQ(fixed.Format(u"%s-%d", u"Page", 2), 6u);
    EXPECT_EQ(std::u16string(fixed.GetText()), u"Page-2");
    EXPECT_EQ(fixed.Format(nullptr), 0u);
    EXPECT_EQ(std::u16string(fixed.GetText()), u"");
    EXPECT_EQ(fixed.GetBuffer(), fixed.GetText());
}

TEST(FormatEngine, FixedBufferEntryPoints)
{
    WCHAR buffer[MAX_PATH + 1];
    buffer[MAX_PATH] = u'#';
    std::u16string long_text(400, u'p');
    EXPECT_EQ(LFormatMaxPathW(buffer, u"C:\\%s", long_text.c_str()), buffer);
    EXPECT_EQ(std::u16string(buffer), u"C:\\" + std::u16string(256, u'p'));
    EXPECT_EQ(buffer[MAX_PATH], u'#');

    WCHAR small[5] = {u'#', u'#', u'#', u'#', u'#'};
    EXPECT_EQ(LFormatBufferW(small, 4, u"%s", u"abcdef"), 3u);
    EXPECT_EQ(std::u16string(small), u"abc");
    EXPECT_EQ(small[4], u'#');

    WCHAR text[32];
    LFixedStringWriter writer(text, 32);
    EXPECT_EQ(LWriteFormatW(writer, u"%s ", u"Doc"), 4u);
    EXPECT_EQ(LWriteFormatA(writer, "caf\xE9 %d", 5), 10u);
    EXPECT_EQ(std::u16string(text), u"Doc caf\u00E9 5") << "each narrow byte widened as Latin-1";
}
