#include "pdf/TTSfnt.h"

#include <cstring>

#include "foundation/LByteOrder.h"
#include "pdf/TTRawTable.h"

bool SFNT::WriteTableDirectory(const LArray<TTTableDirEntry>& directory, LMemoryWriteStream& stream)
{
    for (uint64_t i = 0; i < directory.GetCount(); ++i) {
        const TTTableDirEntry* entry = directory.GetAt(i);
        unsigned char bytes[16];
        LStoreBE32(bytes, entry->tag);
        LStoreBE32(bytes + 4, entry->checksum);
        LStoreBE32(bytes + 8, entry->offset);
        LStoreBE32(bytes + 12, entry->length);
        if (stream.WriteBytes(bytes, sizeof bytes) != sizeof bytes)
            return false;
    }
    return true;
}

bool SFNT::WriteTables(TTFont&, LArray<TTTableDirEntry>& directory, TTTable* const* tables, uint64_t count,
                       LMemoryWriteStream& stream)
{
    if (directory.GetCount() < count)
        return false;
    LMemoryWriter& writer = stream.GetWriter();
    if (writer.GetPosition() != writer.GetSize())
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        TTTableDirEntry* entry = directory.At(i);
        uint64_t position = writer.GetPosition();
        if (position > UINT32_MAX)
            return false;
        entry->offset = static_cast<uint32_t>(position);
        // Each table writes itself straight after the last one; its
        // checksum is then taken over the bytes where they landed.
        uint64_t length = tables[i]->Write(stream);
        uint64_t written = writer.GetPosition() - position;
        // Only a raw table may be empty (a glyf with no glyph kept); any
        // other 0 is a failed write.
        const TTRawTable* raw = dynamic_cast<const TTRawTable*>(tables[i]);
        bool empty = raw && raw->GetLength() == 0;
        if ((length == 0 && !empty) || length > UINT32_MAX || written < length || writer.GetSize() != writer.GetPosition())
            return false;
        entry->tag = tables[i]->GetTag();
        entry->length = static_cast<uint32_t>(length);
        entry->checksum = TableChecksum(writer.GetBytes() + position, written);
    }
    return true;
}

uint32_t SFNT::TableChecksum(const unsigned char* bytes, uint64_t size)
{
    // Summed by byte lanes: the even and the odd bytes of 64-bit blocks
    // gather in 16-bit lanes, emptied every 256 blocks before a lane can
    // carry (256 x 255 < 65536). A word's first byte counts 2^24, its
    // second 2^16, then 2^8 and 1, so the lanes give the sum of the
    // big-endian words without loading them byte by byte.
    uint64_t blocks = size / 8;
    uint32_t sum = 0;
    uint64_t i = 0;
    while (i < blocks) {
        uint64_t end = blocks - i > 256 ? i + 256 : blocks;
        uint64_t even = 0, odd = 0;
        for (; i < end; ++i) {
            uint64_t block;
            memcpy(&block, bytes + 8 * i, 8);
            if (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
                block = __builtin_bswap64(block);
            even += block & 0x00FF00FF00FF00FFull;
            odd += (block >> 8) & 0x00FF00FF00FF00FFull;
        }
        // Little-endian lanes: bytes 0 and 4 (first of a word), 2 and 6
        // (third), in even; 1 and 5 (second), 3 and 7 (fourth), in odd.
        uint32_t first = static_cast<uint32_t>((even & 0xFFFF) + ((even >> 32) & 0xFFFF));
        uint32_t third = static_cast<uint32_t>(((even >> 16) & 0xFFFF) + (even >> 48));
        uint32_t second = static_cast<uint32_t>((odd & 0xFFFF) + ((odd >> 32) & 0xFFFF));
        uint32_t fourth = static_cast<uint32_t>(((odd >> 16) & 0xFFFF) + (odd >> 48));
        sum += (first << 24) + (second << 16) + (third << 8) + fourth;
    }
    if (size / 4 > 2 * blocks)
        sum += LLoadBE32(bytes + 8 * blocks);
    return sum;
}

uint32_t SFNT::SumWords(const unsigned char* bytes, uint64_t size)
{
    uint32_t sum = TableChecksum(bytes, size);
    uint64_t whole = size & ~static_cast<uint64_t>(3);
    if (whole < size) {
        unsigned char last[4] = {};
        for (uint64_t i = whole; i < size; ++i)
            last[i - whole] = bytes[i];
        sum += LLoadBE32(last);
    }
    return sum;
}
