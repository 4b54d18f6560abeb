#pragma once
// TTRawTable: a table kept as its bytes ('cmap', 'glyf', 'cvt ', 'fpgm',
// 'prep'), and the glyf that the subset writer builds.
//
// The block holds at least length rounded up to 4 bytes; the bytes after
// length up to that multiple of 4 are always 0, so the table is written and
// checksummed as whole words. A block may be reserved larger, so that a
// table built by appending is allocated once.
#include <cstdint>

#include "foundation/LArray.h"
#include "pdf/TTTable.h"

class TTRawTable : public TTTable
{
public:
    explicit TTRawTable(uint32_t tag);
    // True when exactly length bytes were read; a length beyond the bytes
    // present fails before anything is allocated.
    bool Read(LMemoryReadStream& stream, uint64_t length) override;
    // The bytes up to length rounded up to 4; answers length (0 for an
    // empty table or a failed write).
    uint64_t Write(LMemoryWriteStream& stream) override;

    // Empties the table when clearFirst, then appends n bytes at length and
    // answers the length before them. When the block cannot grow nothing
    // is appended and the old length is answered; IsAppendRefused tells.
    uint64_t Append(const void* bytes, uint64_t n, bool clearFirst);
    // Makes the block hold at least capacity bytes (rounded up to 4), the
    // contents kept; false when it cannot be had.
    bool Reserve(uint64_t capacity);
    bool IsAppendRefused() const { return appendRefused; }

    uint64_t GetLength() const { return length; }
    const unsigned char* GetBytes() const { return data.GetConstData(); }

    uint64_t length = 0;          // the table's length in bytes, without the pad
    LArray<unsigned char> data;   // the bytes, zero-padded; count = the block's size

private:
    bool appendRefused = false;
};
