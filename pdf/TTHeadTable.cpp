/*
 * Reads and writes the font header as a fixed run of big-endian fields, in the same order both
 * ways, so a header that is read and then written keeps its layout. Read stops at the first field
 * that fails. Write reports the header's 54 bytes, or 0 on any failure.
 */
#include "pdf/TTHeadTable.h"

#include "pdf/TTTag.h"

// The field sizes must add up to kSize: four 4-byte fields (16), flags and unitsPerEm (20), the
// two 8-byte dates (36), the bounding box (44) and the six trailing 2-byte fields (56 minus 2, so
// 54). A field whose type changes stops the build instead of shifting the layout.
static_assert(sizeof(TTHeadTable::version) + sizeof(TTHeadTable::fontRevision) +
                      sizeof(TTHeadTable::checkSumAdjustment) + sizeof(TTHeadTable::magicNumber) +
                      sizeof(TTHeadTable::flags) + sizeof(TTHeadTable::unitsPerEm) +
                      sizeof(TTHeadTable::created) + sizeof(TTHeadTable::modified) + 4 * sizeof(int16_t) +
                      sizeof(TTHeadTable::macStyle) + sizeof(TTHeadTable::lowestRecPPEM) +
                      sizeof(TTHeadTable::fontDirectionHint) + sizeof(TTHeadTable::indexToLocFormat) +
                      sizeof(TTHeadTable::glyphDataFormat) ==
                  TTHeadTable::kSize,
              "head layout");

TTHeadTable::TTHeadTable() : TTTable(TTTag("head")) {}

bool TTHeadTable::Read(LMemoryReadStream& stream, uint64_t length)
{
    uint64_t start = stream.GetReader().GetPosition();
    // The && chain stops at the first failed read, and every later field keeps the value it held
    // before.
    bool ok = stream.ReadFixedBE(version) && stream.ReadFixedBE(fontRevision) &&
              stream.ReadU32BE(checkSumAdjustment) && stream.ReadU32BE(magicNumber) && stream.ReadU16BE(flags) &&
              stream.ReadU16BE(unitsPerEm) && stream.ReadU64BE(created) && stream.ReadU64BE(modified) &&
              stream.ReadS16BE(xMin) && stream.ReadS16BE(yMin) && stream.ReadS16BE(xMax) && stream.ReadS16BE(yMax) &&
              stream.ReadU16BE(macStyle) && stream.ReadU16BE(lowestRecPPEM) && stream.ReadS16BE(fontDirectionHint) &&
              stream.ReadS16BE(indexToLocFormat) && stream.ReadS16BE(glyphDataFormat);
    // Every read must succeed and the bytes taken from start must come to kSize. The table must
    // also claim at least kSize bytes. Extra bytes in a longer table are never read.
    return ok && Consumed(stream, start) == kSize && length >= kSize;
}

uint64_t TTHeadTable::Write(LMemoryWriteStream& stream)
{
    bool ok = stream.WriteFixedBE(version) && stream.WriteFixedBE(fontRevision) &&
              stream.WriteU32BE(checkSumAdjustment) && stream.WriteU32BE(magicNumber) && stream.WriteU16BE(flags) &&
              stream.WriteU16BE(unitsPerEm) && stream.WriteU64BE(created) && stream.WriteU64BE(modified) &&
              stream.WriteS16BE(xMin) && stream.WriteS16BE(yMin) && stream.WriteS16BE(xMax) &&
              stream.WriteS16BE(yMax) && stream.WriteU16BE(macStyle) && stream.WriteU16BE(lowestRecPPEM) &&
              stream.WriteS16BE(fontDirectionHint) && stream.WriteS16BE(indexToLocFormat) &&
              stream.WriteS16BE(glyphDataFormat) && PadToFourBytes(stream, kSize);
    // The reported size is the unpadded 54. Any padding PadToFourBytes adds is not counted.
    return ok ? kSize : 0;
}
