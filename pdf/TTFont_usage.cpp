#include "pdf/TTFont.h"

bool TTFont::InitGlyphUsage()
{
    glyphUsed.Clear();
    glyphUnicode.Clear();
    usedGlyphCount = 0;
    if (maxpTable.IsNull())
        return false;
    uint64_t count = maxpTable.Get()->numGlyphs;
    if (count == 0)
        return true;
    if (!glyphUsed.Reallocate(count) || !glyphUnicode.Reallocate(count)) {
        glyphUsed.Clear();
        glyphUnicode.Clear();
        return false;
    }
    glyphUsed.SetCount(count);
    glyphUnicode.SetCount(count);
    for (uint64_t i = 0; i < count; ++i) {
        *glyphUsed.At(i) = false;
        *glyphUnicode.At(i) = 0;
    }
    return true;
}

unsigned short TTFont::GetUnicodeValue(uint64_t glyph) const
{
    return glyph < glyphUnicode.GetCount() ? *glyphUnicode.GetAt(glyph) : 0;
}

bool TTFont::MarkGlyphUsed(uint64_t glyph, unsigned short unit)
{
    if (glyph >= glyphUsed.GetCount() || glyph >= glyphUnicode.GetCount())
        return false;
    if (!*glyphUsed.GetAt(glyph)) {
        *glyphUsed.At(glyph) = true;
        *glyphUnicode.At(glyph) = unit;
        ++usedGlyphCount;
    }
    return true;
}
