#pragma once
// SFNT: the font-file helpers of the subset writer: the table directory,
// the tables with their checksums, and word sums.
#include <cstdint>

#include "foundation/LArray.h"
#include "foundation/LMemoryWriteStream.h"
#include "pdf/TTTableDirEntry.h"

class TTFont;
class TTTable;

struct SFNT {
    // Tag, checksum, offset and length of each entry, in array order.
    static bool WriteTableDirectory(const LArray<TTTableDirEntry>& directory, LMemoryWriteStream& stream);
    // Writes each of count tables at the end of the stream and fills its
    // directory entry (offset, tag, length without the pad, checksum over
    // the padded bytes, summed where they landed). The stream must be
    // positioned at its end. False at the first table that fails to write,
    // whose bytes do not all reach the stream, or that would lie beyond
    // what 32-bit offsets address.
    static bool WriteTables(TTFont& font, LArray<TTTableDirEntry>& directory, TTTable* const* tables,
                            uint64_t count, LMemoryWriteStream& stream);
    // The sum, modulo 2^32, of the size / 4 whole big-endian words.
    static uint32_t TableChecksum(const unsigned char* bytes, uint64_t size);
    // The sum of the big-endian words over size rounded up to 4, a last
    // partial word taken with zeros after its bytes (nothing is read past
    // size).
    static uint32_t SumWords(const unsigned char* bytes, uint64_t size);
};
