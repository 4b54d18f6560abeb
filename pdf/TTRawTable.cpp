/*
 * Keeps a table as bytes through the raw-copy helpers and lets a table be built by appending;
 * length counts the used bytes and data's count is the block.
 */
#include "pdf/TTRawTable.h"

#include <cstring>

#include "pdf/TTRawCopy.h"

TTRawTable::TTRawTable(uint32_t tag) : TTTable(tag) {}

bool TTRawTable::Read(LMemoryReadStream& stream, uint64_t tableLength)
{
    length = 0;
    if (!TTReadRawCopy(stream, tableLength, data))
        return false;
    length = tableLength;
    return true;
}

uint64_t TTRawTable::Write(LMemoryWriteStream& stream) { return TTWriteRawCopy(stream, data, length); }

bool TTRawTable::Reserve(uint64_t capacity)
{
    uint64_t padded = TTRoundUpToFour(capacity);
    if (padded <= data.GetCount())
        return true;
    unsigned char* block = static_cast<unsigned char*>(LCheckedAlloc(padded));
    if (!block)
        return false;
    uint64_t kept = data.GetCount();
    if (kept > 0)
        memcpy(block, data.GetConstData(), kept);
    // Zeroing the new tail keeps every byte after length zero, which Append relies on, since it
    // copies only the n bytes given.
    memset(block + kept, 0, padded - kept);
    data.Adopt(block, padded);
    return true;
}

uint64_t TTRawTable::Append(const void* bytes, uint64_t n, bool clearFirst)
{
    if (clearFirst) {
        // Zeroing the whole block keeps old contents from surviving as pad bytes after the new
        // length.
        if (data.GetCount() > 0)
            memset(data.GetData(), 0, data.GetCount());
        length = 0;
        appendRefused = false;
    }
    uint64_t before = length;
    if (n == 0)
        return before;
    uint64_t needed = before + n;
    if (TTRoundUpToFour(needed) > data.GetCount()) {
        // Grows by half again at least, so that a table appended to glyph by
        // glyph is not copied once per glyph.
        uint64_t grown = data.GetCount() + data.GetCount() / 2;
        // With a 100-byte block and 120 needed, 150 is asked first and then exactly 120; when both
        // fail the refusal is recorded and length is left unchanged.
        if (!Reserve(needed > grown ? needed : grown) && !Reserve(needed)) {
            appendRefused = true;
            return before;
        }
    }
    memcpy(data.GetData() + before, bytes, n);
    length = needed;
    return before;
}
