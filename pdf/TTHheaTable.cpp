/*
 * Reads and writes the horizontal header field by field in big-endian order, with the reserved
 * words handled one at a time in a loop. Only version 1.0 is held to the 36-byte layout when read.
 * Write always emits the same fields and reports 36.
 */
#include "pdf/TTHheaTable.h"

#include "pdf/TTTag.h"

// Adds up to 36 bytes: version 4, three metrics 6 (10), advanceWidthMax 2 (12), six int16 fields
// 12 (24), reserved 8 (32), metricDataFormat 2 (34), numberOfHMetrics 2 (36).
static_assert(sizeof(TTHheaTable::version) + 3 * sizeof(int16_t) + sizeof(TTHheaTable::advanceWidthMax) +
                      6 * sizeof(int16_t) + sizeof(TTHheaTable::reserved) +
                      sizeof(TTHheaTable::metricDataFormat) + sizeof(TTHheaTable::numberOfHMetrics) ==
                  TTHheaTable::kSize,
              "hhea layout");

TTHheaTable::TTHheaTable() : TTTable(TTTag("hhea")) {}

bool TTHheaTable::Read(LMemoryReadStream& stream, uint64_t length)
{
    uint64_t start = stream.GetReader().GetPosition();
    bool ok = stream.ReadFixedBE(version) && stream.ReadS16BE(ascender) && stream.ReadS16BE(descender) &&
              stream.ReadS16BE(lineGap) && stream.ReadU16BE(advanceWidthMax) &&
              stream.ReadS16BE(minLeftSideBearing) && stream.ReadS16BE(minRightSideBearing) &&
              stream.ReadS16BE(xMaxExtent) && stream.ReadS16BE(caretSlopeRise) && stream.ReadS16BE(caretSlopeRun) &&
              stream.ReadS16BE(caretOffset);
    // Once ok is false, the && skips the remaining reserved reads, so the first failure stops the
    // table.
    for (int16_t& word : reserved)
        ok = ok && stream.ReadS16BE(word);
    ok = ok && stream.ReadS16BE(metricDataFormat) && stream.ReadU16BE(numberOfHMetrics);
    if (!ok)
        return false;
    // Only 0x00010000 must have taken exactly kSize bytes inside a length of at least kSize. Any
    // other version passes as soon as its fields read.
    if (version == 0x00010000)
        return Consumed(stream, start) == kSize && length >= kSize;
    return true;
}

uint64_t TTHheaTable::Write(LMemoryWriteStream& stream)
{
    bool ok = stream.WriteFixedBE(version) && stream.WriteS16BE(ascender) && stream.WriteS16BE(descender) &&
              stream.WriteS16BE(lineGap) && stream.WriteU16BE(advanceWidthMax) &&
              stream.WriteS16BE(minLeftSideBearing) && stream.WriteS16BE(minRightSideBearing) &&
              stream.WriteS16BE(xMaxExtent) && stream.WriteS16BE(caretSlopeRise) &&
              stream.WriteS16BE(caretSlopeRun) && stream.WriteS16BE(caretOffset);
    for (int16_t word : reserved)
        ok = ok && stream.WriteS16BE(word);
    ok = ok && stream.WriteS16BE(metricDataFormat) && stream.WriteU16BE(numberOfHMetrics) &&
         PadToFourBytes(stream, kSize);
    // Reports kSize whatever the version, since the same fields are always written.
    return ok ? kSize : 0;
}
