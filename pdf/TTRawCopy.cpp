/*
 * Copies a table's bytes into a zero-padded block and writes that block back whole, so tables go
 * out as 4-byte words.
 */
#include "pdf/TTRawCopy.h"

#include <cstring>

#include "pdf/TTTable.h"

bool TTReadRawCopy(LMemoryReadStream& stream, uint64_t length, LArray<unsigned char>& raw)
{
    raw.Clear();
    if (length > stream.GetReader().GetRemaining())
        return false;
    uint64_t padded = TTRoundUpToFour(length);
    // A length of 5 gives an 8-byte block with three zero pads; a length of 0 leaves raw empty and
    // succeeds.
    if (padded == 0)
        return true;
    if (!raw.Reallocate(padded))
        return false;
    raw.SetCount(padded);
    memset(raw.GetData(), 0, padded);
    return stream.ReadBytes(raw.GetData(), length) == length;
}

uint64_t TTWriteRawCopy(LMemoryWriteStream& stream, const LArray<unsigned char>& raw, uint64_t length)
{
    uint64_t padded = TTRoundUpToFour(length);
    if (raw.GetCount() < padded)
        return 0;
    if (padded == 0)
        return 0;
    return stream.WriteBytes(raw.GetConstData(), padded) == padded ? length : 0;
}
