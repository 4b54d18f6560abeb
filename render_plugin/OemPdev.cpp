// OemPdev: finding the object, and Unidrv's entry points.
#include "render_plugin/OemPdev.h"

// A hooked index's slot in this table is also its slot in unidrv_, where Unidrv's own function for
// that index is kept.
const ULONG OemPdev::kHookedIndices[OemPdev::kHookCount] = {
    INDEX_DrvAlphaBlend,     INDEX_DrvBitBlt,           INDEX_DrvCopyBits,
    INDEX_DrvDitherColor,    INDEX_DrvEndDoc,           INDEX_DrvEscape,
    INDEX_DrvFillPath,       INDEX_DrvFontManagement,   INDEX_DrvGetGlyphMode,
    INDEX_DrvGradientFill,   INDEX_DrvLineTo,           INDEX_DrvNextBand,
    INDEX_DrvPaint,          INDEX_DrvPlgBlt,           INDEX_DrvQueryAdvanceWidths,
    INDEX_DrvQueryFont,      INDEX_DrvQueryFontData,    INDEX_DrvQueryFontTree,
    INDEX_DrvRealizeBrush,   INDEX_DrvSendPage,         INDEX_DrvStartBanding,
    INDEX_DrvStartDoc,       INDEX_DrvStartPage,        INDEX_DrvStretchBlt,
    INDEX_DrvStretchBltROP,  INDEX_DrvStrokeAndFillPath, INDEX_DrvStrokePath,
    INDEX_DrvTextOut,        INDEX_DrvTransparentBlt,   INDEX_DrvQueryDeviceSupport,
};

// A null DEVOBJ gives null; otherwise the plugin's device stored in pdevOEM is returned.
OemPdev* OemPdev::FromDevObj(const DEVOBJ* devobj) { return devobj ? static_cast<OemPdev*>(devobj->pdevOEM) : nullptr; }

// Unidrv's device begins with its DEVOBJ, so a DHPDEV is the DEVOBJ's address.
OemPdev* OemPdev::FromDhpdev(DHPDEV dhpdev) { return FromDevObj(reinterpret_cast<const DEVOBJ*>(dhpdev)); }

OemPdev* OemPdev::FromSurface(const SURFOBJ* pso) { return pso ? FromDhpdev(pso->dhpdev) : nullptr; }

// A linear search over the fixed table; -1 for an index that is not hooked.
int OemPdev::GetSlot(ULONG index)
{
    for (ULONG slot = 0; slot < kHookCount; ++slot) {
        if (kHookedIndices[slot] == index)
            return static_cast<int>(slot);
    }
    return -1;
}

// Functions for indices outside the table are dropped.
void OemPdev::SetUnidrvHook(ULONG index, PFN function)
{
    int slot = GetSlot(index);
    if (slot >= 0)
        unidrv_[slot] = function;
}

// A null table or function array stores nothing; each entry is filed by its iFunc, so a later
// entry with the same index replaces an earlier one.
void OemPdev::StoreUnidrvHooks(const DRVENABLEDATA* table)
{
    if (!table || !table->pdrvfn)
        return;
    for (ULONG i = 0; i < table->c; ++i)
        SetUnidrvHook(table->pdrvfn[i].iFunc, table->pdrvfn[i].pfn);
}

PFN OemPdev::GetUnidrvHook(ULONG index) const
{
    int slot = GetSlot(index);
    // Null for an index that is not hooked.
    return slot >= 0 ? unidrv_[slot] : nullptr;
}
