#pragma once
// TTCollectionHeader: the header of a font collection file ('ttcf'),
// offered for reading such files; the writer itself embeds single fonts.
#include <cstdint>

#include "foundation/LArray.h"
#include "foundation/LMemoryReadStream.h"

class TTCollectionHeader
{
public:
    // Reads the header from the stream's position. A file that is not a
    // collection answers whether its first four bytes were there; a
    // collection answers whether every field of its version was read.
    bool Read(LMemoryReadStream& stream);

    uint32_t tag = 0;               // 'ttcf'
    uint32_t version = 0;           // 16.16 Fixed: 1.0 or 2.0
    LArray<unsigned int> offsets;   // per font, its offset table's offset in the file
    uint32_t dsigTag = 0;           // version 2.0: 'DSIG' or 0
    uint32_t dsigLength = 0;        // version 2.0: length of the signature
    uint32_t dsigOffset = 0;        // version 2.0: offset of the signature
};
