/*
 * Reads and writes the maximum-profile table. The version field decides the size both ways:
 * 0x00010000 adds thirteen uint16 maxima after the glyph count, and anything else stops at 6
 * bytes.
 */
#include "pdf/TTMaxpTable.h"

#include "pdf/TTTag.h"

// version (4) and numGlyphs (2) make the 6-byte version 0.5 table.
static_assert(sizeof(TTMaxpTable::version) + sizeof(TTMaxpTable::numGlyphs) == TTMaxpTable::kSizeVersion05,
              "maxp 0.5 layout");
// 6 + 13 × 2 = 32 bytes for version 1.0.
static_assert(TTMaxpTable::kSizeVersion05 + 13 * sizeof(TTMaxpTable::maxPoints) == TTMaxpTable::kSizeVersion1,
              "maxp 1.0 layout");

namespace {
constexpr uint32_t kVersion1 = 0x00010000;
}

TTMaxpTable::TTMaxpTable() : TTTable(TTTag("maxp")) {}

bool TTMaxpTable::Read(LMemoryReadStream& stream, uint64_t length)
{
    uint64_t start = stream.GetReader().GetPosition();
    bool ok = stream.ReadFixedBE(version) && stream.ReadU16BE(numGlyphs);
    // Any version other than 1.0 stops after numGlyphs, and the maxima keep their earlier values.
    if (ok && version == kVersion1) {
        // The pointers follow the file's field order, so the loop reads the maxima in sequence.
        // The first failure stops the rest.
        uint16_t* fields[] = {&maxPoints,          &maxContours,           &maxCompositePoints,
                              &maxCompositeContours, &maxZones,            &maxTwilightPoints,
                              &maxStorage,         &maxFunctionDefs,       &maxInstructionDefs,
                              &maxStackElements,   &maxSizeOfInstructions, &maxComponentElements,
                              &maxComponentDepth};
        for (uint16_t* field : fields)
            ok = ok && stream.ReadU16BE(*field);
    }
    // The fields read must fit within length. A longer table's extra bytes are ignored.
    return ok && Consumed(stream, start) <= length;
}

uint64_t TTMaxpTable::Write(LMemoryWriteStream& stream)
{
    bool ok = stream.WriteFixedBE(version) && stream.WriteU16BE(numGlyphs);
    uint64_t size = kSizeVersion05;
    // Write chooses the size from version just as Read does, so a table is written back at the
    // size it was read.
    if (version == kVersion1) {
        uint16_t fields[] = {maxPoints,          maxContours,           maxCompositePoints,
                             maxCompositeContours, maxZones,            maxTwilightPoints,
                             maxStorage,         maxFunctionDefs,       maxInstructionDefs,
                             maxStackElements,   maxSizeOfInstructions, maxComponentElements,
                             maxComponentDepth};
        for (uint16_t field : fields)
            ok = ok && stream.WriteU16BE(field);
        size = kSizeVersion1;
    }
    ok = ok && PadToFourBytes(stream, size);
    return ok ? size : 0;
}
