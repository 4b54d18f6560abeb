/*
 * Pads a table with zero bytes to four: an n of 5 gets three, an n of 8 none.
 */
#include "pdf/TTTable.h"

bool TTTable::PadToFourBytes(LMemoryWriteStream& stream, uint64_t n)
{
    for (uint64_t i = n; i < TTRoundUpToFour(n); ++i) {
        if (!stream.WriteU8(0))
            return false;
    }
    return true;
}
