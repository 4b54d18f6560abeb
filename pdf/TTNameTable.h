#pragma once
// TTNameTable ('name'): the naming table's records with their strings (up
// to 258 bytes each), and the whole table kept as read so that it is
// written back unchanged.
#include <cstdint>

#include "foundation/LArray.h"
#include "pdf/TTNameRecord.h"
#include "pdf/TTTable.h"
#include "winplat/types.h"

class TTNameTable : public TTTable
{
public:
    static constexpr uint64_t kHeaderSize = 6;
    static constexpr int kNameSize = 260;

    TTNameTable();
    // True when every record and its string lie inside the table's length
    // bytes and all were read, and the whole table was copied.
    bool Read(LMemoryReadStream& stream, uint64_t length) override;
    // The copy as read, padded; answers the length as read.
    uint64_t Write(LMemoryWriteStream& stream) override;

    // The first usable record with nameID, as text in out (terminated, at
    // most 259 characters): a Macintosh string byte by byte, a Unicode or
    // Windows string as big-endian UTF-16. False without such a record.
    bool GetName(uint16_t nameID, WCHAR out[kNameSize]) const;
    // Windows symbol-encoded records (3/0) become Unicode ones (3/1) when
    // the table has no 3/1 record; true when any record changed.
    bool PromoteSymbolNames();

    uint16_t format = 0;        // 0, or 1 with language tags
    uint16_t count = 0;         // number of records
    uint16_t stringOffset = 0;  // start of string storage from the table's start
    LArray<TTNameRecord> records;

    uint64_t length = 0;        // the table's length as read
    LArray<unsigned char> raw;  // the whole table, zero-padded to a multiple of 4
};
