#pragma once
// TTNameRecord: one record of the name table (12 bytes in the file) and
// the start of its string as read.
#include <cstdint>

#include "foundation/LArrayAllocator.h"

struct TTNameRecord {
    static constexpr uint64_t kSize = 12;
    // The longest string kept; longer ones are cut to it.
    static constexpr uint64_t kMaxString = 258;

    uint16_t platformID = 0;  // 0 Unicode, 1 Macintosh, 3 Windows
    uint16_t encodingID = 0;  // per platform; 3/1 is UTF-16 BMP, 3/0 symbol
    uint16_t languageID = 0;  // per platform; 0x0409 English (United States)
    uint16_t nameID = 0;      // 1 family, 2 subfamily, 4 full name, 6 PostScript name, ...
    uint16_t length = 0;      // string bytes; after reading, the bytes kept
    uint16_t offset = 0;      // from the table's string storage

    unsigned char text[kMaxString + 2] = {};  // the string as kept, then two zero bytes
};

static_assert(sizeof(TTNameRecord::platformID) + sizeof(TTNameRecord::encodingID) +
                      sizeof(TTNameRecord::languageID) + sizeof(TTNameRecord::nameID) +
                      sizeof(TTNameRecord::length) + sizeof(TTNameRecord::offset) ==
                  TTNameRecord::kSize,
              "name record layout");
