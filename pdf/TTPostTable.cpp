#include "pdf/TTPostTable.h"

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
    if (!ok || tableLength < kHeaderSize)
        return false;
    stream.SetPosition(start);
    length = tableLength;
    return TTReadRawCopy(stream, tableLength, raw);
}

uint64_t TTPostTable::Write(LMemoryWriteStream& stream) { return TTWriteRawCopy(stream, raw, length); }
