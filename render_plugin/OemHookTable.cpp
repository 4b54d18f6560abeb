/*
 * Pairs each hooked DDI index with its hook function in one static array, then hands that array,
 * its count and the DDI version to Unidrv through DRVENABLEDATA. The array lives for the whole
 * process, so the pointer it gives out stays valid after enabling.
 */
#include "render_plugin/OemHookTable.h"

#include "render_plugin/OemHooks.h"

namespace {

// Each hook has its own signature. Casting through a plain function pointer type turns it into the
// untyped PFN that a DRVFN entry holds.
template <typename F>
DRVFN Hook(ULONG index, F function)
{
    return DRVFN{index, reinterpret_cast<PFN>(reinterpret_cast<void (*)()>(function))};
}

// kOemHookTableCount fixes the length. More initialisers than that fail to compile; fewer would
// leave zeroed trailing entries that the count still reports.
const DRVFN kHooks[kOemHookTableCount] = {
    Hook(INDEX_DrvAlphaBlend, OemAlphaBlend),
    Hook(INDEX_DrvBitBlt, OemBitBlt),
    Hook(INDEX_DrvCopyBits, OemCopyBits),
    Hook(INDEX_DrvDitherColor, OemDitherColor),
    Hook(INDEX_DrvFillPath, OemFillPath),
    Hook(INDEX_DrvFontManagement, OemFontManagement),
    Hook(INDEX_DrvGetGlyphMode, OemGetGlyphMode),
    Hook(INDEX_DrvGradientFill, OemGradientFill),
    Hook(INDEX_DrvLineTo, OemLineTo),
    Hook(INDEX_DrvPaint, OemPaint),
    Hook(INDEX_DrvPlgBlt, OemPlgBlt),
    Hook(INDEX_DrvQueryAdvanceWidths, OemQueryAdvanceWidths),
    Hook(INDEX_DrvQueryFont, OemQueryFont),
    Hook(INDEX_DrvQueryFontData, OemQueryFontData),
    Hook(INDEX_DrvQueryFontTree, OemQueryFontTree),
    Hook(INDEX_DrvRealizeBrush, OemRealizeBrush),
    Hook(INDEX_DrvStretchBlt, OemStretchBlt),
    Hook(INDEX_DrvStretchBltROP, OemStretchBltROP),
    Hook(INDEX_DrvStrokeAndFillPath, OemStrokeAndFillPath),
    Hook(INDEX_DrvStrokePath, OemStrokePath),
    Hook(INDEX_DrvTextOut, OemTextOut),
    Hook(INDEX_DrvTransparentBlt, OemTransparentBlt),
    Hook(INDEX_DrvStartDoc, OemStartDoc),
    Hook(INDEX_DrvEndDoc, OemEndDoc),
    Hook(INDEX_DrvStartPage, OemStartPage),
    Hook(INDEX_DrvSendPage, OemSendPage),
    Hook(INDEX_DrvStartBanding, OemStartBanding),
    Hook(INDEX_DrvNextBand, OemNextBand),
    Hook(INDEX_DrvEscape, OemEscape),
    Hook(INDEX_DrvQueryDeviceSupport, OemQueryDeviceSupport),
};

}  // namespace

const DRVFN* OemGetHookTable() { return kHooks; }

void OemFillDriverTable(DRVENABLEDATA* table)
{
    table->iDriverVersion = kOemDriverVersion;
    // c tells Unidrv how many entries of pdrvfn to read, so it must equal the array's length.
    table->c = kOemHookTableCount;
    // Unidrv only reads the table.
    table->pdrvfn = const_cast<DRVFN*>(kHooks);
}
