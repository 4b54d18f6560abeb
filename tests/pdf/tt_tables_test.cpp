// The font tables' reads, writes and metrics on small hand-made tables:
// the sizes each version must have, the bearings and offsets the glyph
// tables give, the names and the Unicode blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/LStreamInstance.h"
#include "pdf/TTCollectionHeader.h"
#include "pdf/TTFont.h"
#include "pdf/TTTag.h"
#include "tt_font_builder.h"
#include "tt_font_source.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads bytes as one table and reports the bytes the read consumed.
template <typename Table>
bool ReadBytes(Table& table, const Bytes& bytes, uint64_t* consumed = nullptr)
{
    // Reads hand-made table bytes through memory streams into single table types and into TTFont,
    // then checks what each read took, what each write gives back and which metrics the font
    // derives. ReadBytes and WriteBytes drive one table directly, while ReadTableBytes routes
    // bytes by tag into a TTFont whose tables lean on earlier ones: hmtx is refused until hhea and
    // maxp are read, and loca until head is too. The writes report the table's own length while
    // padding their bytes to a multiple of four. The name tables and a collection header are built
    // here; the other tables come from the shared builder.
    LMemoryReadStreamInstance stream;
    stream.GetReader().Attach(bytes.data(), bytes.size());
    // The table's length is the whole buffer, so a table must fit what it was handed; the reader's
    // position then shows how many bytes were consumed, such as 54 of 60 for head.
    bool ok = table.Read(stream, bytes.size());
    if (consumed)
        *consumed = stream.GetReader().GetPosition();
    // Detached before return, so the stream keeps no pointer into the caller's vector.
    stream.GetReader().Clear();
    return ok;
}

template <typename Table>
Bytes WriteBytes(Table& table, uint64_t* length = nullptr)
{
    LArray<unsigned char> out;
    uint64_t written = 0;
    {
        // The write stream lives in its own block, so it has ended before out is copied.
        LMemoryWriteStreamInstance stream;
        stream.GetWriter().Attach(out);
        // Write returns the table's unpadded length, which can fall below the bytes in out: a
        // 5-byte raw table writes 8 bytes and returns 5.
        written = table.Write(stream);
    }
    if (length)
        *length = written;
    return Bytes(out.GetConstData(), out.GetConstData() + out.GetCount());
}

TEST(TTTables, HeadReadsItsFiftyFourBytesAndNoFewer)
{
    struct Case {
        size_t size;
        bool reads;
        uint64_t consumed;
    } cases[] = {{54, true, 54}, {53, false, 53}, {60, true, 54}};
    for (const Case& c : cases) {
        TTHeadTable head;
        uint64_t consumed = 0;
        EXPECT_EQ(ReadBytes(head, HeadBytes(2048, 0, 0, c.size), &consumed), c.reads) << c.size;
        EXPECT_EQ(consumed, c.consumed) << c.size;
    }
}

TEST(TTTables, OS2VersionsNeedTheirExactSizes)
{
    // Each version needs its own size: 78 for 0, 86 for 1, 96 for 2 to 4 and 100 for 5. Extra
    // bytes are left unread, fewer fail, and a written table is as long as what was consumed.
    struct Case {
        uint16_t version;
        size_t size;
        bool reads;
        uint64_t consumed;
        uint64_t written;
    } cases[] = {
        {0, 78, true, 78, 78},  {1, 86, true, 86, 86},   {1, 96, true, 86, 86},   {2, 86, false, 86, 0},
        {3, 96, true, 96, 96},  {4, 100, true, 96, 96},  {5, 100, true, 100, 100}, {5, 96, false, 96, 0},
        {0, 77, false, 77, 0},
    };
    for (const Case& c : cases) {
        TTOS2Table os2;
        uint64_t consumed = 0;
        bool reads = ReadBytes(os2, OS2Bytes(c.version, c.size), &consumed);
        EXPECT_EQ(reads, c.reads) << c.version << "/" << c.size;
        EXPECT_EQ(consumed, c.consumed) << c.version << "/" << c.size;
        if (!reads)
            continue;
        uint64_t length = 0;
        Bytes written = WriteBytes(os2, &length);
        EXPECT_EQ(length, c.written) << c.version << "/" << c.size;
        // The output is padded, so a 78-byte version 0 writes 80 bytes while reporting 78.
        EXPECT_EQ(written.size(), TTRoundUpToFour(c.written));
    }
}

TEST(TTTables, OS2VersionFiveKeepsItsOpticalSizes)
{
    // Version 5 adds the optical size fields at 96 and 98; writing back must give exactly the 100
    // bytes read, those included.
    Bytes bytes = OS2Bytes(5, 100);
    PutU16(bytes, 96, 0x0102);
    PutU16(bytes, 98, 0x0304);
    TTOS2Table os2;
    ASSERT_TRUE(ReadBytes(os2, bytes));
    Bytes written = WriteBytes(os2);
    EXPECT_EQ(written, bytes);
}

TEST(TTTables, CapHeightIsZeroBelowVersionTwo)
{
    TTFont font(true);
    ASSERT_TRUE(ReadTableBytes(font, TTTag("head"), HeadBytes(1000)));
    // Version 0 ends before sCapHeight, so it stays 0; the version 2 table read next replaces it,
    // and with unitsPerEm 1000 its 700 comes out unscaled.
    Bytes v0 = OS2Bytes(0, 78);
    ASSERT_TRUE(ReadTableBytes(font, TTTag("OS/2"), v0));
    EXPECT_EQ(font.os2Table.Get()->sCapHeight, 0);
    EXPECT_EQ(font.GetCapHeight(), 0.0);
    Bytes v2 = OS2Bytes(2, 96);
    PutU16(v2, 88, 700);
    ASSERT_TRUE(ReadTableBytes(font, TTTag("OS/2"), v2));
    EXPECT_EQ(font.GetCapHeight(), 700.0);
}

// hhea and maxp for n metrics of g glyphs.
void ReadGlyphCounts(TTFont& font, uint16_t metrics, uint16_t glyphs)
{
    // hhea gives how many long metrics hmtx holds and maxp gives the glyph count; the hmtx and
    // loca reads size themselves from these.
    ASSERT_TRUE(ReadTableBytes(font, TTTag("hhea"), HheaBytes(metrics)));
    ASSERT_TRUE(ReadTableBytes(font, TTTag("maxp"), MaxpBytes(glyphs, false)));
}

TEST(TTTables, LaterGlyphsTakeTheLastAdvance)
{
    TTFont font(true);
    ASSERT_TRUE(ReadTableBytes(font, TTTag("head"), HeadBytes(1000)));
    ReadGlyphCounts(font, 3, 10);
    Bytes hmtx;
    // Three long metrics of advance 100, 200 and 300 with bearings 0 to 2, then seven bare
    // bearings 0 to -6 for glyphs 3 to 9.
    for (int i = 0; i < 3; ++i) {
        PutU16(hmtx, 4 * i, static_cast<uint16_t>(100 * (i + 1)));
        PutU16(hmtx, 4 * i + 2, static_cast<uint16_t>(i));
    }
    for (int i = 0; i < 7; ++i)
        PutU16(hmtx, 12 + 2 * i, static_cast<uint16_t>(-i));
    ASSERT_TRUE(ReadTableBytes(font, TTTag("hmtx"), hmtx));
    // Glyphs past the long metrics, and even glyph 70000 beyond the font, take the last advance,
    // 300.
    double expected[] = {100, 200, 300, 300, 300, 300, 300, 300, 300, 300};
    for (int g = 0; g < 10; ++g)
        EXPECT_EQ(font.GetAdvanceWidth(g), expected[g]) << g;
    EXPECT_EQ(font.GetAdvanceWidth(70000), 300.0);
    // 26 bytes were read; the written copy pads them to 28 with zeros.
    hmtx.resize(TTRoundUpToFour(hmtx.size()), 0);
    EXPECT_EQ(WriteBytes(*font.hmtxTable.Get()), hmtx);
}

TEST(TTTables, TruncatedHmtxWritesZeroBearings)
{
    TTFont font(true);
    ReadGlyphCounts(font, 2, 6);
    Bytes hmtx(8 + 5, 0x55);  // both pairs, then one byte too few for the four bearings
    ASSERT_TRUE(ReadTableBytes(font, TTTag("hmtx"), hmtx));
    // With 6 glyphs and 2 long metrics, the 4 bearings need 8 bytes; the read accepts the 5
    // present, and the write gives the 8 metric bytes plus 8 zero bytes instead of the 0x55 that
    // was there.
    Bytes written = WriteBytes(*font.hmtxTable.Get());
    ASSERT_EQ(written.size(), 16u);
    EXPECT_EQ(Bytes(written.begin() + 8, written.end()), Bytes(8, 0));
}

TEST(TTTables, HmtxAndLocaNeedTheirPrerequisites)
{
    TTFont font(true);
    Bytes some(64, 0);
    // Without hhea and maxp neither table has a count to read by, so both are refused.
    EXPECT_FALSE(ReadTableBytes(font, TTTag("hmtx"), some));
    EXPECT_FALSE(ReadTableBytes(font, TTTag("loca"), some));
    ReadGlyphCounts(font, 1, 2);
    EXPECT_TRUE(ReadTableBytes(font, TTTag("hmtx"), some));
    // loca still fails until head gives the offset format.
    EXPECT_FALSE(ReadTableBytes(font, TTTag("loca"), some));
    ASSERT_TRUE(ReadTableBytes(font, TTTag("head"), HeadBytes(1000)));
    EXPECT_TRUE(ReadTableBytes(font, TTTag("loca"), some));
    Bytes hmtxShort(3, 0);  // not even the one pair
    // One long metric needs 4 bytes, so 3 fail.
    EXPECT_FALSE(ReadTableBytes(font, TTTag("hmtx"), hmtxShort));
}

TEST(TTTables, ShortLocaOffsetsAreStoredHalved)
{
    TTFont font(true);
    ASSERT_TRUE(ReadTableBytes(font, TTTag("head"), HeadBytes(1000, 0, 0)));
    ReadGlyphCounts(font, 1, 2);
    // head's loca format 0 gives short offsets: 3 entries for 2 glyphs, each holding half the
    // offset, so 10 and 25 mean 20 and 50.
    Bytes loca = {0, 0, 0, 10, 0, 25};
    ASSERT_TRUE(ReadTableBytes(font, TTTag("loca"), loca));
    const TTLocaTable& table = *font.locaTable.Get();
    EXPECT_FALSE(table.IsLong());
    EXPECT_EQ(table.GetOffset(0), 0u);
    EXPECT_EQ(table.GetOffset(1), 20u);
    EXPECT_EQ(table.GetOffset(2), 50u);
    uint64_t length = 0;
    Bytes written = WriteBytes(*font.locaTable.Get(), &length);
    EXPECT_EQ(length, 6u);
    // Written back in the halved form: 6 bytes reported, padded to 8.
    EXPECT_EQ(written, (Bytes{0, 0, 0, 10, 0, 25, 0, 0}));
    // Five bytes hold two and a half entries, fewer than the three needed.
    Bytes cut = {0, 0, 0, 10, 0};
    EXPECT_FALSE(ReadTableBytes(font, TTTag("loca"), cut));
}

TEST(TTTables, MetricsScaleByUnitsPerEm)
{
    TTFont font(true);
    ASSERT_TRUE(ReadTableBytes(font, TTTag("head"), HeadBytes(2048)));
    ReadGlyphCounts(font, 1, 1);
    Bytes hmtx = {0x04, 0xCD, 0, 0};  // 1229
    ASSERT_TRUE(ReadTableBytes(font, TTTag("hmtx"), hmtx));
    // 1229 units at 2048 per em scale to 1229 * 1000 / 2048 = 600.09765625 in a thousand-unit em.
    EXPECT_DOUBLE_EQ(font.GetAdvanceWidth(0), 600.09765625);
    double x0, y0, x1, y1;
    // The box from head scales the same way: 1000 becomes about 488.28 and -200 about -97.66.
    ASSERT_TRUE(font.GetFontBBox(x0, y0, x1, y1));
    EXPECT_DOUBLE_EQ(x1, 1000 * 1000.0 / 2048);
    EXPECT_DOUBLE_EQ(y0, -200 * 1000.0 / 2048);
}

TEST(TTTables, UnitsPerEmNotPositiveGivesZeroMetrics)
{
    // 0x8000 is negative as a signed 16-bit value, so neither value gives a positive unitsPerEm.
    for (uint16_t upm : {static_cast<uint16_t>(0), static_cast<uint16_t>(0x8000)}) {
        TTFont font(true);
        ASSERT_TRUE(ReadTableBytes(font, TTTag("head"), HeadBytes(upm)));
        ReadGlyphCounts(font, 1, 1);
        Bytes hmtx = {0x04, 0xCD, 0, 0};
        ASSERT_TRUE(ReadTableBytes(font, TTTag("hmtx"), hmtx));
        EXPECT_EQ(font.GetAdvanceWidth(0), 0.0) << upm;
        EXPECT_EQ(font.GetAscent(), 0.0) << upm;
        // Seeded with 1 so a zero written back shows; the box call still succeeds.
        double x0 = 1, y0 = 1, x1 = 1, y1 = 1;
        EXPECT_TRUE(font.GetFontBBox(x0, y0, x1, y1));
        EXPECT_EQ(x1, 0.0) << upm;
    }
}

TEST(TTTables, AscentDescentAndLineGapFollowTheWindowsValues)
{
    // With hhea and a nonzero winAscent, ascent and descent come from the Windows values and the
    // gap from hhea's 67, while a winAscent of 0 falls back to the typo values. Without hhea the
    // gap is the typo height less the Windows one, floored at 0: 900 + 300 + 500 - 1300 = 400,
    // while 1300 - 2600 gives 0.
    struct Case {
        uint16_t winAscent, winDescent;
        int16_t typoAscender, typoDescender, typoLineGap;
        bool withHhea;
        double ascent, descent, lineGap;
    } cases[] = {
        {1854, 434, 1491, -431, 307, true, 1854, -434, 67},
        {0, 434, 1500, -500, 90, true, 1500, -500, 90},
        {0, 434, 1500, 0, 90, true, 1500, 0, 0},
        {1000, 300, 900, -300, 500, false, 1000, -300, 400},
        {2000, 600, 900, -300, 100, false, 2000, -600, 0},
    };
    for (const Case& c : cases) {
        TTFont font(true);
        ASSERT_TRUE(ReadTableBytes(font, TTTag("head"), HeadBytes(1000)));
        if (c.withHhea) {
            Bytes hhea = HheaBytes(0);
            PutU16(hhea, 4, 1854);
            PutU16(hhea, 6, static_cast<uint16_t>(-434));
            PutU16(hhea, 8, 67);
            ASSERT_TRUE(ReadTableBytes(font, TTTag("hhea"), hhea));
        }
        Bytes os2 = OS2Bytes(0, 78);
        // typoAscender, typoDescender, typoLineGap, usWinAscent and usWinDescent lie at 68 to 76
        // in a version 0 OS/2 table.
        PutU16(os2, 68, static_cast<uint16_t>(c.typoAscender));
        PutU16(os2, 70, static_cast<uint16_t>(c.typoDescender));
        PutU16(os2, 72, static_cast<uint16_t>(c.typoLineGap));
        PutU16(os2, 74, c.winAscent);
        PutU16(os2, 76, c.winDescent);
        ASSERT_TRUE(ReadTableBytes(font, TTTag("OS/2"), os2));
        EXPECT_EQ(font.GetAscent(), c.ascent) << c.winAscent;
        EXPECT_EQ(font.GetDescent(), c.descent) << c.winAscent;
        EXPECT_EQ(font.GetLineGap(), c.lineGap) << c.winAscent;
    }
}

TEST(TTTables, HheaAloneGivesTheMetricsAndNothingGivesZero)
{
    TTFont font(true);
    // With no tables every metric is 0 and there is no box to give.
    EXPECT_EQ(font.GetAscent(), 0.0);
    EXPECT_EQ(font.GetLineGap(), 0.0);
    double x0, y0, x1, y1;
    EXPECT_FALSE(font.GetFontBBox(x0, y0, x1, y1));
    ASSERT_TRUE(ReadTableBytes(font, TTTag("head"), HeadBytes(2000)));
    Bytes hhea = HheaBytes(0);
    PutU16(hhea, 4, 1800);
    PutU16(hhea, 6, static_cast<uint16_t>(-400));
    PutU16(hhea, 8, 100);
    ASSERT_TRUE(ReadTableBytes(font, TTTag("hhea"), hhea));
    // With unitsPerEm 2000 and no OS/2, hhea's 1800, -400 and 100 are halved.
    EXPECT_EQ(font.GetAscent(), 900.0);
    EXPECT_EQ(font.GetDescent(), -200.0);
    EXPECT_EQ(font.GetLineGap(), 50.0);
}

TEST(TTTables, ItalicAngleIsSignedFixed)
{
    struct Case {
        uint32_t raw;
        double degrees;
    } cases[] = {{0xFFF40000, -12.0}, {0x000C0000, 12.0}, {0xFFF38000, -12.5}, {0, 0}};
    for (const Case& c : cases) {
        TTFont font(true);
        Bytes post(32, 0);
        PutU32(post, 0, 0x00030000);
        PutU32(post, 4, c.raw);
        // isFixedPitch at 12 is set nonzero; the 32-byte version 3.0 table must write back
        // unchanged.
        PutU32(post, 12, 1);
        ASSERT_TRUE(ReadTableBytes(font, TTTag("post"), post));
        EXPECT_EQ(font.GetItalicAngle(), c.degrees) << std::hex << c.raw;
        EXPECT_TRUE(font.IsFixedPitch());
        EXPECT_EQ(WriteBytes(*font.postTable.Get()), post);
    }
}

TEST(TTTables, MacStyleGivesBoldAndItalic)
{
    // macStyle bit 0 is bold and bit 1 italic; all four combinations are tried.
    for (uint16_t style = 0; style < 4; ++style) {
        TTFont font(true);
        ASSERT_TRUE(ReadTableBytes(font, TTTag("head"), HeadBytes(1000, style)));
        EXPECT_EQ(font.IsBoldDesign(), (style & 1) != 0);
        EXPECT_EQ(font.IsItalicDesign(), (style & 2) != 0);
    }
}

// A name table with one record per (platform, encoding, nameID, string).
struct NameRecord {
    uint16_t platform, encoding, nameID;
    Bytes text;
};

Bytes NameBytes(const std::vector<NameRecord>& records)
{
    Bytes b;
    // Strings start right after the 6-byte header and the 12-byte records; each record's offset
    // counts from there, and its language is 0.
    uint16_t storage = static_cast<uint16_t>(6 + 12 * records.size());
    PutU16(b, 0, 0);
    PutU16(b, 2, static_cast<uint16_t>(records.size()));
    PutU16(b, 4, storage);
    Bytes strings;
    for (size_t i = 0; i < records.size(); ++i) {
        size_t at = 6 + 12 * i;
        PutU16(b, at, records[i].platform);
        PutU16(b, at + 2, records[i].encoding);
        PutU16(b, at + 4, 0);
        PutU16(b, at + 6, records[i].nameID);
        PutU16(b, at + 8, static_cast<uint16_t>(records[i].text.size()));
        PutU16(b, at + 10, static_cast<uint16_t>(strings.size()));
        strings.insert(strings.end(), records[i].text.begin(), records[i].text.end());
    }
    b.insert(b.end(), strings.begin(), strings.end());
    return b;
}

TEST(TTTables, PostScriptNameFromWindowsOrMacintoshRecords)
{
    // The first three tables give name 6 as Windows UTF-16, as Macintosh single bytes, and as
    // Windows after a platform 2 record; the fourth puts a nameID 4 record before a platform 0
    // record of name 6. Each must give Ar.
    std::vector<std::vector<NameRecord>> tables = {
        {{3, 1, 6, {0x00, 0x41, 0x00, 0x72}}},
        {{1, 0, 6, {0x41, 0x72}}},
        {{2, 0, 6, {0x41}}, {3, 1, 6, {0x00, 0x41, 0x00, 0x72}}},
        {{3, 1, 4, {0x00, 0x42}}, {0, 3, 6, {0x01, 0x41, 0x00, 0x72}}},
    };
    for (const auto& records : tables) {
        TTFont font(true);
        Bytes name = NameBytes(records);
        ASSERT_TRUE(ReadTableBytes(font, TTTag("name"), name));
        // Prefilled so a failed lookup can be seen to leave it as it was.
        char out[260] = "untouched";
        ASSERT_TRUE(font.GetPostScriptName(out));
        EXPECT_STREQ(out, "Ar");
        uint64_t length = 0;
        EXPECT_EQ(WriteBytes(*font.nameTable.Get(), &length).size(), TTRoundUpToFour(name.size()));
        // The reported length is the table's own, while the written bytes are padded to four.
        EXPECT_EQ(length, name.size());
    }
    TTFont none(true);
    char out[260] = "untouched";
    EXPECT_FALSE(none.GetPostScriptName(out));
    // A table with only nameID 4 still has no PostScript name.
    ASSERT_TRUE(ReadTableBytes(none, TTTag("name"), NameBytes({{3, 1, 4, {0, 0x41}}})));
    EXPECT_FALSE(none.GetPostScriptName(out));
    EXPECT_STREQ(out, "untouched");
}

TEST(TTTables, LongNameStringsAreCutTo258Bytes)
{
    // 300 bytes of UTF-16 a characters, high bytes zero.
    Bytes text(300, 0);
    for (size_t i = 0; i < text.size(); i += 2)
        text[i + 1] = 'a';
    TTNameTable name;
    ASSERT_TRUE(ReadBytes(name, NameBytes({{3, 1, 6, text}})));
    // The stored length is cut from 300 to 258 bytes, so the name read back is 129 characters.
    EXPECT_EQ(name.records.GetAt(0)->length, 258);
    WCHAR out[260];
    ASSERT_TRUE(name.GetName(6, out));
    EXPECT_EQ(std::u16string(out), std::u16string(129, u'a'));
}

TEST(TTTables, NameStringsOutsideTheTableFailTheRead)
{
    Bytes name = NameBytes({{3, 1, 6, {0, 0x41, 0, 0x72}}});
    Bytes pastEnd = name;
    PutU16(pastEnd, 6 + 10, 2);  // the string's last bytes lie past the table
    Bytes followed = pastEnd;
    followed.resize(followed.size() + 16, 0x41);  // bytes after the table are not its own
    Bytes manyRecords = name;
    PutU16(manyRecords, 2, 0xFFFF);
    // Both a string running two bytes past the end and a record count of 0xFFFF must fail the
    // read.
    for (const Bytes* bytes : {&pastEnd, &manyRecords}) {
        TTNameTable table;
        EXPECT_FALSE(ReadBytes(table, *bytes));
    }
    LMemoryReadStreamInstance stream;
    stream.GetReader().Attach(followed.data(), followed.size());
    TTNameTable table;
    // The read is given the table's own length, so the 16 bytes after it cannot make the shifted
    // string fit.
    EXPECT_FALSE(table.Read(stream, name.size()));
    stream.GetReader().Clear();
}

TEST(TTTables, SymbolNamesArePromotedOnlyWithoutUnicodeRecords)
{
    TTNameTable symbol;
    // A Windows symbol record is raised to encoding 1 when the table has no Windows Unicode
    // record; with one present nothing changes and false is returned.
    ASSERT_TRUE(ReadBytes(symbol, NameBytes({{3, 0, 6, {0, 0x41}}, {1, 0, 6, {0x41}}})));
    EXPECT_TRUE(symbol.PromoteSymbolNames());
    EXPECT_EQ(symbol.records.GetAt(0)->encodingID, 1);
    TTNameTable both;
    ASSERT_TRUE(ReadBytes(both, NameBytes({{3, 0, 6, {0, 0x41}}, {3, 1, 6, {0, 0x41}}})));
    EXPECT_FALSE(both.PromoteSymbolNames());
    EXPECT_EQ(both.records.GetAt(0)->encodingID, 0);
}

TEST(TTTables, UnicodeBlocksFollowTheirRangeBits)
{
    struct Case {
        uint32_t character;
        int bit;  // the bit that covers it, -1 for none
    } cases[] = {
        {0x0041, 0},   {0x0416, 9},   {0x0750, 13},  {0x0860, -1},  {0x0700, 71},  {0x1B80, 112},
        {0x1C50, 114}, {0x2C80, 8},   {0x4E2D, 59},  {0x3400, 59},  {0xD800, 57},  {0xE000, 60},
        {0xFFFF, 69},  {0xA640, 9},   {0x2DE0, 9},   {0x10000, 101}, {0x10100, 101}, {0x20000, 59},
        {0xF0000, 90}, {0x10FFFD, 90}, {0x10FFFF, -1}, {0x1F000, 122},
    };
    for (const Case& c : cases) {
        // Each character is tried against all 128 bits, each set alone, and must match exactly the
        // bit listed, or none for -1.
        for (int bit = 0; bit < 128; ++bit) {
            TTOS2Table os2;
            uint32_t* words[] = {&os2.ulUnicodeRange1, &os2.ulUnicodeRange2, &os2.ulUnicodeRange3,
                                 &os2.ulUnicodeRange4};
            *words[bit / 32] = 1u << (bit % 32);
            EXPECT_EQ(os2.HasUnicodeRange(c.character), bit == c.bit) << std::hex << c.character << " bit " << std::dec << bit;
        }
    }
    TTFont font(true);
    // Without OS/2 no character counts as covered.
    EXPECT_FALSE(font.CoversCharacter(0x41));
    Bytes os2 = OS2Bytes(0, 78);
    // ulUnicodeRange1 sits at 42 in OS/2; its bit 0 covers 0x41 but not 0x416, which the cases
    // above put under bit 9.
    PutU32(os2, 42, 1);
    ASSERT_TRUE(ReadTableBytes(font, TTTag("OS/2"), os2));
    EXPECT_TRUE(font.CoversCharacter(0x41));
    EXPECT_FALSE(font.CoversCharacter(0x416));
}

TEST(TTTables, UnknownTagsStoreNothing)
{
    TTFont font(true);
    Bytes junk(3, 0xFF);
    // An unknown tag reads successfully, even from 3 junk bytes, and fills none of the font's
    // tables.
    EXPECT_TRUE(ReadTableBytes(font, TTTag("GSUB"), junk));
    EXPECT_TRUE(font.cmapTable.IsNull());
    EXPECT_TRUE(font.headTable.IsNull());
}

TEST(TTTables, RawTablesHoldTheirBytesPadded)
{
    TTFont font(true);
    Bytes cmap = {1, 2, 3, 4, 5};
    ASSERT_TRUE(ReadTableBytes(font, TTTag("cmap"), cmap));
    uint64_t length = 0;
    // The raw bytes come back padded with zeros to 8, while the length stays 5.
    EXPECT_EQ(WriteBytes(*font.cmapTable.Get(), &length), (Bytes{1, 2, 3, 4, 5, 0, 0, 0}));
    EXPECT_EQ(length, 5u);
    // A length beyond the bytes there is refused before any block is taken.
    LMemoryReadStreamInstance stream;
    stream.GetReader().Attach(cmap.data(), cmap.size());
    TTRawTable huge(TTTag("glyf"));
    EXPECT_FALSE(huge.Read(stream, 0xFFFFFFF0u));
    EXPECT_FALSE(huge.data.IsSet());
    stream.GetReader().Clear();
}

TEST(TTTables, AppendGrowsAtTheLengthAndKeepsZeroPads)
{
    TTRawTable table(TTTag("glyf"));
    const unsigned char abc[] = {'a', 'b', 'c'};
    // Append returns the offset where the new bytes start, 0 and then 3, giving a length of 6 that
    // writes as 8 with two zero pads.
    EXPECT_EQ(table.Append(abc, 3, false), 0u);
    EXPECT_EQ(table.Append(abc, 3, false), 3u);
    EXPECT_EQ(table.GetLength(), 6u);
    EXPECT_EQ(WriteBytes(table), (Bytes{'a', 'b', 'c', 'a', 'b', 'c', 0, 0}));
    // With true the table restarts: the single byte goes at 0 and is written padded to four.
    EXPECT_EQ(table.Append(abc, 1, true), 0u);
    EXPECT_EQ(WriteBytes(table), (Bytes{'a', 0, 0, 0}));
}

TEST(TTTables, MaxpSizesTheUsageArrays)
{
    TTFont font(false);
    Bytes maxp = MaxpBytes(7, true);
    ASSERT_TRUE(ReadTableBytes(font, TTTag("maxp"), maxp));
    // maxp's glyph count, 7 here, sizes the used-glyph flags.
    EXPECT_EQ(font.GetGlyphUsedFlags().GetCount(), 7u);
    EXPECT_EQ(WriteBytes(*font.maxpTable.Get()), maxp);
    // MarkGlyphUsed gives false the first time glyph 3 is marked and true the second, keeping the
    // first character; glyph 7 lies past the 7 glyphs and is refused.
    EXPECT_FALSE(font.MarkGlyphUsed(3, u'x'));
    EXPECT_TRUE(font.MarkGlyphUsed(3, u'y'));
    EXPECT_FALSE(font.MarkGlyphUsed(7, u'z'));
    EXPECT_EQ(font.GetUnicodeValue(3), u'x');
    // A glyph outside the arrays gives 0, and only glyph 3 counts as used.
    EXPECT_EQ(font.GetUnicodeValue(9), 0);
    EXPECT_EQ(font.GetUsedGlyphCount(), 1u);
    // A version 1.0 maxp needs 32 bytes, so 31 fail.
    Bytes cut(31, 0);
    PutU32(cut, 0, 0x00010000);
    EXPECT_FALSE(ReadTableBytes(font, TTTag("maxp"), cut));
}

bool ReadCollection(TTCollectionHeader& header, const Bytes& bytes)
{
    LMemoryReadStreamInstance stream;
    stream.GetReader().Attach(bytes.data(), bytes.size());
    bool ok = header.Read(stream);
    stream.GetReader().Clear();
    return ok;
}

TEST(TTTables, CollectionHeaderReadsItsOffsets)
{
    // A ttcf header of version 2.0 with two font offsets, 32 and 500, followed by its DSIG tag,
    // length 8 and offset 900.
    Bytes ttc;
    PutU32(ttc, 0, TTTag("ttcf"));
    PutU32(ttc, 4, 0x00020000);
    PutU32(ttc, 8, 2);
    PutU32(ttc, 12, 32);
    PutU32(ttc, 16, 500);
    PutU32(ttc, 20, TTTag("DSIG"));
    PutU32(ttc, 24, 8);
    PutU32(ttc, 28, 900);
    TTCollectionHeader header;
    ASSERT_TRUE(ReadCollection(header, ttc));
    ASSERT_EQ(header.offsets.GetCount(), 2u);
    EXPECT_EQ(*header.offsets.GetAt(1), 500u);
    EXPECT_EQ(header.dsigOffset, 900u);
    Bytes lying = ttc;
    PutU32(lying, 8, 0x40000000);  // more offsets than the file holds
    TTCollectionHeader refused;
    // 0x40000000 offsets of 4 bytes would need 4 GiB, far beyond the 32 bytes given.
    EXPECT_FALSE(ReadCollection(refused, lying));
}

}  // namespace
