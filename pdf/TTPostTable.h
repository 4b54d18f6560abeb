#pragma once
// TTPostTable ('post'): the PostScript header (32 bytes) parsed, and the
// whole table kept as read so that it is written back unchanged.
#include <cstdint>

#include "foundation/LArray.h"
#include "pdf/TTTable.h"

class TTPostTable : public TTTable
{
public:
    static constexpr uint64_t kHeaderSize = 32;

    TTPostTable();
    // True when the header was read and all length bytes were copied.
    bool Read(LMemoryReadStream& stream, uint64_t length) override;
    // The copy as read, padded; answers the length as read.
    uint64_t Write(LMemoryWriteStream& stream) override;
    // For version 2.0: whether its numGlyphs name indexes and its names
    // (Pascal strings to the table's end) lie within the table and every
    // index past the 258 standard names names one of them. True for the
    // other versions, which carry no names here.
    bool HasSoundGlyphNames() const;

    uint32_t version = 0;             // 16.16 Fixed: 1.0, 2.0, 2.5 or 3.0
    uint32_t italicAngle = 0;         // 16.16 Fixed, degrees counter-clockwise from vertical
    int16_t underlinePosition = 0;    // top of the underline, design units
    int16_t underlineThickness = 0;   // underline thickness, design units
    uint32_t isFixedPitch = 0;        // non-zero for a monospaced font
    uint32_t minMemType42 = 0;        // memory hints for PostScript printers
    uint32_t maxMemType42 = 0;
    uint32_t minMemType1 = 0;
    uint32_t maxMemType1 = 0;

    uint64_t length = 0;              // the table's length as read
    LArray<unsigned char> raw;        // the whole table, zero-padded to a multiple of 4
};
