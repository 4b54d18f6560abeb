/*
 * Records which glyphs a document uses and the character each glyph first stood for.
 * InitGlyphUsage must size the arrays before MarkGlyphUsed marks anything. A composite glyph's
 * components are reached through markWork, a stack with room for every glyph, and each component
 * is marked once, with no character.
 */
#include "pdf/TTFont.h"

#include <cstring>

#include "pdf/TTComponentIterator.h"

bool TTFont::InitGlyphUsage()
{
    glyphUsed.Clear();
    glyphUnicode.Clear();
    markWork.Clear();
    usedGlyphCount = 0;
    missingCharacters.Clear();
    missingSlots.Clear();
    missingCount = 0;
    if (maxpTable.IsNull())
        return false;
    uint64_t count = maxpTable.Get()->numGlyphs;
    // With no glyphs the arrays stay empty and every later mark is refused.
    if (count == 0)
        return true;
    // Every glyph enters the work list at most once, when it is marked.
    if (!glyphUsed.Reallocate(count) || !glyphUnicode.Reallocate(count) || !markWork.Reallocate(count)) {
        // All three are emptied together so that their sizes still agree, which MarkGlyphUsed
        // tests.
        glyphUsed.Clear();
        glyphUnicode.Clear();
        markWork.Clear();
        return false;
    }
    glyphUsed.SetCount(count);
    glyphUnicode.SetCount(count);
    markWork.SetCount(count);
    memset(glyphUsed.GetData(), 0, count * sizeof(bool));
    memset(glyphUnicode.GetData(), 0, count * sizeof(unsigned short));
    return true;
}

unsigned short TTFont::GetUnicodeValue(uint64_t glyph) const
{
    return glyph < glyphUnicode.GetCount() ? *glyphUnicode.GetAt(glyph) : 0;
}

bool TTFont::MarkGlyphUsed(uint64_t glyph, unsigned short unit)
{
    uint64_t count = glyphUsed.GetCount();
    // Before InitGlyphUsage, or after it failed, nothing can be marked.
    if (glyph >= count || glyphUnicode.GetCount() != count || markWork.GetCount() < count)
        return false;
    if (*glyphUsed.GetAt(glyph)) {
        // An earlier mark with unit 0, from a component or a missing character, takes the first
        // real unit given later.
        if (*glyphUnicode.GetAt(glyph) == 0)
            *glyphUnicode.At(glyph) = unit;
        return true;
    }
    *glyphUsed.At(glyph) = true;
    *glyphUnicode.At(glyph) = unit;
    ++usedGlyphCount;
    // The glyph stays counted as used even when its components cannot be followed.
    if (locaTable.IsNull() || glyfTable.IsNull())
        return false;
    // Components are marked as they are found and queued for their own
    // components, so nesting costs no stack and a cycle ends.
    const TTLocaTable& loca = *locaTable.Get();
    const TTRawTable& glyf = *glyfTable.Get();
    uint64_t pending = 0;
    *markWork.At(pending++) = static_cast<unsigned int>(glyph);
    while (pending > 0) {
        uint64_t g = *markWork.GetAt(--pending);
        uint64_t start = loca.GetOffset(g);
        uint64_t end = loca.GetOffset(g + 1);
        // A glyph with no bytes, or one whose end lies past glyf, has no components read.
        if (g + 1 >= loca.GetOffsetCount() || end <= start || end > glyf.GetLength())
            continue;
        TTComponentIterator components(glyf.GetBytes() + start, end - start);
        uint16_t component = 0;
        while (components.Next(component)) {
            // A glyph that is already marked is not queued again, so each glyph enters once,
            // pending never exceeds count, and a cycle ends.
            if (component >= count || *glyphUsed.GetAt(component))
                continue;
            *glyphUsed.At(component) = true;
            *glyphUnicode.At(component) = 0;
            ++usedGlyphCount;
            *markWork.At(pending++) = component;
        }
    }
    // False means that the glyph was not marked before this call.
    return false;
}
