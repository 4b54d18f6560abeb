#pragma once
// TTMaxpTable ('maxp'): the glyph count and, in version 1.0, the maxima
// a TrueType rasterizer allocates for; 6 bytes in version 0.5, 32 in 1.0.
#include <cstdint>

#include "pdf/TTTable.h"

class TTMaxpTable : public TTTable
{
public:
    static constexpr uint64_t kSizeVersion05 = 6;
    static constexpr uint64_t kSizeVersion1 = 32;

    TTMaxpTable();
    // True when every field of the version was read within length bytes.
    bool Read(LMemoryReadStream& stream, uint64_t length) override;
    uint64_t Write(LMemoryWriteStream& stream) override;

    uint16_t GetNumGlyphs() const { return numGlyphs; }

    uint32_t version = 0;                 // 16.16 Fixed: 0x00005000 (CFF) or 0x00010000 (TrueType)
    uint16_t numGlyphs = 0;               // number of glyphs in the font
    uint16_t maxPoints = 0;               // points in a simple glyph, at most
    uint16_t maxContours = 0;             // contours in a simple glyph, at most
    uint16_t maxCompositePoints = 0;      // points in a composite glyph, at most
    uint16_t maxCompositeContours = 0;    // contours in a composite glyph, at most
    uint16_t maxZones = 0;                // 1 without, 2 with the twilight zone
    uint16_t maxTwilightPoints = 0;       // points in zone 0
    uint16_t maxStorage = 0;              // storage area locations
    uint16_t maxFunctionDefs = 0;         // FDEFs
    uint16_t maxInstructionDefs = 0;      // IDEFs
    uint16_t maxStackElements = 0;        // stack depth
    uint16_t maxSizeOfInstructions = 0;   // bytes of glyph instructions
    uint16_t maxComponentElements = 0;    // components at the top level of a composite
    uint16_t maxComponentDepth = 0;       // levels of composite nesting
};
