#pragma once
// TTOffsetTable: the 12-byte header at the start of a font file.
#include <cstdint>

#include "foundation/LMemoryWriteStream.h"

struct TTOffsetTable {
    uint32_t sfntVersion = 0;    // 16.16 Fixed: 0x00010000 for TrueType outlines
    uint16_t numTables = 0;      // number of entries in the table directory
    uint16_t searchRange = 0;    // 16 * (largest power of 2 <= numTables)
    uint16_t entrySelector = 0;  // log2 of that power of 2
    uint16_t rangeShift = 0;     // 16 * numTables - searchRange

    static constexpr uint64_t kSize = 12;

    // The five fields in file order; true when all were written.
    bool Write(LMemoryWriteStream& stream) const;
    // The search fields for numTables entries, as the format defines them.
    void SetSearchFields(uint16_t tables);
};

static_assert(sizeof(TTOffsetTable::sfntVersion) + sizeof(TTOffsetTable::numTables) +
                      sizeof(TTOffsetTable::searchRange) + sizeof(TTOffsetTable::entrySelector) +
                      sizeof(TTOffsetTable::rangeShift) ==
                  TTOffsetTable::kSize,
              "offset table layout");
