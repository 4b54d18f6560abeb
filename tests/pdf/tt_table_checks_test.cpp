// Whether a font's tables hold together before it is embedded: the cmap
// check over made-up cmaps of every fault, and the font check over a font
// setup installs with one table damaged at a time. A fault here would reach
// every reader of the document through the subset, which carries the
// tables as read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/TTCmapCheck.h"
#include "pdf/TTFont.h"
#include "pdf/TTTag.h"
#include "tt_font_builder.h"
#include "tt_font_source.h"

namespace {

// Builds cmap subtables of formats 4 and 12 and whole cmap tables byte by byte, then hands sound
// and damaged copies to TTIsSoundCmap and compares each verdict with the one named. With and
// With32 patch one field of a copy, so the sound table stays whole for the next case. The second
// test loads DejaVu Sans and shows it passes untouched. It then swaps one changed table at a time
// into a fresh TTFont and expects HasSoundTables to fail. A post of version 3.0 cut to its header
// must still pass.
struct Segment {
    uint16_t start, end, delta, rangeOffset;
};

// A format 4 subtable of the segments (search hints as the format gives
// them), then the glyph ids after its arrays.
TTBytes Format4(const std::vector<Segment>& segments, const std::vector<uint16_t>& glyphIds = {})
{
    const uint16_t n = static_cast<uint16_t>(segments.size());
    // The search hints use p, the largest power of two not above the segment count: for three
    // segments p is 2, so searchRange is 4, entrySelector 1 and rangeShift 2.
    uint16_t p = 1;
    while (p * 2 <= n)
        p *= 2;
    TTBytes b;
    PutU16(b, 0, 4);
    PutU16(b, 4, 0);
    PutU16(b, 6, static_cast<uint16_t>(2 * n));
    PutU16(b, 8, static_cast<uint16_t>(2 * p));
    // entrySelector is log2 of p, found by counting doublings: 0 for p of 1, 1 for p of 2.
    uint16_t log = 0;
    while ((1u << (log + 1)) <= p)
        ++log;
    PutU16(b, 10, log);
    PutU16(b, 12, static_cast<uint16_t>(2 * n - 2 * p));
    // The four parallel arrays are ends from 14, then, after the two-byte pad, starts, deltas and
    // range offsets, each 2n bytes long; three segments fill up to 40, where any glyph ids begin.
    for (uint16_t i = 0; i < n; ++i) {
        PutU16(b, 14 + 2 * i, segments[i].end);
        PutU16(b, 16 + 2 * n + 2 * i, segments[i].start);
        PutU16(b, 16 + 4 * n + 2 * i, segments[i].delta);
        PutU16(b, 16 + 6 * n + 2 * i, segments[i].rangeOffset);
    }
    // The reserved pad between the end and start arrays is set to zero.
    PutU16(b, 14 + 2 * n, 0);
    for (uint16_t id : glyphIds)
        PutU16(b, b.size(), id);
    // The length goes in last, so it counts the appended glyph ids as well as the arrays.
    PutU16(b, 2, static_cast<uint16_t>(b.size()));
    return b;
}

struct Group {
    uint32_t start, end, glyph;
};

TTBytes Format12(const std::vector<Group>& groups)
{
    TTBytes b;
    // The header holds format 12, a zero reserved word, a 32-bit length filled in at the end,
    // language 0 and the group count; the twelve-byte groups follow from offset 16.
    PutU16(b, 0, 12);
    PutU16(b, 2, 0);
    PutU32(b, 8, 0);
    PutU32(b, 12, static_cast<uint32_t>(groups.size()));
    for (const Group& g : groups) {
        // Each group goes at the current end; the first lands at 16, since the write at 12 has
        // already sized the header.
        size_t at = b.size();
        PutU32(b, at, g.start);
        PutU32(b, at + 4, g.end);
        PutU32(b, at + 8, g.glyph);
    }
    // Written after the groups, the length is 16 plus 12 per group.
    PutU32(b, 4, static_cast<uint32_t>(b.size()));
    return b;
}

// A cmap of (platform, encoding, subtable) records, the subtables in order.
struct Record {
    uint16_t platform, encoding;
    TTBytes subtable;
};

TTBytes Cmap(const std::vector<Record>& records)
{
    TTBytes b;
    PutU16(b, 0, 0);
    PutU16(b, 2, static_cast<uint16_t>(records.size()));
    // Bodies begin after the 4-byte header and 8 bytes per record, and each record points there
    // plus the bodies before it: one record points to 12, while two point to 20 and to 20 plus the
    // first subtable's size.
    size_t at = 4 + 8 * records.size();
    TTBytes bodies;
    for (size_t i = 0; i < records.size(); ++i) {
        PutU16(b, 4 + 8 * i, records[i].platform);
        PutU16(b, 6 + 8 * i, records[i].encoding);
        PutU32(b, 8 + 8 * i, static_cast<uint32_t>(at + bodies.size()));
        bodies.insert(bodies.end(), records[i].subtable.begin(), records[i].subtable.end());
    }
    // The header is set to exactly the size the offsets assumed before the bodies are placed
    // behind it.
    b.resize(4 + 8 * records.size());
    b.insert(b.end(), bodies.begin(), bodies.end());
    return b;
}

// Space to glyph 1, A..C to 2..4, and the closing segment.
const std::vector<Segment> kLetters = {{0x20, 0x20, static_cast<uint16_t>(1 - 0x20), 0},
                                       {0x41, 0x43, static_cast<uint16_t>(2 - 0x41), 0},
                                       {0xFFFF, 0xFFFF, 1, 0}};

// The table is taken by value, so each case patches its own copy and the base table stays sound
// for the cases after it.
TTBytes With(TTBytes bytes, size_t at, uint16_t value)
{
    PutU16(bytes, at, value);
    return bytes;
}

// The same for a 32-bit field, such as a record's subtable offset.
TTBytes With32(TTBytes bytes, size_t at, uint32_t value)
{
    PutU32(bytes, at, value);
    return bytes;
}

TEST(TTCmapCheck, EachFaultOfTheFormatIsFoundAndSoundTablesPass)
{
    // One Windows Unicode record holding kLetters, the base most damaged cases patch; space's
    // delta 1 - 0x20 wraps to 0xFFE1, so 0x20 + 0xFFE1 gives glyph 1 modulo 65536, and the closing
    // segment's delta of 1 sends 0xFFFF to glyph 0.
    const TTBytes letters = Cmap({{3, 1, Format4(kLetters)}});
    const TTBytes twelve = Cmap({{3, 1, Format4(kLetters)}, {3, 10, Format12({{0x20, 0x20, 1}, {0x41, 0x43, 2}})}});
    // A's segment through glyphIdArray: idRangeOffset from its own place
    // (34 + 2 for the second of three) to the array after them (40).
    const TTBytes ranged = Cmap({{3, 1, Format4({kLetters[0], {0x41, 0x43, 0, 4}, kLetters[2]}, {2, 3, 4})}});
    // A Macintosh format 0 subtable: six header bytes giving format 0 and length 262, then 256
    // one-byte glyph ids, all zero.
    TTBytes format0(6 + 256, 0);
    PutU16(format0, 0, 0);
    PutU16(format0, 2, 6 + 256);
    // So sub + 2 is the subtable's length, sub + 6 its doubled segment count and sub + 8 its
    // searchRange, the fields the patched cases change.
    const size_t sub = 12;  // the first subtable of a one-record cmap
    // Each case carries a name for the failure message, the cmap bytes and the verdict expected;
    // wrong search hints and an unknown subtable format are still expected to pass.
    struct Case {
        const char* name;
        TTBytes cmap;
        bool sound;
    } cases[] = {
        {"format 4", letters, true},
        {"formats 4 and 12", twelve, true},
        {"glyph id array", ranged, true},
        {"Macintosh format 0", Cmap({{1, 0, format0}}), true},
        {"a format the check does not know", Cmap({{3, 1, Format4(kLetters)}, {3, 5, TTBytes{0, 7, 0, 0}}}), true},
        {"search hints wrong", With(letters, sub + 8, 0), true},
        {"no bytes", TTBytes(), false},
        {"header cut short", TTBytes{0, 0, 0}, false},
        {"version 1", With(letters, 0, 1), false},
        {"no records", TTBytes{0, 0, 0, 0}, false},
        {"records past the table", With(letters, 2, 200), false},
        {"subtable inside the records", With32(letters, 8, 4), false},
        {"subtable past the table", With32(letters, 8, 0xFFFFFF00u), false},
        {"subtable longer than the table", With(letters, sub + 2, 0xFFF0), false},
        {"format 0 cut short", Cmap({{1, 0, With(TTBytes(20, 0), 2, 20)}}), false},
        {"odd segment count", With(letters, sub + 6, 5), false},
        {"no segments", With(letters, sub + 6, 0), false},
        {"segments past the subtable", With(letters, sub + 6, 0xFFFE), false},
        {"segments out of order", Cmap({{3, 1, Format4({kLetters[1], kLetters[0], kLetters[2]})}}), false},
        {"segments overlapping", Cmap({{3, 1, Format4({{0x20, 0x42, 0, 0}, {0x41, 0x43, 0, 0}, kLetters[2]})}}),
         false},
        {"a segment ending before it starts", Cmap({{3, 1, Format4({{0x43, 0x41, 0, 0}, kLetters[2]})}}), false},
        {"no closing segment", Cmap({{3, 1, Format4({kLetters[0], kLetters[1]})}}), false},
        {"a delta past the glyphs", Cmap({{3, 1, Format4({{0x41, 0x43, 100, 0}, kLetters[2]})}}), false},
        {"a range offset past the subtable",
         Cmap({{3, 1, Format4({kLetters[0], {0x41, 0x43, 0, 0x7FF0}, kLetters[2]})}}), false},
        {"an odd range offset", Cmap({{3, 1, Format4({kLetters[0], {0x41, 0x43, 0, 7}, kLetters[2]}, {2, 3, 4, 0})}}),
         false},
        {"a glyph id past the glyphs",
         Cmap({{3, 1, Format4({kLetters[0], {0x41, 0x43, 0, 4}, kLetters[2]}, {2, 3, 40})}}), false},
        {"format 12 groups past the subtable",
         Cmap({{3, 10, With32(Format12({{0x20, 0x20, 1}}), 12, 0x7FFFFFFF)}}), false},
        {"format 12 groups out of order", Cmap({{3, 10, Format12({{0x41, 0x43, 2}, {0x20, 0x20, 1}})}}), false},
        {"format 12 past Unicode", Cmap({{3, 10, Format12({{0x20, 0x110000, 0}})}}), false},
        {"format 12 past the glyphs", Cmap({{3, 10, Format12({{0, 0x10FFFF, 1}})}}), false},
        {"format 12 group ending before it starts", Cmap({{3, 10, Format12({{0x43, 0x41, 1}})}}), false},
        {"format 14 longer than the table", Cmap({{0, 5, TTBytes{0, 14, 0, 0, 0x10, 0, 0, 0, 0, 0}}}), false},
    };
    // The cases treat 5 as the glyph count: kLetters reaches glyph 4, while a delta of 100 sends
    // 0x41 to glyph 165 and a format 12 group from 0 to 0x10FFFF starting at glyph 1 runs far past
    // it.
    for (const Case& c : cases)
        EXPECT_EQ(TTIsSoundCmap(c.cmap.data(), c.cmap.size(), 5), c.sound) << c.name;
}

// DejaVu Sans with one table's bytes changed by change, read again.
struct FontCase {
    // A captureless lambda in each case converts to this pointer and edits the table copy in
    // place.
    const char* name;
    uint32_t tag;
    void (*change)(TTBytes&);
};

TEST(TTFontCheck, AFontWhoseTablesDoNotHoldTogetherIsFound)
{
    // The file is loaded once; each case reads it into a fresh TTFont, so damage from one case
    // never carries into the next.
    TTFontSource source;
    ASSERT_TRUE(source.Load(kDejaVuSans));
    {
        // The untouched font must pass first, so each later failure comes from the one table
        // changed.
        TTFont font(false);
        ASSERT_TRUE(ReadFontTables(font, source));
        EXPECT_TRUE(font.HasSoundTables());
    }
    // Offsets follow the OpenType tables: head's unitsPerEm at 18 and indexToLocFormat at 50,
    // hhea's numberOfHMetrics at 34, and post 2.0's glyph name indices from 34, so 34 + 2 * 5 is
    // glyph 5's; unitsPerEm 8 and 20000 fall below 16 and above 16384.
    const FontCase cases[] = {
        {"loca format 2", TTTag("head"), [](TTBytes& b) { PutU16(b, 50, 2); }},
        {"loca format -1", TTTag("head"), [](TTBytes& b) { PutU16(b, 50, 0xFFFF); }},
        {"unitsPerEm 8", TTTag("head"), [](TTBytes& b) { PutU16(b, 18, 8); }},
        {"unitsPerEm 20000", TTTag("head"), [](TTBytes& b) { PutU16(b, 18, 20000); }},
        {"hhea version 2", TTTag("hhea"), [](TTBytes& b) { PutU32(b, 0, 0x00020000); }},
        {"no long metrics", TTTag("hhea"), [](TTBytes& b) { PutU16(b, 34, 0); }},
        {"more long metrics than glyphs", TTTag("hhea"), [](TTBytes& b) { PutU16(b, 34, 0xFFFF); }},
        {"cmap of no bytes", TTTag("cmap"), [](TTBytes& b) { b.clear(); }},
        {"cmap records past it", TTTag("cmap"), [](TTBytes& b) { PutU16(b, 2, 0x7FFF); }},
        {"post 2.0 names past it", TTTag("post"), [](TTBytes& b) { b.resize(40); }},
        {"post 2.0 name index past its names", TTTag("post"), [](TTBytes& b) { PutU16(b, 34 + 2 * 5, 0x7FFF); }},
    };
    for (const FontCase& c : cases) {
        TTFont font(false);
        ASSERT_TRUE(ReadFontTables(font, source)) << c.name;
        TTBytes bytes;
        // Table hands back the bytes as the source holds them, and the case then changes that
        // copy.
        ASSERT_TRUE(source.Table(c.tag, bytes)) << c.name;
        c.change(bytes);
        // hmtx is read again after hhea, as the embedding reads it.
        if (ReadTableBytes(font, c.tag, bytes) && c.tag == TTTag("hhea")) {
            TTBytes hmtx;
            ASSERT_TRUE(source.Table(TTTag("hmtx"), hmtx));
            ReadTableBytes(font, TTTag("hmtx"), hmtx);
        }
        // Whichever way the read above went, refused or taken, the font must now be judged
        // unsound.
        EXPECT_FALSE(font.HasSoundTables()) << c.name;
    }
    // A post of another version carries no names to judge.
    TTFont font(false);
    ASSERT_TRUE(ReadFontTables(font, source));
    TTBytes post;
    ASSERT_TRUE(source.Table(TTTag("post"), post));
    // A version 3.0 post ends after its 32-byte header, so cutting it there leaves no names to go
    // out of range.
    PutU32(post, 0, 0x00030000);
    post.resize(32);
    ASSERT_TRUE(ReadTableBytes(font, TTTag("post"), post));
    EXPECT_TRUE(font.HasSoundTables());
}

}  // namespace
