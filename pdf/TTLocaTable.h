#pragma once
// TTLocaTable ('loca'): numGlyphs + 1 offsets into glyf, held as uint32.
// The long format stores them as uint32, the short one as uint16 halves.
#include <cstdint>

#include "foundation/LArray.h"
#include "pdf/TTTable.h"

class TTLocaTable : public TTTable
{
public:
    TTLocaTable(bool isLong, uint16_t numGlyphs);
    // A new table in source's format holding a copy of its offsets; null
    // when it cannot be had.
    static TTLocaTable* CopyFrom(const TTLocaTable& source);

    // True when all numGlyphs + 1 offsets were read within length.
    bool Read(LMemoryReadStream& stream, uint64_t length) override;
    // Short offsets are written halved; a short offset that is odd or over
    // 0x1FFFE cannot be stored and fails the write.
    uint64_t Write(LMemoryWriteStream& stream) override;

    bool IsLong() const { return isLong; }
    uint64_t GetOffsetCount() const { return offsets.GetCount(); }
    uint32_t GetOffset(uint64_t index) const { return index < offsets.GetCount() ? *offsets.GetAt(index) : 0; }
    // False when index is outside the offsets.
    bool SetOffset(uint64_t index, uint32_t value);

    bool isLong;                  // head.indexToLocFormat == 1
    LArray<unsigned int> offsets;  // glyph g spans [offsets[g], offsets[g + 1]) of glyf
};
