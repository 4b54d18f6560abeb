#include "pdf/TTSfnt.h"

#include "foundation/LByteOrder.h"
#include "foundation/LStreamInstance.h"
#include "pdf/TTRawTable.h"

bool SFNT::WriteTableDirectory(const LArray<TTTableDirEntry>& directory, LMemoryWriteStream& stream)
{
    for (uint64_t i = 0; i < directory.GetCount(); ++i) {
        const TTTableDirEntry* entry = directory.GetAt(i);
        if (!stream.WriteU32BE(entry->tag) || !stream.WriteU32BE(entry->checksum) ||
            !stream.WriteU32BE(entry->offset) || !stream.WriteU32BE(entry->length))
            return false;
    }
    return true;
}

bool SFNT::WriteTables(TTFont&, LArray<TTTableDirEntry>& directory, TTTable* const* tables, uint64_t count,
                       LMemoryWriteStream& stream)
{
    if (directory.GetCount() < count)
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        TTTableDirEntry* entry = directory.At(i);
        uint64_t position = stream.GetWriter().GetPosition();
        if (position > UINT32_MAX)
            return false;
        entry->offset = static_cast<uint32_t>(position);
        LArray<unsigned char> scratch;
        uint64_t length = 0;
        {
            LMemoryWriteStreamInstance tableStream;
            tableStream.GetWriter().Attach(scratch);
            length = tables[i]->Write(tableStream);
        }
        // Only a raw table may be empty (a glyf with no glyph kept); any
        // other 0 is a failed write.
        const TTRawTable* raw = dynamic_cast<const TTRawTable*>(tables[i]);
        bool empty = raw && raw->GetLength() == 0;
        if ((length == 0 && !empty) || length > UINT32_MAX || scratch.GetCount() < length)
            return false;
        entry->tag = tables[i]->GetTag();
        entry->length = static_cast<uint32_t>(length);
        entry->checksum = TableChecksum(scratch.GetConstData(), scratch.GetCount());
        if (stream.WriteBytes(scratch.GetConstData(), scratch.GetCount()) != scratch.GetCount())
            return false;
    }
    return true;
}

uint32_t SFNT::TableChecksum(const unsigned char* bytes, uint64_t size)
{
    uint32_t sum = 0;
    for (uint64_t i = 0; i + 4 <= size; i += 4)
        sum += LLoadBE32(bytes + i);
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
