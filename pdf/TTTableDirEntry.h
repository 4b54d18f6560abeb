#pragma once
// TTTableDirEntry: one entry of a font file's table directory.
#include <cstdint>

#include "foundation/LArrayAllocator.h"

struct TTTableDirEntry {
    uint32_t tag = 0;       // the table's tag, big-endian characters
    uint32_t checksum = 0;  // sum of the table's big-endian uint32 words, pad included
    uint32_t offset = 0;    // from the start of the file
    uint32_t length = 0;    // the table's length without the pad

    static constexpr uint64_t kSize = 16;
};

static_assert(sizeof(TTTableDirEntry::tag) + sizeof(TTTableDirEntry::checksum) +
                      sizeof(TTTableDirEntry::offset) + sizeof(TTTableDirEntry::length) ==
                  TTTableDirEntry::kSize,
              "directory entry layout");
