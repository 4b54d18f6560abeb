#pragma once
// TTSubsetPlan: what a subset keeps, worked out once before any table is
// written. The glyphs kept are those marked used and, through a work list,
// every component of a kept composite glyph (each glyph enters the list
// once, so cycles and deep chains cost one visit per glyph). Each kept
// glyph's bytes are its loca range clamped to glyf's bytes; the new glyf
// offsets follow from them. A kept composite glyph that would name itself
// again through its components (a cycle no reader can draw) is written
// empty, which breaks every cycle; so is a kept glyph whose outline does
// not fit its bytes (TTGlyph::IsSoundSimpleGlyph) or whose contour count
// is reserved, and a composite that, its components drawn in, would stand
// for more than 0xFFFF points, contours or glyphs visited. Each kept glyph
// is checked once, and one walk of the kept composites finds both the
// cycles and the sizes. The table writers only read the plan.
#include <cstdint>

#include "foundation/LArray.h"

class TTFont;

class TTSubsetPlan
{
public:
    // keepAll keeps every glyph (a font whose licence forbids subsetting
    // is embedded whole). False without loca or glyf, when an array cannot
    // be had, or when the kept glyphs would need more bytes than the
    // source glyf holds (loca ranges that overlap).
    bool Build(const TTFont& font, bool keepAll);

    // loca's entries less one.
    uint64_t GetGlyphCount() const { return glyphCount; }
    bool IsKept(uint64_t glyph) const { return glyph < glyphCount && *kept.GetAt(glyph) != kDropped; }
    // The bytes the kept glyph brings from the source glyf: [start, end);
    // none for a glyph written empty.
    uint32_t GetSourceStart(uint64_t glyph) const { return ClampedStart(glyph); }
    uint32_t GetSourceEnd(uint64_t glyph) const
    {
        return *kept.GetAt(glyph) == kEmptied ? ClampedStart(glyph) : ClampedEnd(glyph);
    }
    // Bytes the glyph takes in the new glyf: its source bytes, plus a zero
    // byte when the short loca format needs an even length.
    uint32_t GetNewLength(uint64_t glyph) const { return *newOffsets.GetAt(glyph + 1) - *newOffsets.GetAt(glyph); }
    // The new loca: GetGlyphCount() + 1 offsets.
    uint32_t GetNewOffset(uint64_t index) const { return *newOffsets.GetAt(index); }
    uint64_t GetGlyfLength() const { return glyfLength; }
    uint64_t GetKeptCount() const { return keptCount; }
    // The kept glyphs in rising order: index 0 to GetKeptCount() - 1.
    uint32_t GetKeptGlyph(uint64_t index) const { return *keptGlyphs.GetAt(index); }
    // Hands the new offsets to target (the new loca's array); the plan's
    // offsets are gone afterwards.
    void MoveNewOffsetsTo(LArray<unsigned int>& target);

private:
    static constexpr unsigned char kDropped = 0;
    static constexpr unsigned char kKept = 1;
    static constexpr unsigned char kEmptied = 2;

    uint32_t ClampedStart(uint64_t glyph) const
    {
        uint32_t start = sourceOffsets[glyph];
        return start < sourceLength ? start : static_cast<uint32_t>(sourceLength);
    }
    uint32_t ClampedEnd(uint64_t glyph) const
    {
        uint32_t start = ClampedStart(glyph);
        uint32_t end = sourceOffsets[glyph + 1];
        end = end < sourceLength ? end : static_cast<uint32_t>(sourceLength);
        return end < start ? start : end;
    }
    bool IsComposite(uint64_t glyph) const;
    // Whether a glyph's bytes hold an outline a reader can draw (or none).
    bool HoldsTogether(uint64_t glyph) const;
    void CountOutline(uint64_t glyph, uint32_t& points, uint32_t& contours) const;
    // keptGlyphs := the kept glyphs in rising order; keptCount their number.
    void ListKept();
    // Returns how many glyphs it made kept.
    uint64_t KeepComponents(LArray<unsigned int>& work, uint64_t pending);
    bool WalkComposites(LArray<unsigned int>& path);

    const unsigned int* sourceOffsets = nullptr;  // the source loca, glyphCount + 1 entries
    const unsigned char* sourceGlyf = nullptr;
    uint64_t sourceLength = 0;                    // the source glyf's bytes
    uint64_t glyphCount = 0;
    LArray<unsigned char> kept;                   // kDropped, kKept or kEmptied per glyph
    LArray<unsigned int> keptGlyphs;              // keptCount glyphs, rising
    LArray<unsigned int> newOffsets;
    uint64_t glyfLength = 0;
    uint64_t keptCount = 0;
};
