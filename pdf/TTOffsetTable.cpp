/*
 * Writes the sfnt header and derives its binary-search fields from a table count.
 */
#include "pdf/TTOffsetTable.h"

bool TTOffsetTable::Write(LMemoryWriteStream& stream) const
{
    return stream.WriteFixedBE(sfntVersion) && stream.WriteU16BE(numTables) && stream.WriteU16BE(searchRange) &&
           stream.WriteU16BE(entrySelector) && stream.WriteU16BE(rangeShift);
}

// For 9 tables: power 8, log2 3, searchRange 128, entrySelector 3, rangeShift 16; for 0 tables all
// three are 0.
void TTOffsetTable::SetSearchFields(uint16_t tables)
{
    numTables = tables;
    uint16_t power = 1;
    uint16_t log2 = 0;
    while (tables > 0 && power * 2u <= tables) {
        power = static_cast<uint16_t>(power * 2);
        ++log2;
    }
    searchRange = tables > 0 ? static_cast<uint16_t>(16 * power) : 0;
    entrySelector = tables > 0 ? log2 : 0;
    rangeShift = static_cast<uint16_t>(16 * tables - searchRange);
}
