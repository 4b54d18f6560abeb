/*
 * Parses the 'post' header for its version and metrics, then rewinds and keeps the whole table as
 * raw bytes, which Write emits unchanged. HasSoundGlyphNames checks the version 2.0 name data
 * inside that copy.
 */
#include "pdf/TTPostTable.h"

#include "foundation/LByteOrder.h"

#include "pdf/TTRawCopy.h"
#include "pdf/TTTag.h"

static_assert(sizeof(TTPostTable::version) + sizeof(TTPostTable::italicAngle) +
                      sizeof(TTPostTable::underlinePosition) + sizeof(TTPostTable::underlineThickness) +
                      sizeof(TTPostTable::isFixedPitch) + sizeof(TTPostTable::minMemType42) +
                      sizeof(TTPostTable::maxMemType42) + sizeof(TTPostTable::minMemType1) +
                      sizeof(TTPostTable::maxMemType1) ==
                  TTPostTable::kHeaderSize,
              "post header layout");

TTPostTable::TTPostTable() : TTTable(TTTag("post")) {}

bool TTPostTable::Read(LMemoryReadStream& stream, uint64_t tableLength)
{
    uint64_t start = stream.GetReader().GetPosition();
    bool ok = stream.ReadFixedBE(version) && stream.ReadFixedBE(italicAngle) &&
              stream.ReadS16BE(underlinePosition) && stream.ReadS16BE(underlineThickness) &&
              stream.ReadU32BE(isFixedPitch) && stream.ReadU32BE(minMemType42) && stream.ReadU32BE(maxMemType42) &&
              stream.ReadU32BE(minMemType1) && stream.ReadU32BE(maxMemType1);
    // The 32 header bytes may have come from past a shorter table, so a length under the header
    // size is refused here.
    if (!ok || tableLength < kHeaderSize)
        return false;
    // The copy starts at the table's first byte, header included, so the raw bytes match what was
    // read.
    stream.SetPosition(start);
    length = tableLength;
    return TTReadRawCopy(stream, tableLength, raw);
}

uint64_t TTPostTable::Write(LMemoryWriteStream& stream) { return TTWriteRawCopy(stream, raw, length); }

bool TTPostTable::HasSoundGlyphNames() const
{
    if (version != 0x00020000)
        return true;
    // After the header: numGlyphs (uint16), glyphNameIndex[numGlyphs],
    // then the names, each a length byte and its characters.
    const unsigned char* bytes = raw.GetConstData();
    // raw is empty after a failed read, and the count check keeps every access within the copy.
    if (!bytes || length < kHeaderSize + 2 || raw.GetCount() < length)
        return false;
    const uint64_t glyphs = LLoadBE16(bytes + kHeaderSize);
    const uint64_t names = kHeaderSize + 2 + 2 * glyphs;
    if (names > length)
        return false;
    uint64_t count = 0;
    // Each step skips a length byte and its characters; for the bytes 3 'a' 'b' 'c' 0 that gives
    // two names, and a name running past length fails.
    for (uint64_t at = names; at < length; ++count) {
        at += 1 + uint64_t(bytes[at]);
        if (at > length)
            return false;
    }
    constexpr uint64_t kStandardNames = 258;
    for (uint64_t g = 0; g < glyphs; ++g) {
        const uint64_t index = LLoadBE16(bytes + kHeaderSize + 2 + 2 * g);
        // Indexes below 258 name standard glyphs and the rest pick among count names, so with 2
        // names 259 is the highest accepted.
        if (index >= kStandardNames + count)
            return false;
    }
    return true;
}
