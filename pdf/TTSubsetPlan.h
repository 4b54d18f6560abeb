#pragma once
// TTSubsetPlan: what a subset keeps, worked out once before any table is
// written. The glyphs kept are those marked used and, through a work list,
// every component of a kept composite glyph (each glyph enters the list
// once, so cycles and deep chains cost one visit per glyph). Each kept
// glyph's bytes are its loca range clamped to glyf's bytes; the new glyf
// offsets follow from them. The table writers only read the plan.
#include <cstdint>

#include "foundation/LArray.h"

class TTFont;

class TTSubsetPlan
{
public:
    // keepAll keeps every glyph (a font whose licence forbids subsetting
    // is embedded whole). False without loca or glyf, when an array cannot be had, or when the
    // kept glyphs would need more bytes than the source glyf holds (loca
    // ranges that overlap).
    bool Build(const TTFont& font, bool keepAll);

    // loca's entries less one.
    uint64_t GetGlyphCount() const { return kept.GetCount(); }
    bool IsKept(uint64_t glyph) const { return glyph < kept.GetCount() && *kept.GetAt(glyph); }
    // The kept glyph's bytes in the source glyf: [start, end).
    uint32_t GetSourceStart(uint64_t glyph) const { return *sourceStart.GetAt(glyph); }
    uint32_t GetSourceEnd(uint64_t glyph) const { return *sourceEnd.GetAt(glyph); }
    // Bytes the glyph takes in the new glyf: its source bytes, plus a zero
    // byte when the short loca format needs an even length.
    uint32_t GetNewLength(uint64_t glyph) const { return *newOffsets.GetAt(glyph + 1) - *newOffsets.GetAt(glyph); }
    // The new loca: GetGlyphCount() + 1 offsets.
    uint32_t GetNewOffset(uint64_t index) const { return *newOffsets.GetAt(index); }
    uint64_t GetGlyfLength() const { return glyfLength; }
    uint64_t GetKeptCount() const { return keptCount; }

private:
    bool Size(uint64_t glyphs);

    LArray<bool> kept;
    LArray<unsigned int> sourceStart;
    LArray<unsigned int> sourceEnd;
    LArray<unsigned int> newOffsets;
    uint64_t glyfLength = 0;
    uint64_t keptCount = 0;
};
