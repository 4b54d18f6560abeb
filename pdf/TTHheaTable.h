#pragma once
// TTHheaTable ('hhea'): the horizontal header, 36 bytes in version 1.0.
#include <cstdint>

#include "pdf/TTTable.h"

class TTHheaTable : public TTTable
{
public:
    static constexpr uint64_t kSize = 36;

    TTHheaTable();
    // True when every field was read; for version 1.0 the table must also
    // be at least 36 bytes long.
    bool Read(LMemoryReadStream& stream, uint64_t length) override;
    uint64_t Write(LMemoryWriteStream& stream) override;

    uint32_t version = 0;              // 16.16 Fixed, 1.0
    int16_t ascender = 0;              // typographic ascent, design units
    int16_t descender = 0;             // typographic descent (negative below the baseline)
    int16_t lineGap = 0;               // typographic line gap
    uint16_t advanceWidthMax = 0;      // largest advance in hmtx
    int16_t minLeftSideBearing = 0;    // smallest left bearing of glyphs with contours
    int16_t minRightSideBearing = 0;   // smallest advance - lsb - (xMax - xMin)
    int16_t xMaxExtent = 0;            // largest lsb + (xMax - xMin)
    int16_t caretSlopeRise = 0;        // caret slope: 1 for upright
    int16_t caretSlopeRun = 0;         // caret slope: 0 for upright
    int16_t caretOffset = 0;           // caret shift for slanted fonts
    int16_t reserved[4] = {};          // 0
    int16_t metricDataFormat = 0;      // 0
    uint16_t numberOfHMetrics = 0;     // advance/bearing pairs in hmtx
};
