#include "pdf/TTSubsetPlan.h"

#include "pdf/TTComponentIterator.h"
#include "pdf/TTFont.h"

bool TTSubsetPlan::Size(uint64_t glyphs)
{
    if (!kept.Reallocate(glyphs) || !sourceStart.Reallocate(glyphs) || !sourceEnd.Reallocate(glyphs) ||
        !newOffsets.Reallocate(glyphs + 1))
        return false;
    kept.SetCount(glyphs);
    sourceStart.SetCount(glyphs);
    sourceEnd.SetCount(glyphs);
    newOffsets.SetCount(glyphs + 1);
    return true;
}

bool TTSubsetPlan::Build(const TTFont& font, bool keepAll)
{
    glyfLength = 0;
    keptCount = 0;
    if (font.locaTable.IsNull() || font.glyfTable.IsNull())
        return false;
    const TTLocaTable& loca = *font.locaTable.Get();
    const TTRawTable& glyf = *font.glyfTable.Get();
    if (loca.GetOffsetCount() == 0)
        return false;
    uint64_t glyphs = loca.GetOffsetCount() - 1;
    if (!Size(glyphs))
        return false;
    uint64_t sourceLength = glyf.GetLength();
    for (uint64_t g = 0; g < glyphs; ++g) {
        uint64_t start = loca.GetOffset(g) < sourceLength ? loca.GetOffset(g) : sourceLength;
        uint64_t end = loca.GetOffset(g + 1) < sourceLength ? loca.GetOffset(g + 1) : sourceLength;
        *sourceStart.At(g) = static_cast<uint32_t>(start);
        *sourceEnd.At(g) = static_cast<uint32_t>(end < start ? start : end);
        *kept.At(g) = false;
    }

    // The closure: marked glyphs, then components of kept composites.
    LArray<unsigned int> work;
    if (glyphs > 0 && !work.Reallocate(glyphs))
        return false;
    uint64_t pending = 0;
    const LArray<bool>& used = font.GetGlyphUsedFlags();
    for (uint64_t g = 0; g < glyphs && (keepAll || g < used.GetCount()); ++g) {
        if (keepAll || *used.GetAt(g)) {
            *kept.At(g) = true;
            *work.At(pending++) = static_cast<unsigned int>(g);
        }
    }
    while (pending > 0) {
        uint64_t g = *work.GetAt(--pending);
        TTComponentIterator components(glyf.GetBytes() + GetSourceStart(g), GetSourceEnd(g) - GetSourceStart(g));
        uint16_t component = 0;
        while (components.Next(component)) {
            if (component < glyphs && !*kept.GetAt(component)) {
                *kept.At(component) = true;
                *work.At(pending++) = component;
            }
        }
    }

    // The new offsets. Short offsets are stored halved, so every glyph
    // takes an even number of bytes there.
    uint64_t limit = loca.IsLong() ? sourceLength : (sourceLength + 1) & ~static_cast<uint64_t>(1);
    uint64_t offset = 0;
    for (uint64_t g = 0; g < glyphs; ++g) {
        *newOffsets.At(g) = static_cast<uint32_t>(offset);
        if (!*kept.GetAt(g))
            continue;
        ++keptCount;
        uint64_t size = GetSourceEnd(g) - GetSourceStart(g);
        if (!loca.IsLong())
            size = (size + 1) & ~static_cast<uint64_t>(1);
        offset += size;
        if (offset > limit)
            return false;
    }
    *newOffsets.At(glyphs) = static_cast<uint32_t>(offset);
    glyfLength = offset;
    return true;
}
