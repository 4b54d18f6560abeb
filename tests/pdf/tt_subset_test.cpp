// The subset writer on small made-up fonts: the new loca and glyf, the
// table directory, checksums and the file sum, composite components, and
// loca ranges that lie outside glyf or overlap.
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/pdf/pdf_support.h"
#include "tests/support/temp_dir.h"
#include "tt_written_bytes.h"
#include "foundation/LByteOrder.h"
#include "pdf/TTFont.h"
#include "pdf/TTSfnt.h"
#include "pdf/TTTag.h"
#include "tt_font_builder.h"
#include "tt_font_source.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Entry {
    uint32_t tag, checksum, offset, length;
};

std::vector<Entry> Directory(const Bytes& file)
{
    std::vector<Entry> entries;
    uint16_t count = file.size() >= 12 ? LLoadBE16(file.data() + 4) : 0;
    for (uint16_t i = 0; i < count && 12 + 16u * (i + 1) <= file.size(); ++i) {
        const unsigned char* p = file.data() + 12 + 16 * i;
        entries.push_back({LLoadBE32(p), LLoadBE32(p + 4), LLoadBE32(p + 8), LLoadBE32(p + 12)});
    }
    return entries;
}

const Entry* Find(const std::vector<Entry>& entries, const char (&tag)[5])
{
    for (const Entry& entry : entries) {
        if (entry.tag == TTTag(tag))
            return &entry;
    }
    return nullptr;
}

using pdftest::Subset;

// The new loca's offsets as stored.
std::vector<uint32_t> StoredLoca(const Bytes& file)
{
    std::vector<Entry> entries = Directory(file);
    const Entry* loca = Find(entries, "loca");
    const Entry* head = Find(entries, "head");
    if (!loca || !head)
        return {};
    bool isLong = LLoadBE16(file.data() + head->offset + 50) == 1;
    std::vector<uint32_t> offsets;
    for (uint32_t at = 0; at < loca->length; at += isLong ? 4 : 2)
        offsets.push_back(isLong ? LLoadBE32(file.data() + loca->offset + at)
                                 : LLoadBE16(file.data() + loca->offset + at));
    return offsets;
}

Bytes With16(Bytes bytes, size_t at, uint16_t value)
{
    PutU16(bytes, at, value);
    return bytes;
}

TEST(TTSubset, OneUsedGlyphKeepsItsBytesAndEveryIndex)
{
    struct Case {
        bool longLoca;
        std::vector<uint32_t> stored;
    } cases[] = {{true, {0, 0, 0, 40, 40, 40}}, {false, {0, 0, 0, 20, 20, 20}}};
    for (const Case& c : cases) {
        TTFont font(false);
        ASSERT_TRUE(MakeFont(font, FiveGlyphs(c.longLoca)));
        font.MarkGlyphUsed(2, u'c');
        Bytes file = Subset(font);
        EXPECT_EQ(StoredLoca(file), c.stored);
        std::vector<Entry> entries = Directory(file);
        const Entry* glyf = Find(entries, "glyf");
        ASSERT_NE(glyf, nullptr);
        EXPECT_EQ(glyf->length, 40u);
        EXPECT_EQ(Bytes(file.begin() + glyf->offset, file.begin() + glyf->offset + 40), SimpleGlyph(40, 0xA2));
    }
}

// Kept glyphs that are all blank (glyph 0 without contours, a space) or no
// kept glyph at all leave glyf four zero bytes that no glyph points into,
// never a table of no length; one kept outline leaves glyf as long as it.
TEST(TTSubset, BlankGlyphsAloneLeaveGlyfFourZeros)
{
    struct Case {
        const char* what;
        std::vector<uint64_t> used;
        uint32_t glyfLength;
        std::vector<uint32_t> stored;
    } cases[] = {
            {"nothing used", {}, 4, {0, 0, 0, 0, 0}},
            {"the blank glyph 0", {0}, 4, {0, 0, 0, 0, 0}},
            {"two blank glyphs", {0, 2}, 4, {0, 0, 0, 0, 0}},
            {"a blank glyph and an outline", {0, 3}, 30, {0, 0, 0, 0, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FontSpec spec;
        spec.glyphs = {TTBytes(), SimpleGlyph(50, 0xA1), TTBytes(), SimpleGlyph(30, 0xA3)};
        TTFont font(false);
        ASSERT_TRUE(MakeFont(font, spec));
        for (uint64_t g : c.used)
            font.MarkGlyphUsed(g, static_cast<unsigned short>(u'a' + g));
        Bytes file = Subset(font);
        EXPECT_EQ(StoredLoca(file), c.stored);
        std::vector<Entry> entries = Directory(file);
        const Entry* glyf = Find(entries, "glyf");
        ASSERT_NE(glyf, nullptr);
        EXPECT_EQ(glyf->length, c.glyfLength);
        if (c.glyfLength == 4) {
            EXPECT_EQ(Bytes(file.begin() + glyf->offset, file.begin() + glyf->offset + 4), Bytes(4, 0));
        }
    }
}

TEST(TTSubset, TenTablesSortedByTagAfterTheHeader)
{
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, FiveGlyphs(true)));
    Bytes file = Subset(font);
    EXPECT_EQ(LLoadBE32(file.data()), 0x00010000u);
    EXPECT_EQ(LLoadBE16(file.data() + 4), 10);
    EXPECT_EQ(LLoadBE16(file.data() + 6), 128);
    EXPECT_EQ(LLoadBE16(file.data() + 8), 3);
    EXPECT_EQ(LLoadBE16(file.data() + 10), 32);
    std::vector<Entry> entries = Directory(file);
    std::string order;
    for (const Entry& entry : entries)
        order += std::string{char(entry.tag >> 24), char(entry.tag >> 16), char(entry.tag >> 8), char(entry.tag)} + ",";
    EXPECT_EQ(order, "OS/2,cmap,glyf,head,hhea,hmtx,loca,maxp,name,post,");
    EXPECT_EQ(entries[0].offset, 172u);
}

TEST(TTSubset, ThirteenTablesWithTheHintingTablesInTagOrder)
{
    FontSpec spec = FiveGlyphs(true);
    spec.hinting = true;
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    Bytes file = Subset(font);
    EXPECT_EQ(LLoadBE16(file.data() + 4), 13);
    EXPECT_EQ(LLoadBE16(file.data() + 10), 80);
    std::vector<Entry> entries = Directory(file);
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].tag, entries[i].tag) << i;
    ASSERT_NE(Find(entries, "cvt "), nullptr);
    EXPECT_EQ(Find(entries, "cvt ")->length, 6u);
    EXPECT_EQ(Find(entries, "prep")->length, 3u);
}

TEST(TTSubset, TablesArePaddedChecksummedAndTheFileSumsToTheMagic)
{
    for (bool hinting : {false, true}) {
        FontSpec spec = FiveGlyphs(false);
        spec.hinting = hinting;
        TTFont font(false);
        ASSERT_TRUE(MakeFont(font, spec));
        font.MarkGlyphUsed(1, u'b');
        font.MarkGlyphUsed(3, u'd');
        Bytes file = Subset(font);
        ASSERT_EQ(file.size() % 4, 0u);
        EXPECT_EQ(SFNT::SumWords(file.data(), file.size()), 0xB1B0AFBAu);
        uint32_t expectedOffset = 12 + 16 * static_cast<uint32_t>(Directory(file).size());
        for (const Entry& entry : Directory(file)) {
            EXPECT_EQ(entry.offset, expectedOffset);
            uint32_t padded = (entry.length + 3) & ~3u;
            for (uint32_t at = entry.offset + entry.length; at < entry.offset + padded; ++at)
                EXPECT_EQ(file[at], 0) << std::hex << entry.tag;
            uint32_t sum = SFNT::TableChecksum(file.data() + entry.offset, padded);
            if (entry.tag == TTTag("head"))
                sum -= LLoadBE32(file.data() + entry.offset + 8);  // counted as 0
            EXPECT_EQ(entry.checksum, sum) << std::hex << entry.tag;
            expectedOffset += padded;
        }
        EXPECT_EQ(expectedOffset, file.size());
    }
}

TEST(TTSubset, WritingTwiceGivesTheSameBytesAndLeavesTheMarks)
{
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, FiveGlyphs(true)));
    font.MarkGlyphUsed(4, u'e');
    Bytes first = Subset(font);
    Bytes second = Subset(font);
    EXPECT_EQ(first, second);
    EXPECT_EQ(font.GetUsedGlyphCount(), 1u);
    EXPECT_FALSE(*font.GetGlyphUsedFlags().GetAt(0));
}

// Composite fonts, each with the glyph a text uses, the glyphs that using
// it takes (itself and its components, and theirs), and those of them
// whose outlines the subset keeps: a glyph that names a glyph on its own
// path again, closing a cycle no reader can draw, is written empty.
struct ComponentCase {
    const char* name;
    std::vector<Bytes> glyphs;
    uint16_t used;
    std::vector<bool> taken;
    std::vector<bool> written;
};

std::vector<ComponentCase> ComponentCases()
{
    return {
        {"components", {SimpleGlyph(12, 1), SimpleGlyph(12, 2), CompositeGlyph({1, 3}), SimpleGlyph(14, 4)},
         2, {false, true, true, true}, {false, true, true, true}},
        {"cycle", {SimpleGlyph(12, 1), CompositeGlyph({2}), CompositeGlyph({1}), SimpleGlyph(12, 4)},
         1, {false, true, true, false}, {false, true, false, false}},
        {"cycle below a glyph", {CompositeGlyph({1, 3}), CompositeGlyph({2}), CompositeGlyph({1}), SimpleGlyph(12, 4)},
         0, {true, true, true, true}, {true, true, false, true}},
        {"index past the glyphs", {SimpleGlyph(12, 1), CompositeGlyph({0, 9})}, 1, {true, true}, {true, true}},
        {"itself", {CompositeGlyph({0}), SimpleGlyph(12, 2)}, 0, {true, false}, {false, false}},
        {"shared, no cycle", {CompositeGlyph({1, 2}), CompositeGlyph({2}), SimpleGlyph(12, 3)},
         0, {true, true, true}, {true, true, true}},
        {"record cut short", {SimpleGlyph(12, 1), Bytes{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x20, 0x00}}, 1,
         {false, true}, {false, true}},
    };
}

TEST(TTSubset, ComponentsOfKeptCompositesAreKept)
{
    for (const ComponentCase& c : ComponentCases()) {
        FontSpec spec;
        spec.glyphs = c.glyphs;
        TTFont font(false);
        ASSERT_TRUE(MakeFont(font, spec));
        font.MarkGlyphUsed(c.used, u'x');
        Bytes file = Subset(font);
        std::vector<uint32_t> loca = StoredLoca(file);
        ASSERT_EQ(loca.size(), c.written.size() + 1) << c.name;
        for (size_t g = 0; g < c.written.size(); ++g)
            EXPECT_EQ(loca[g + 1] > loca[g], c.written[g]) << c.name << " glyph " << g;
    }
}

TEST(TTSubset, AThousandDeepChainIsKeptWholeWithoutMarks)
{
    FontSpec spec;
    spec.glyphs = ChainGlyphs(1000);
    // Only the top glyph's flag is set; the plan finds the chain.
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    const_cast<bool&>(*font.GetGlyphUsedFlags().GetAt(0)) = true;
    Bytes file = Subset(font);
    std::vector<uint32_t> loca = StoredLoca(file);
    ASSERT_EQ(loca.size(), 1002u);
    EXPECT_EQ(loca.back(), 1000u * 16 + 12);
}

TEST(TTSubset, LocaRangesPastGlyfAreClamped)
{
    FontSpec spec = FiveGlyphs(true);
    spec.loca = {0, 50, 100, 140, 170, 5000};  // the last glyph runs far past glyf's 200 bytes
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    font.MarkGlyphUsed(4, u'e');
    Bytes file = Subset(font);
    EXPECT_EQ(StoredLoca(file), (std::vector<uint32_t>{0, 0, 0, 0, 0, 30}));
    spec.loca = {0, 50, 140, 100, 170, 200};  // glyph 2 ends before it starts: empty
    TTFont backwards(false);
    ASSERT_TRUE(MakeFont(backwards, spec));
    backwards.MarkGlyphUsed(2, u'c');
    backwards.MarkGlyphUsed(3, u'd');
    EXPECT_EQ(StoredLoca(Subset(backwards)), (std::vector<uint32_t>{0, 0, 0, 0, 70, 70}));
}

TEST(TTSubset, OverlappingRangesLargerThanGlyfFail)
{
    FontSpec spec = FiveGlyphs(true);
    spec.loca = {0, 200, 0, 200, 0, 200};
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    for (uint16_t g = 0; g < 5; ++g)
        font.MarkGlyphUsed(g, u'a');
    LArray<unsigned char> out;
    EXPECT_FALSE(font.WriteSubset(out));
}

TEST(TTSubset, OddGlyphsStayEvenInTheShortFormat)
{
    FontSpec spec;
    spec.longLoca = false;
    spec.glyphs = {SimpleGlyph(20, 1), SimpleGlyph(19, 2)};
    spec.loca = {0, 20, 40};  // glyf holds 39 bytes: glyph 1 is cut to 19
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    font.MarkGlyphUsed(1, u'b');
    Bytes file = Subset(font);
    std::vector<uint32_t> loca = StoredLoca(file);
    EXPECT_EQ(loca, (std::vector<uint32_t>{0, 0, 10}));
}

TEST(TTSubset, AFontThatForbidsSubsettingKeepsEveryGlyph)
{
    FontSpec spec = FiveGlyphs(true);
    spec.fsType = 0x0100;
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    font.MarkGlyphUsed(2, u'c');
    EXPECT_EQ(StoredLoca(Subset(font)), (std::vector<uint32_t>{0, 50, 100, 140, 170, 200}));
}

TEST(TTMarking, TheFirstCharacterOfAGlyphStays)
{
    FontSpec spec = FiveGlyphs(true);
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    EXPECT_FALSE(font.MarkGlyphUsed(3, 0x41));
    EXPECT_TRUE(font.MarkGlyphUsed(3, 0x391));
    EXPECT_EQ(font.GetUnicodeValue(3), 0x41);
    EXPECT_EQ(font.GetUsedGlyphCount(), 1u);
    // An index past the font's glyphs marks nothing.
    EXPECT_FALSE(font.MarkGlyphUsed(5, 0x42));
    EXPECT_FALSE(font.MarkGlyphUsed(70000, 0x42));
    EXPECT_EQ(font.GetUsedGlyphCount(), 1u);
}

TEST(TTMarking, ComponentsAreMarkedWithoutACharacterUntilUsed)
{
    for (const ComponentCase& c : ComponentCases()) {
        FontSpec spec;
        spec.glyphs = c.glyphs;
        TTFont font(false);
        ASSERT_TRUE(MakeFont(font, spec));
        font.MarkGlyphUsed(c.used, u'x');
        uint64_t count = 0;
        for (size_t g = 0; g < c.taken.size(); ++g) {
            EXPECT_EQ(*font.GetGlyphUsedFlags().GetAt(g), c.taken[g]) << c.name << " glyph " << g;
            EXPECT_EQ(font.GetUnicodeValue(g), g == c.used ? u'x' : 0) << c.name << " glyph " << g;
            count += c.taken[g];
        }
        EXPECT_EQ(font.GetUsedGlyphCount(), count) << c.name;
    }
    FontSpec spec;
    spec.glyphs = {SimpleGlyph(12, 1), CompositeGlyph({0})};
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    font.MarkGlyphUsed(1, u'a');
    EXPECT_TRUE(font.MarkGlyphUsed(0, u'b'));
    EXPECT_EQ(font.GetUnicodeValue(0), u'b');
}

TEST(TTMarking, AThousandDeepChainIsMarkedWithoutRecursion)
{
    FontSpec spec;
    spec.glyphs = ChainGlyphs(1000);
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    font.MarkGlyphUsed(0, u'x');
    EXPECT_EQ(font.GetUsedGlyphCount(), 1001u);
}

TEST(TTSubset, MissingTablesFailTheSubset)
{
    TTFont empty(false);
    LArray<unsigned char> out;
    EXPECT_FALSE(empty.WriteSubset(out));
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, FiveGlyphs(true)));
    font.postTable.Clear();
    EXPECT_FALSE(font.WriteSubset(out));
}

TEST(TTSubset, SumWordsStaysInItsBuffer)
{
    const unsigned char bytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06};
    EXPECT_EQ(SFNT::SumWords(bytes, 6), 0x01020304u + 0x05060000u);
    EXPECT_EQ(SFNT::TableChecksum(bytes, 6), 0x01020304u);
    EXPECT_EQ(SFNT::SumWords(bytes, 0), 0u);
}

TEST(TTSubset, ChecksumsEqualWordByWordSumsAtEverySize)
{
    // Sizes across the lane sums' flush every 256 blocks of 8 bytes, with
    // bytes of 0xFF that carry most, and a start off the word boundary.
    Bytes bytes(3 * 2048 + 16);
    uint32_t state = 12345;
    for (size_t i = 0; i < bytes.size(); ++i) {
        state = state * 1103515245u + 12345u;
        bytes[i] = i < 4200 ? 0xFF : static_cast<unsigned char>(state >> 16);
    }
    for (size_t offset : {0, 1}) {
        for (size_t size = 0; size + offset <= bytes.size(); size += size < 64 ? 1 : 61) {
            uint32_t want = 0;
            for (size_t i = 0; i + 4 <= size; i += 4)
                want += LLoadBE32(bytes.data() + offset + i);
            ASSERT_EQ(SFNT::TableChecksum(bytes.data() + offset, size), want) << offset << "/" << size;
        }
    }
}

TEST(TTSubset, SearchFieldsForEveryTableCount)
{
    struct Case {
        uint16_t tables, searchRange, entrySelector, rangeShift;
    } cases[] = {{1, 16, 0, 0}, {10, 128, 3, 32}, {11, 128, 3, 48}, {12, 128, 3, 64}, {13, 128, 3, 80}, {16, 256, 4, 0}};
    for (const Case& c : cases) {
        TTOffsetTable header;
        header.SetSearchFields(c.tables);
        EXPECT_EQ(header.searchRange, c.searchRange) << c.tables;
        EXPECT_EQ(header.entrySelector, c.entrySelector) << c.tables;
        EXPECT_EQ(header.rangeShift, c.rangeShift) << c.tables;
    }
}

// Glyphs a text uses whose outlines do not fit their bytes: each is glyph 1
// of a font whose glyph 0 holds together; a reader draws none of them, and
// font checkers refuse a whole file for one, so the subset writes it empty.
struct OutlineCase {
    const char* name;
    Bytes glyph;
    bool written;
};

Bytes Glyph(int16_t contours, const std::vector<uint16_t>& endPoints, uint16_t instructions, const Bytes& rest)
{
    Bytes b(10, 0);
    PutU16(b, 0, static_cast<uint16_t>(contours));
    for (uint16_t end : endPoints)
        PutU16(b, b.size(), end);
    PutU16(b, b.size(), instructions);
    b.insert(b.end(), instructions, 0xB0);
    b.insert(b.end(), rest.begin(), rest.end());
    return b;
}

Bytes Joined(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

TEST(TTSubset, KeptGlyphsWhoseOutlinesDoNotFitTheirBytesAreWrittenEmpty)
{
    // Flags: 0x01 on curve, 0x02 / 0x04 x / y a byte, 0x08 repeated, 0x10 /
    // 0x20 x / y the same as before (or positive for a byte).
    const OutlineCase cases[] = {
        {"three points, coordinates of both sizes", Glyph(1, {2}, 2, {0x37, 0x01, 0x33, 5, 6, 0, 1, 0, 2, 7}), true},
        {"repeated flags", Glyph(2, {1, 4}, 0, {0x09, 4, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0, 9, 0, 10}),
         true},
        {"no contours", Glyph(0, {}, 3, {}), true},
        {"header alone", Bytes(10, 0), false},
        {"header cut short", Bytes{0, 1, 0, 0, 0, 0}, false},
        {"more contours than bytes", Glyph(32767, {0}, 0, {0x37, 1, 1}), false},
        {"end points falling", Glyph(2, {5, 3}, 0, Bytes(20, 0x31)), false},
        {"end point 65535", Glyph(1, {0xFFFF}, 0, Bytes(20, 0x31)), false},
        {"instructions past the glyph", With16(Glyph(1, {0}, 0, {0x37, 1, 1}), 12, 500), false},
        {"flags cut short", Glyph(1, {9}, 0, {0x31, 0x31}), false},
        {"a repeat past the points", Glyph(1, {2}, 0, {0x39, 5, 0}), false},
        {"a repeat count cut off", Glyph(1, {2}, 0, {0x31, 0x39}), false},
        {"coordinates cut short", Glyph(1, {2}, 0, {0x01, 0x01, 0x01, 0, 1, 0, 2}), false},
        {"a reserved contour count", With16(SimpleGlyph(30, 1), 0, 0xFFFE), false},
        // Twelve points: runs of eight flags and more, then their ends.
        {"a run of twelve flags", Glyph(1, {11}, 0, Joined({Bytes(12, 0x37), Bytes(24, 1)})), true},
        {"a run, then a repeat of none at the last point", Glyph(1, {11}, 0, Joined({Bytes(11, 0x31), {0x39, 0}})),
         true},
        {"a run, then a repeat past the points", Glyph(1, {11}, 0, Joined({Bytes(9, 0x31), {0x39, 5}, Bytes(8, 0)})),
         false},
        {"a run, then a repeat count cut off", Glyph(1, {11}, 0, Joined({Bytes(11, 0x31), {0x39}})), false},
        {"a run, then coordinates cut short", Glyph(1, {11}, 0, Joined({Bytes(12, 0x37), Bytes(22, 1)})), false},
    };
    for (bool longLoca : {true, false}) {
        for (const OutlineCase& c : cases) {
            FontSpec spec;
            spec.longLoca = longLoca;
            spec.glyphs = {SimpleGlyph(20, 1), c.glyph};
            if (!longLoca && c.glyph.size() % 2)
                spec.glyphs[1].push_back(0);
            TTFont font(false);
            ASSERT_TRUE(MakeFont(font, spec)) << c.name;
            font.MarkGlyphUsed(0, u'a');
            font.MarkGlyphUsed(1, u'b');
            std::vector<uint32_t> loca = StoredLoca(Subset(font));
            ASSERT_EQ(loca.size(), 3u) << c.name;
            uint32_t unit = longLoca ? 1 : 2;
            EXPECT_EQ(loca[1] * unit, 20u) << c.name;
            EXPECT_EQ(loca[2] > loca[1], c.written) << c.name << (longLoca ? " (long)" : " (short)");
        }
    }
}

// depth composites, each naming the next twice, over a glyph of one point:
// the glyph at depth k stands for 2^(depth - k) points and 2^(depth - k + 1)
// - 1 glyphs visited.
std::vector<Bytes> DoubledChain(uint16_t depth)
{
    std::vector<Bytes> glyphs;
    for (uint16_t g = 0; g < depth; ++g)
        glyphs.push_back(CompositeGlyph({static_cast<uint16_t>(g + 1), static_cast<uint16_t>(g + 1)}));
    glyphs.push_back(SimpleGlyph(20, 9));
    return glyphs;
}

TEST(TTSubset, CompositesThatMultiplyPastWhatAGlyphHoldsAreWrittenEmpty)
{
    // Twenty levels: from the top, glyph 4 would be visited 131,071 times
    // and hold 65,536 points, so it is written empty, and glyphs 0 to 3
    // above it then name an empty glyph; glyph 5 stands for 65,535 visits
    // and is kept.
    FontSpec spec;
    spec.glyphs = DoubledChain(20);
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    font.MarkGlyphUsed(0, u'x');
    Bytes file = Subset(font);
    std::vector<uint32_t> loca = StoredLoca(file);
    ASSERT_EQ(loca.size(), 22u);
    for (size_t g = 0; g <= 20; ++g)
        EXPECT_EQ(loca[g + 1] > loca[g], g != 4) << "glyph " << g;

    // A glyph of 40,000 points drawn once is kept, drawn twice it is not.
    Bytes many = Glyph(1, {39999}, 0, {});
    for (int pair = 0; pair < 157; ++pair) {
        many.push_back(0x39);  // on curve, x and y the same as before, repeated
        many.push_back(pair < 156 ? 255 : 39999 - 156 * 256);
    }
    FontSpec wide;
    wide.glyphs = {many, CompositeGlyph({0}), CompositeGlyph({0, 0})};
    TTFont wideFont(false);
    ASSERT_TRUE(MakeFont(wideFont, wide));
    wideFont.MarkGlyphUsed(1, u'a');
    wideFont.MarkGlyphUsed(2, u'b');
    loca = StoredLoca(Subset(wideFont));
    ASSERT_EQ(loca.size(), 4u);
    EXPECT_EQ(loca[1], many.size());
    EXPECT_GT(loca[2], loca[1]);
    EXPECT_EQ(loca[3], loca[2]);
}

TEST(TTSubset, ADoubledChainOfCompositesPassesOtsSanitize)
{
    // Without the limit the subset of a used glyph at the top of 24 doubled
    // levels names 2^24 glyph visits and 2^23 points: ots-sanitize refuses
    // it, and readers spend seconds on each glyph drawn.
    ASSERT_TRUE(pdftest::HasTool("ots-sanitize"));
    FontSpec spec;
    spec.glyphs = DoubledChain(24);
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    // Tables the checker takes: a cmap of the closing segment alone, and
    const Bytes cmap = {0, 0, 0, 1, 0, 3, 0, 1, 0, 0, 0, 12, 0, 4, 0, 24, 0, 0, 0, 2, 0, 2, 0, 0,
                        0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 1, 0, 0};
    ASSERT_TRUE(ReadTableBytes(font, TTTag("cmap"), cmap));
    // a name table without records whose strings start after its header.
    ASSERT_TRUE(ReadTableBytes(font, TTTag("name"), Bytes{0, 0, 0, 0, 0, 6}));
    font.MarkGlyphUsed(0, u'x');
    Bytes file = Subset(font);
    vtest::TempDir dir;
    const std::string path = dir.Join("doubled.ttf");
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    pdftest::ToolRun ots = pdftest::RunCommand("ots-sanitize '" + path + "' '" + path + ".ots'");
    EXPECT_EQ(ots.exitCode, 0) << ots.err << ots.out;
}

TEST(TTSubset, KeptGlyphsAllEmptyGiveAGlyfOfZerosInEitherLocaFormat)
{
    // A text of spaces: a glyf of no bytes is a table readers refuse.
    for (bool longLoca : {true, false}) {
        FontSpec spec;
        spec.longLoca = longLoca;
        spec.glyphs = {Bytes(), Bytes(), SimpleGlyph(20, 1)};
        spec.loca = {0, 0, 0, 20};
        TTFont font(false);
        ASSERT_TRUE(MakeFont(font, spec));
        font.MarkGlyphUsed(1, u' ');
        Bytes file = Subset(font);
        EXPECT_EQ(StoredLoca(file), (std::vector<uint32_t>{0, 0, 0, 0}));
        std::vector<Entry> entries = Directory(file);
        const Entry* glyf = Find(entries, "glyf");
        ASSERT_NE(glyf, nullptr);
        EXPECT_EQ(glyf->length, 4u);
        EXPECT_EQ(Bytes(file.begin() + glyf->offset, file.begin() + glyf->offset + 4), Bytes(4, 0));
    }
}

TEST(TTSubset, HintingTablesOfNoBytesAreLeftOut)
{
    FontSpec spec = FiveGlyphs(true);
    spec.hinting = true;
    TTFont font(false);
    ASSERT_TRUE(MakeFont(font, spec));
    ASSERT_TRUE(ReadTableBytes(font, TTTag("fpgm"), {}));
    ASSERT_TRUE(ReadTableBytes(font, TTTag("prep"), {}));
    Bytes file = Subset(font);
    std::vector<Entry> entries = Directory(file);
    EXPECT_EQ(entries.size(), 11u);
    EXPECT_NE(Find(entries, "cvt "), nullptr);
    EXPECT_EQ(Find(entries, "fpgm"), nullptr);
    EXPECT_EQ(Find(entries, "prep"), nullptr);
    EXPECT_EQ(SFNT::SumWords(file.data(), file.size()), 0xB1B0AFBAu);
}

}  // namespace
