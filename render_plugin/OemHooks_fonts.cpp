// The font hooks.
#include "render_plugin/OemHooks.h"
#include "render_plugin/OemUnidrvCall.h"

// Forwards every argument unchanged to Unidrv's DrvFontManagement and answers what it answers. The
// per-device object is found through the surface, as this call has no DHPDEV.
ULONG OemFontManagement(SURFOBJ* pso, FONTOBJ* pfo, ULONG iMode, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut)
{
    return OemCallUnidrv<INDEX_DrvFontManagement>(OemPdev::FromSurface(pso), pso, pfo, iMode, cjIn, pvIn, cjOut,
                                                  pvOut);
}

// Like each DHPDEV-based font hook below, finds the per-device object from dhpdev and passes the
// arguments on untouched to the matching Unidrv function. Nothing is recorded for the page.
ULONG OemGetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo)
{
    return OemCallUnidrv<INDEX_DrvGetGlyphMode>(OemPdev::FromDhpdev(dhpdev), dhpdev, pfo);
}

BOOL OemQueryAdvanceWidths(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH* phg, PVOID pvWidths, ULONG cGlyphs)
{
    return OemCallUnidrv<INDEX_DrvQueryAdvanceWidths>(OemPdev::FromDhpdev(dhpdev), dhpdev, pfo, iMode, phg, pvWidths,
                                                      cGlyphs);
}

PIFIMETRICS OemQueryFont(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG_PTR* pid)
{
    // The IFIMETRICS pointer Unidrv answers is returned as it stands, neither copied nor changed
    // here.
    return OemCallUnidrv<INDEX_DrvQueryFont>(OemPdev::FromDhpdev(dhpdev), dhpdev, iFile, iFace, pid);
}

LONG OemQueryFontData(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH hg, GLYPHDATA* pgd, PVOID pv, ULONG cjSize)
{
    return OemCallUnidrv<INDEX_DrvQueryFontData>(OemPdev::FromDhpdev(dhpdev), dhpdev, pfo, iMode, hg, pgd, pv,
                                                 cjSize);
}

PVOID OemQueryFontTree(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG iMode, ULONG_PTR* pid)
{
    return OemCallUnidrv<INDEX_DrvQueryFontTree>(OemPdev::FromDhpdev(dhpdev), dhpdev, iFile, iFace, iMode, pid);
}
