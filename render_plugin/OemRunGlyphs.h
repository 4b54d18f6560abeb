#pragma once
// Walking what the engine hands with a text run: its glyphs with what the
// font object gives of each (FO_PATHOBJ: its outline and its ink bounds),
// and its bars; for the text hook's plan and its writer alike.
#include "winplat/ddi.h"
#include "winplat/engine.h"

// Calls visit(position, data) for each glyph of the run whose data the
// font object gives (FO_PATHOBJ); stops, false, when visit does. The run's
// enumeration starts again afterwards.
template <typename Visit>
bool ForEachGlyphData(STROBJ* pstro, FONTOBJ* pfo, Visit visit)
{
    STROBJ_vEnumStart(pstro);
    bool whole = true;
    BOOL more = TRUE;
    while (more && whole) {
        ULONG count = 0;
        GLYPHPOS* glyphs = nullptr;
        more = STROBJ_bEnum(pstro, &count, &glyphs);
        if (more == static_cast<BOOL>(DDI_ERROR) || !glyphs)
            break;
        for (ULONG i = 0; i < count && whole; ++i) {
            HGLYPH handle = glyphs[i].hg;
            GLYPHDATA* data = nullptr;
            if (FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &handle, reinterpret_cast<PVOID*>(&data)) != 1 || !data)
                continue;
            whole = visit(glyphs[i].ptl, *data);
        }
    }
    STROBJ_vEnumStart(pstro);
    return whole;
}

// Whether two rectangles share an area.
inline bool OemRectsOverlap(const RECTL& a, const RECTL& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether GDI handed bars with a run: prclExtra, its underline and
// strike-out (band device units), ended by a rectangle of zeros.
inline bool OemHasBars(const RECTL* bars)
{
    return bars && !(bars->left == 0 && bars->top == 0 && bars->right == 0 && bars->bottom == 0);
}

// Calls visit(bar) for each bar handed with a run up to the rectangle of
// zeros, leaving out empty ones.
template <typename Visit>
void ForEachBar(const RECTL* bars, Visit visit)
{
    for (; OemHasBars(bars); ++bars) {
        if (bars->right > bars->left && bars->bottom > bars->top)
            visit(*bars);
    }
}
