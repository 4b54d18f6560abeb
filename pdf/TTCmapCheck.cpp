// The 'cmap' table by the TrueType format: version and numTables (uint16
// each), numTables encoding records {platformID, encodingID (uint16),
// offset (uint32) from the table's start}, then the subtables, each
// beginning with its format number.
#include "pdf/TTCmapCheck.h"

#include "foundation/LByteOrder.h"

namespace {

bool IsKnownFormat(uint16_t format)
{
    return format <= 14 && format != 1 && format != 3 && format != 5 && format != 7 && format != 9 && format != 11;
}

// A known subtable's declared length, by its format's header; false when
// the header does not fit the bytes left.
bool DeclaredLength(const unsigned char* sub, uint64_t left, uint16_t format, uint64_t& length)
{
    switch (format) {
    case 0:
    case 2:
    case 4:
    case 6:  // format, length (uint16)
        if (left < 4)
            return false;
        length = LLoadBE16(sub + 2);
        return true;
    case 8:
    case 10:
    case 12:
    case 13:  // format, reserved (uint16), length (uint32)
        if (left < 8)
            return false;
        length = LLoadBE32(sub + 4);
        return true;
    case 14:  // format (uint16), length (uint32)
        if (left < 6)
            return false;
        length = LLoadBE32(sub + 2);
        return true;
    default: return false;
    }
}

// Format 4: language, segCountX2, three search hints, endCode[n], a pad
// word, startCode[n], idDelta[n], idRangeOffset[n], then glyphIdArray.
// An idRangeOffset counts in bytes from its own place.
bool IsSoundFormat4(const unsigned char* sub, uint64_t length, uint64_t glyphCount)
{
    if (length < 16)
        return false;
    const uint64_t segments = LLoadBE16(sub + 6) / 2;
    if ((LLoadBE16(sub + 6) & 1) != 0 || segments == 0 || length < 16 + 8 * segments)
        return false;
    const uint64_t ends = 14, starts = 16 + 2 * segments, deltas = starts + 2 * segments,
                   ranges = deltas + 2 * segments;
    uint64_t previousEnd = 0;
    for (uint64_t i = 0; i < segments; ++i) {
        const uint64_t end = LLoadBE16(sub + ends + 2 * i);
        const uint64_t start = LLoadBE16(sub + starts + 2 * i);
        const uint16_t delta = LLoadBE16(sub + deltas + 2 * i);
        const uint64_t rangeAt = ranges + 2 * i;
        const uint64_t range = LLoadBE16(sub + rangeAt);
        if (start > end || (i > 0 && start <= previousEnd))
            return false;
        previousEnd = end;
        const bool last = i + 1 == segments;
        if (last && end != 0xFFFF)
            return false;
        // The closing segment of 0xFFFF alone maps nothing readers use;
        // many fonts give it an odd offset.
        if (last && start == 0xFFFF)
            continue;
        if (range == 0) {
            for (uint64_t code = start; code <= end; ++code) {
                if (static_cast<uint16_t>(code + delta) >= glyphCount)
                    return false;
            }
            continue;
        }
        if ((range & 1) != 0 || rangeAt + range + 2 * (end - start) + 2 > length)
            return false;
        for (uint64_t code = start; code <= end; ++code) {
            const uint16_t glyph = LLoadBE16(sub + rangeAt + range + 2 * (code - start));
            if (glyph != 0 && static_cast<uint16_t>(glyph + delta) >= glyphCount)
                return false;
        }
    }
    return true;
}

// Format 12: language and numGroups (uint32), then groups of startCharCode,
// endCharCode and startGlyphID (uint32 each).
bool IsSoundFormat12(const unsigned char* sub, uint64_t length, uint64_t glyphCount)
{
    if (length < 16)
        return false;
    const uint64_t groups = LLoadBE32(sub + 12);
    if (groups > (length - 16) / 12)
        return false;
    uint64_t previousEnd = 0;
    for (uint64_t i = 0; i < groups; ++i) {
        const unsigned char* group = sub + 16 + 12 * i;
        const uint64_t start = LLoadBE32(group);
        const uint64_t end = LLoadBE32(group + 4);
        const uint64_t glyph = LLoadBE32(group + 8);
        if (start > end || end > 0x10FFFF || (i > 0 && start <= previousEnd))
            return false;
        if (glyph >= glyphCount || end - start >= glyphCount - glyph)
            return false;
        previousEnd = end;
    }
    return true;
}

}  // namespace

bool TTIsSoundCmap(const unsigned char* cmap, uint64_t length, uint64_t glyphCount)
{
    if (!cmap || length < 4 || LLoadBE16(cmap) != 0)
        return false;
    const uint64_t records = LLoadBE16(cmap + 2);
    if (records == 0 || length - 4 < 8 * records)
        return false;
    const uint64_t firstSubtable = 4 + 8 * records;
    for (uint64_t i = 0; i < records; ++i) {
        const uint64_t at = LLoadBE32(cmap + 4 + 8 * i + 4);
        if (at < firstSubtable || at >= length || length - at < 2)
            return false;
        const unsigned char* sub = cmap + at;
        const uint16_t format = LLoadBE16(sub);
        uint64_t subLength = 0;
        if (!IsKnownFormat(format))
            continue;  // left to the readers that know it
        if (!DeclaredLength(sub, length - at, format, subLength))
            return false;
        if (subLength > length - at)
            return false;
        if (format == 0 && subLength < 6 + 256)
            return false;
        if (format == 4 && !IsSoundFormat4(sub, subLength, glyphCount))
            return false;
        if (format == 12 && !IsSoundFormat12(sub, subLength, glyphCount))
            return false;
    }
    return true;
}
