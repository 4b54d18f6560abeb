// The subset writer on small made-up fonts: the new loca and glyf, the
// table directory, checksums and the file sum, composite components, and
// loca ranges that lie outside glyf or overlap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/LByteOrder.h"
#include "pdf/TTFont.h"
#include "pdf/TTSfnt.h"
#include "pdf/TTTag.h"
#include "tt_font_source.h"

namespace {

using Bytes = std::vector<unsigned char>;

void PutU16(Bytes& b, size_t at, uint16_t v)
{
    if (b.size() < at + 2)
        b.resize(at + 2);
    b[at] = static_cast<unsigned char>(v >> 8);
    b[at + 1] = static_cast<unsigned char>(v);
}

void PutU32(Bytes& b, size_t at, uint32_t v)
{
    PutU16(b, at, static_cast<uint16_t>(v >> 16));
    PutU16(b, at + 2, static_cast<uint16_t>(v));
}

// A simple glyph of size bytes: one contour, then a pattern of its own.
Bytes SimpleGlyph(size_t size, unsigned char mark)
{
    Bytes glyph(size, mark);
    if (size >= 2)
        PutU16(glyph, 0, 1);
    return glyph;
}

// A composite glyph whose components are the given glyphs (byte offsets,
// no transform).
Bytes CompositeGlyph(const std::vector<uint16_t>& components)
{
    Bytes glyph(10, 0);
    PutU16(glyph, 0, 0xFFFF);
    for (size_t i = 0; i < components.size(); ++i) {
        size_t at = glyph.size();
        uint16_t flags = static_cast<uint16_t>(i + 1 < components.size() ? 0x0020 : 0);
        PutU16(glyph, at, flags);
        PutU16(glyph, at + 2, components[i]);
        PutU16(glyph, at + 4, 0);
    }
    return glyph;
}

struct FontSpec {
    std::vector<Bytes> glyphs;
    bool longLoca = true;
    bool hinting = false;           // cvt, fpgm and prep
    std::vector<uint32_t> loca;     // when set, stands for the offsets the glyphs give
    uint16_t fsType = 0;            // OS/2 licence bits
};

// Reads a made-up font with the glyphs into font.
void MakeFont(TTFont& font, const FontSpec& spec)
{
    uint16_t count = static_cast<uint16_t>(spec.glyphs.size());
    Bytes os2(96, 0);
    PutU16(os2, 0, 4);
    PutU16(os2, 8, spec.fsType);
    Bytes cmap(12, 0);
    PutU16(cmap, 2, 0);
    Bytes head(54, 0);
    PutU32(head, 0, 0x00010000);
    PutU32(head, 8, 0x12345678);  // a stale adjustment, replaced
    PutU32(head, 12, 0x5F0F3CF5);
    PutU16(head, 18, 1000);
    PutU16(head, 50, spec.longLoca ? 1 : 0);
    Bytes hhea(36, 0);
    PutU32(hhea, 0, 0x00010000);
    PutU16(hhea, 34, count);
    Bytes maxp(32, 0);
    PutU32(maxp, 0, 0x00010000);
    PutU16(maxp, 4, count);
    Bytes hmtx;
    for (uint16_t g = 0; g < count; ++g) {
        PutU16(hmtx, 4 * g, static_cast<uint16_t>(500 + g));
        PutU16(hmtx, 4 * g + 2, 0);
    }
    Bytes name(6, 0);
    Bytes post(32, 0);
    PutU32(post, 0, 0x00030000);
    Bytes glyf;
    std::vector<uint32_t> offsets = {0};
    for (const Bytes& glyph : spec.glyphs) {
        glyf.insert(glyf.end(), glyph.begin(), glyph.end());
        offsets.push_back(static_cast<uint32_t>(glyf.size()));
    }
    if (!spec.loca.empty())
        offsets = spec.loca;
    Bytes loca;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (spec.longLoca)
            PutU32(loca, 4 * i, offsets[i]);
        else
            PutU16(loca, 2 * i, static_cast<uint16_t>(offsets[i] / 2));
    }
    struct Table {
        uint32_t tag;
        const Bytes* bytes;
    } tables[] = {{TTTag("name"), &name}, {TTTag("OS/2"), &os2}, {TTTag("head"), &head}, {TTTag("hhea"), &hhea},
                  {TTTag("maxp"), &maxp}, {TTTag("cmap"), &cmap}, {TTTag("glyf"), &glyf}, {TTTag("post"), &post},
                  {TTTag("hmtx"), &hmtx}, {TTTag("loca"), &loca}};
    for (const Table& table : tables)
        ASSERT_TRUE(ReadTableBytes(font, table.tag, *table.bytes)) << std::hex << table.tag;
    if (spec.hinting) {
        Bytes cvt = {0, 1, 0, 2, 0, 3};
        Bytes fpgm = {0xB0, 0x01};
        Bytes prep = {0xB0, 0x02, 0x00};
        ASSERT_TRUE(ReadTableBytes(font, TTTag("cvt "), cvt));
        ASSERT_TRUE(ReadTableBytes(font, TTTag("fpgm"), fpgm));
        ASSERT_TRUE(ReadTableBytes(font, TTTag("prep"), prep));
    }
}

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

Bytes Subset(TTFont& font)
{
    LArray<unsigned char> out;
    EXPECT_TRUE(font.WriteSubset(out));
    return Bytes(out.GetConstData(), out.GetConstData() + out.GetCount());
}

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

FontSpec FiveGlyphs(bool longLoca)
{
    FontSpec spec;
    spec.longLoca = longLoca;
    spec.glyphs = {SimpleGlyph(50, 0xA0), SimpleGlyph(50, 0xA1), SimpleGlyph(40, 0xA2), SimpleGlyph(30, 0xA3),
                   SimpleGlyph(30, 0xA4)};
    return spec;
}

TEST(TTSubset, OneUsedGlyphKeepsItsBytesAndEveryIndex)
{
    struct Case {
        bool longLoca;
        std::vector<uint32_t> stored;
    } cases[] = {{true, {0, 0, 0, 40, 40, 40}}, {false, {0, 0, 0, 20, 20, 20}}};
    for (const Case& c : cases) {
        TTFont font(false);
        MakeFont(font, FiveGlyphs(c.longLoca));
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

TEST(TTSubset, TenTablesSortedByTagAfterTheHeader)
{
    TTFont font(false);
    MakeFont(font, FiveGlyphs(true));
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
    MakeFont(font, spec);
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
        MakeFont(font, spec);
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
    MakeFont(font, FiveGlyphs(true));
    font.MarkGlyphUsed(4, u'e');
    Bytes first = Subset(font);
    Bytes second = Subset(font);
    EXPECT_EQ(first, second);
    EXPECT_EQ(font.GetUsedGlyphCount(), 1u);
    EXPECT_FALSE(*font.GetGlyphUsedFlags().GetAt(0));
}

TEST(TTSubset, ComponentsOfKeptCompositesAreKept)
{
    struct Case {
        const char* name;
        std::vector<Bytes> glyphs;
        uint16_t used;
        std::vector<bool> kept;
    } cases[] = {
        {"components", {SimpleGlyph(12, 1), SimpleGlyph(12, 2), CompositeGlyph({1, 3}), SimpleGlyph(14, 4)},
         2, {false, true, true, true}},
        {"cycle", {SimpleGlyph(12, 1), CompositeGlyph({2}), CompositeGlyph({1}), SimpleGlyph(12, 4)},
         1, {false, true, true, false}},
        {"index past the glyphs", {SimpleGlyph(12, 1), CompositeGlyph({0, 9})}, 1, {true, true}},
        {"itself", {CompositeGlyph({0}), SimpleGlyph(12, 2)}, 0, {true, false}},
    };
    for (const Case& c : cases) {
        FontSpec spec;
        spec.glyphs = c.glyphs;
        TTFont font(false);
        MakeFont(font, spec);
        font.MarkGlyphUsed(c.used, u'x');
        Bytes file = Subset(font);
        std::vector<uint32_t> loca = StoredLoca(file);
        for (size_t g = 0; g < c.kept.size(); ++g)
            EXPECT_EQ(loca[g + 1] > loca[g], c.kept[g]) << c.name << " glyph " << g;
    }
}

TEST(TTSubset, AThousandDeepChainIsKeptWholeWithoutMarks)
{
    FontSpec spec;
    for (uint16_t g = 0; g < 1000; ++g)
        spec.glyphs.push_back(CompositeGlyph({static_cast<uint16_t>(g + 1)}));
    spec.glyphs.push_back(SimpleGlyph(12, 9));
    // Only the top glyph's flag is set; the plan finds the chain.
    TTFont font(false);
    MakeFont(font, spec);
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
    MakeFont(font, spec);
    font.MarkGlyphUsed(4, u'e');
    Bytes file = Subset(font);
    EXPECT_EQ(StoredLoca(file), (std::vector<uint32_t>{0, 0, 0, 0, 0, 30}));
    spec.loca = {0, 50, 100, 90, 170, 200};  // glyph 2 ends before it starts: empty
    TTFont backwards(false);
    MakeFont(backwards, spec);
    backwards.MarkGlyphUsed(2, u'c');
    backwards.MarkGlyphUsed(3, u'd');
    EXPECT_EQ(StoredLoca(Subset(backwards)), (std::vector<uint32_t>{0, 0, 0, 0, 80, 80}));
}

TEST(TTSubset, OverlappingRangesLargerThanGlyfFail)
{
    FontSpec spec = FiveGlyphs(true);
    spec.loca = {0, 200, 0, 200, 0, 200};
    TTFont font(false);
    MakeFont(font, spec);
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
    MakeFont(font, spec);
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
    MakeFont(font, spec);
    font.MarkGlyphUsed(2, u'c');
    EXPECT_EQ(StoredLoca(Subset(font)), (std::vector<uint32_t>{0, 50, 100, 140, 170, 200}));
}

TEST(TTMarking, TheFirstCharacterOfAGlyphStays)
{
    FontSpec spec = FiveGlyphs(true);
    TTFont font(false);
    MakeFont(font, spec);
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
    struct Case {
        const char* name;
        std::vector<Bytes> glyphs;
        uint16_t used;
        std::vector<bool> marked;
    } cases[] = {
        {"components", {SimpleGlyph(12, 1), SimpleGlyph(12, 2), CompositeGlyph({1, 3}), SimpleGlyph(14, 4)},
         2, {false, true, true, true}},
        {"cycle", {SimpleGlyph(12, 1), CompositeGlyph({2}), CompositeGlyph({1}), SimpleGlyph(12, 4)},
         1, {false, true, true, false}},
        {"index past the glyphs", {SimpleGlyph(12, 1), CompositeGlyph({0, 9})}, 1, {true, true}},
        {"record cut short", {SimpleGlyph(12, 1), Bytes{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x20, 0x00}}, 1,
         {false, true}},
    };
    for (const Case& c : cases) {
        FontSpec spec;
        spec.glyphs = c.glyphs;
        TTFont font(false);
        MakeFont(font, spec);
        font.MarkGlyphUsed(c.used, u'x');
        uint64_t count = 0;
        for (size_t g = 0; g < c.marked.size(); ++g) {
            EXPECT_EQ(*font.GetGlyphUsedFlags().GetAt(g), c.marked[g]) << c.name << " glyph " << g;
            EXPECT_EQ(font.GetUnicodeValue(g), g == c.used ? u'x' : 0) << c.name << " glyph " << g;
            count += c.marked[g];
        }
        EXPECT_EQ(font.GetUsedGlyphCount(), count) << c.name;
    }
    FontSpec spec;
    spec.glyphs = {SimpleGlyph(12, 1), CompositeGlyph({0})};
    TTFont font(false);
    MakeFont(font, spec);
    font.MarkGlyphUsed(1, u'a');
    EXPECT_TRUE(font.MarkGlyphUsed(0, u'b'));
    EXPECT_EQ(font.GetUnicodeValue(0), u'b');
}

TEST(TTMarking, AThousandDeepChainIsMarkedWithoutRecursion)
{
    FontSpec spec;
    for (uint16_t g = 0; g < 1000; ++g)
        spec.glyphs.push_back(CompositeGlyph({static_cast<uint16_t>(g + 1)}));
    spec.glyphs.push_back(SimpleGlyph(12, 9));
    TTFont font(false);
    MakeFont(font, spec);
    font.MarkGlyphUsed(0, u'x');
    EXPECT_EQ(font.GetUsedGlyphCount(), 1001u);
}

TEST(TTSubset, MissingTablesFailTheSubset)
{
    TTFont empty(false);
    LArray<unsigned char> out;
    EXPECT_FALSE(empty.WriteSubset(out));
    TTFont font(false);
    MakeFont(font, FiveGlyphs(true));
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

}  // namespace
