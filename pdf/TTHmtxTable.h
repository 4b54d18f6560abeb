#pragma once
// TTHmtxTable ('hmtx'): numberOfHMetrics advance/bearing pairs, then a
// left side bearing for each later glyph. Sized from maxp and hhea at
// construction.
#include <cstdint>

#include "foundation/LArray.h"
#include "pdf/TTLongHorMetric.h"
#include "pdf/TTTable.h"

class TTHmtxTable : public TTTable
{
public:
    TTHmtxTable(uint16_t numGlyphs, uint16_t numberOfHMetrics);
    // True when every pair was read within length. Bearings that the table
    // is too short for are not read; they stay 0.
    bool Read(LMemoryReadStream& stream, uint64_t length) override;
    uint64_t Write(LMemoryWriteStream& stream) override;

    // The advance of glyph in design units: its own pair's below
    // numberOfHMetrics, the last pair's after it; false without pairs.
    bool GetAdvance(uint32_t glyph, uint16_t& advance) const;
    uint64_t GetMetricCount() const { return metrics.GetCount(); }
    uint64_t GetBearingCount() const { return leftSideBearings.GetCount(); }

    LArray<TTLongHorMetric> metrics;  // numberOfHMetrics pairs
    LArray<short> leftSideBearings;   // numGlyphs - numberOfHMetrics bearings
};
