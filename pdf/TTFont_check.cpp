// Whether the tables the embedding read hold together as a font: a subset
// carries most of them as read, so a fault here would reach every reader of
// the document.
#include "pdf/TTCmapCheck.h"
#include "pdf/TTFont.h"

bool TTFont::HasSoundTables() const
{
    if (headTable.IsNull() || hheaTable.IsNull() || maxpTable.IsNull() || cmapTable.IsNull() ||
        postTable.IsNull())
        return false;
    const TTHeadTable& head = *headTable.Get();
    // Readers take any loca format but 0 as the long one.
    if (head.indexToLocFormat != 0 && head.indexToLocFormat != 1)
        return false;
    if (head.unitsPerEm < 16 || head.unitsPerEm > 16384)
        return false;
    const TTHheaTable& hhea = *hheaTable.Get();
    const uint64_t glyphs = maxpTable.Get()->numGlyphs;
    if (hhea.version != 0x00010000 || hhea.numberOfHMetrics == 0 || hhea.numberOfHMetrics > glyphs)
        return false;
    const TTRawTable& cmap = *cmapTable.Get();
    return TTIsSoundCmap(cmap.GetBytes(), cmap.GetLength(), glyphs) && postTable.Get()->HasSoundGlyphNames();
}
