// Font tables read from the file's bytes, each read bounded by them.
#include "gdi_font_tables.h"

namespace winplat {
namespace gdi {
namespace {

// Written as at > length || length - at < 2 so that at + 2 can never overflow; values are
// big-endian.
bool Read16(const BYTE* data, size_t length, size_t at, WORD* value)
{
    if (at > length || length - at < 2)
        return false;
    *value = static_cast<WORD>(data[at] << 8 | data[at + 1]);
    return true;
}

bool Read32(const BYTE* data, size_t length, size_t at, DWORD* value)
{
    if (at > length || length - at < 4)
        return false;
    *value = static_cast<DWORD>(data[at]) << 24 | static_cast<DWORD>(data[at + 1]) << 16 |
             static_cast<DWORD>(data[at + 2]) << 8 | data[at + 3];
    return true;
}

// The tag at offset 0 of a font collection.
constexpr DWORD kCollectionTag = 0x74746366;  // 'ttcf'

}  // namespace

// Missing means the file is not an SFNT or has no such table; PastEnd means an offset, count or
// face index points past the bytes. For a single font, faceIndex is ignored.
TableLookup FindTable(const std::vector<BYTE>& file, int faceIndex, DWORD table, size_t* offset, size_t* length)
{
    const BYTE* data = file.data();
    const size_t size = file.size();
    DWORD first = 0;
    if (!Read32(data, size, 0, &first))
        return TableLookup::Missing;
    size_t directory = 0;
    if (first == kCollectionTag) {
        DWORD count = 0;
        DWORD at = 0;
        // A collection stores its face count at 8 and one 4-byte directory offset per face from 12
        // onward.
        if (faceIndex < 0 || !Read32(data, size, 8, &count) || static_cast<DWORD>(faceIndex) >= count ||
            !Read32(data, size, 12 + 4 * static_cast<size_t>(faceIndex), &at))
            return TableLookup::PastEnd;
        directory = at;
        if (!Read32(data, size, directory, &first))
            return TableLookup::PastEnd;
    }
    // TrueType outlines (0x00010000, 'true') or CFF ('OTTO').
    if (first != 0x00010000 && first != 0x74727565 && first != 0x4F54544F)
        return TableLookup::Missing;
    WORD tables = 0;
    // The directory holds numTables at +4 and 16-byte records from +12: tag, checksum, offset and
    // length.
    if (!Read16(data, size, directory + 4, &tables))
        return TableLookup::PastEnd;
    // The directory stores the tag big-endian: the bytes of GetFontData's
    // little-endian form reversed.
    const DWORD wanted = (table & 0xFF) << 24 | (table & 0xFF00) << 8 | (table >> 8 & 0xFF00) | table >> 24;
    for (WORD i = 0; i < tables; ++i) {
        const size_t record = directory + 12 + 16 * static_cast<size_t>(i);
        DWORD tag = 0, start = 0, bytes = 0;
        if (!Read32(data, size, record, &tag) || !Read32(data, size, record + 8, &start) ||
            !Read32(data, size, record + 12, &bytes))
            return TableLookup::PastEnd;
        if (tag != wanted)
            continue;
        // The offset counts from the file's start, within a collection too; a table running past
        // the end is PastEnd.
        if (start > size || size - start < bytes)
            return TableLookup::PastEnd;
        *offset = start;
        *length = bytes;
        return TableLookup::Found;
    }
    return TableLookup::Missing;
}

// The cmap header holds the subtable count at 2 and 8-byte encoding records from 4; an unreadable
// record is skipped.
bool CharacterMap::Read(const BYTE* table, size_t length)
{
    WORD count = 0;
    if (!Read16(table, length, 2, &count))
        return false;
    // Higher ranks are better: full Unicode first, then the BMP, symbol
    // fonts, and the old Macintosh Roman map last.
    int bestRank = 0;
    for (WORD i = 0; i < count; ++i) {
        WORD platform = 0, encoding = 0, format = 0;
        DWORD at = 0;
        const size_t record = 4 + 8 * static_cast<size_t>(i);
        if (!Read16(table, length, record, &platform) || !Read16(table, length, record + 2, &encoding) ||
            !Read32(table, length, record + 4, &at) || !Read16(table, length, at, &format))
            continue;
        int rank = 0;
        bool symbol = false;
        // Ranks: 5 for format 12 (Windows UCS-4 or any Unicode platform), 4 for a format 4 BMP
        // map, 3 for a Windows symbol format 4, 1 for Macintosh Roman formats 0 and 6; anything
        // else stays 0 and is never chosen.
        if (format == 12 && ((platform == 3 && encoding == 10) || platform == 0))
            rank = 5;
        else if (format == 4 && ((platform == 3 && encoding == 1) || platform == 0))
            rank = 4;
        else if (format == 4 && platform == 3 && encoding == 0)
            rank = 3, symbol = true;
        else if ((format == 0 || format == 6) && platform == 1 && encoding == 0)
            rank = 1;
        // An equal rank keeps the earlier subtable.
        if (rank <= bestRank)
            continue;
        // The subtable's own length bounds it, within the table.
        size_t sublength = length - at;
        // Format 12 keeps a 32-bit length at +4, after its format and reserved words; the other
        // formats keep a 16-bit length at +2. The declared length can only narrow the bound.
        if (format == 12) {
            DWORD declared = 0;
            if (Read32(table, length, at + 4, &declared) && declared < sublength)
                sublength = declared;
        } else {
            WORD declared = 0;
            if (Read16(table, length, at + 2, &declared) && declared < sublength)
                sublength = declared;
        }
        bestRank = rank;
        data_ = table + at;
        length_ = sublength;
        format_ = format;
        symbol_ = symbol;
    }
    // False when no subtable ranked, leaving the map unset.
    return bestRank > 0;
}

UINT CharacterMap::Glyph(DWORD code) const
{
    UINT glyph = Lookup(code);
    // Symbol fonts map their characters at U+F000 and above.
    if (!glyph && symbol_ && code <= 0xFF)
        glyph = Lookup(0xF000 | code);
    return glyph;
}

UINT CharacterMap::Lookup(DWORD code) const
{
    const BYTE* d = data_;
    const size_t n = length_;
    switch (format_) {
    case 0: {
        // Format 0 is a 256-byte glyph array starting at 6.
        if (code > 0xFF || n < 6 + 256)
            return 0;
        return d[6 + code];
    }
    case 6: {
        WORD first = 0, entries = 0, glyph = 0;
        // Format 6 keeps firstCode at 6, entryCount at 8 and its glyph array at 10.
        if (!Read16(d, n, 6, &first) || !Read16(d, n, 8, &entries) || code < first || code - first >= entries)
            return 0;
        return Read16(d, n, 10 + 2 * static_cast<size_t>(code - first), &glyph) ? glyph : 0;
    }
    case 4: {
        WORD segX2 = 0;
        if (code > 0xFFFF || !Read16(d, n, 6, &segX2))
            return 0;
        // segCountX2 at 6 gives the count; the arrays are endCode at 14, startCode after a pad
        // word, then idDelta and idRangeOffset. The first segment ending at or after the code
        // decides: a code below its start maps to 0.
        const size_t segments = segX2 / 2;
        const size_t ends = 14, starts = 16 + 2 * segments, deltas = starts + 2 * segments,
                     ranges = deltas + 2 * segments;
        for (size_t i = 0; i < segments; ++i) {
            WORD end = 0, start = 0, delta = 0, range = 0;
            if (!Read16(d, n, ends + 2 * i, &end))
                return 0;
            if (code > end)
                continue;
            if (!Read16(d, n, starts + 2 * i, &start) || code < start || !Read16(d, n, deltas + 2 * i, &delta) ||
                !Read16(d, n, ranges + 2 * i, &range))
                return 0;
            if (range == 0)
                return static_cast<WORD>(code + delta);
            // The offset counts from the range word itself.
            const size_t at = ranges + 2 * i + range + 2 * static_cast<size_t>(code - start);
            WORD glyph = 0;
            // A 0 in the glyph array stays 0; the delta is added only to nonzero entries.
            if (!Read16(d, n, at, &glyph) || glyph == 0)
                return 0;
            return static_cast<WORD>(glyph + delta);
        }
        return 0;
    }
    case 12: {
        DWORD groups = 0;
        if (!Read32(d, n, 12, &groups))
            return 0;
        // Groups are sorted by start code: search them.
        const size_t fitting = n >= 16 ? (n - 16) / 12 : 0;
        size_t lo = 0, hi = groups < fitting ? groups : fitting;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            DWORD start = 0, end = 0, glyph = 0;
            const size_t at = 16 + 12 * mid;
            if (!Read32(d, n, at, &start) || !Read32(d, n, at + 4, &end) || !Read32(d, n, at + 8, &glyph))
                return 0;
            if (code < start)
                hi = mid;
            else if (code > end)
                lo = mid + 1;
            else
                return glyph + (code - start);
        }
        return 0;
    }
    default: return 0;
    }
}

}  // namespace gdi
}  // namespace winplat
