#pragma once
// TTHeadTable ('head'): the font header, 54 bytes.
#include <cstdint>

#include "pdf/TTTable.h"

class TTHeadTable : public TTTable
{
public:
    static constexpr uint64_t kSize = 54;

    TTHeadTable();
    // True when all 54 bytes were read and length is at least 54; a longer
    // table is read as its first 54 bytes.
    bool Read(LMemoryReadStream& stream, uint64_t length) override;
    uint64_t Write(LMemoryWriteStream& stream) override;

    uint16_t GetMacStyle() const { return macStyle; }
    void SetCheckSumAdjustment(uint32_t value) { checkSumAdjustment = value; }

    uint32_t version = 0;             // 16.16 Fixed, 1.0
    uint32_t fontRevision = 0;        // 16.16 Fixed, set by the font's maker
    uint32_t checkSumAdjustment = 0;  // 0xB1B0AFBA minus the sum of the whole file
    uint32_t magicNumber = 0;         // 0x5F0F3CF5
    uint16_t flags = 0;               // bit 0: baseline at y 0; bit 1: left bearing at x 0; ...
    uint16_t unitsPerEm = 0;          // design units per em, 16 to 16384
    uint64_t created = 0;             // seconds since 1904-01-01
    uint64_t modified = 0;            // seconds since 1904-01-01
    int16_t xMin = 0;                 // bounding box of all glyphs, design units
    int16_t yMin = 0;
    int16_t xMax = 0;
    int16_t yMax = 0;
    uint16_t macStyle = 0;            // bit 0 bold, bit 1 italic
    uint16_t lowestRecPPEM = 0;       // smallest readable size in pixels
    int16_t fontDirectionHint = 0;    // 2: left to right with neutrals (deprecated)
    int16_t indexToLocFormat = 0;     // 0: short loca offsets, 1: long
    int16_t glyphDataFormat = 0;      // 0
};
