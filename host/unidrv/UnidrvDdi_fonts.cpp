// Unidrv's own font functions for a printer without device fonts: GDI
// rasterises every glyph, so there is nothing to query or manage.
#include "host/unidrv/UnidrvArgWords.h"
#include "host/unidrv/UnidrvDdi.h"
#include "host/unidrv/UnidrvDescribe.h"
#include "host/unidrv/UnidrvDevice.h"

namespace {

// FONTOBJ_cGetGlyphs' mode for glyph bitmaps: the form a raster device takes.
constexpr ULONG kGlyphBits = FO_GLYPHBITS;
// DrvQueryFontData's failure answer.
constexpr LONG kFontDataError = -1;

}  // namespace

// Logs the call with its mode in hex and answers 0 for every mode, touching neither buffer. A
// surface whose dhpdev is not a live device also gets 0, but no log entry, since there is no
// device log to write to.
ULONG UnidrvDdi::FontManagement(SURFOBJ* pso, FONTOBJ* pfo, ULONG iMode, ULONG cjIn, PVOID pvIn, ULONG cjOut,
                                PVOID pvOut)
{
    UnidrvDevice* device = UnidrvDevice::FromSurface(pso);
    if (!device)
        return 0;
    size_t entry = Enter(device, INDEX_DrvFontManagement, UnidrvFormat("mode=%X", iMode),
                         UnidrvArgWords(pso, pfo, iMode, cjIn, pvIn, cjOut, pvOut));
    Leave(device, entry, 0);
    return 0;
}

// Every glyph is asked for as a bitmap, so the engine rasterises text for this device. The answer
// is recorded in the call log before it is returned. An unknown DHPDEV gets 0 and is not logged.
ULONG UnidrvDdi::GetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo)
{
    UnidrvDevice* device = UnidrvDevice::FromDhpdev(dhpdev);
    if (!device)
        return 0;
    size_t entry = Enter(device, INDEX_DrvGetGlyphMode, "", UnidrvArgWords(dhpdev, pfo));
    Leave(device, entry, kGlyphBits);
    return kGlyphBits;
}

// FALSE means pvWidths is never written, for any mode or glyph count, so no widths come from this
// device.
BOOL UnidrvDdi::QueryAdvanceWidths(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH* phg, PVOID pvWidths,
                                   ULONG cGlyphs)
{
    UnidrvDevice* device = UnidrvDevice::FromDhpdev(dhpdev);
    if (!device)
        return FALSE;
    size_t entry = Enter(device, INDEX_DrvQueryAdvanceWidths, UnidrvFormat("mode=%u glyphs=%u", iMode, cGlyphs),
                         UnidrvArgWords(dhpdev, pfo, iMode, phg, pvWidths, cGlyphs));
    Leave(device, entry, FALSE);
    return FALSE;
}

// No face is offered: null is returned and *pid is left as it was.
PIFIMETRICS UnidrvDdi::QueryFont(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG_PTR* pid)
{
    UnidrvDevice* device = UnidrvDevice::FromDhpdev(dhpdev);
    if (!device)
        return nullptr;
    size_t entry =
        Enter(device, INDEX_DrvQueryFont, UnidrvFormat("face=%u", iFace), UnidrvArgWords(dhpdev, iFile, iFace, pid));
    Leave(device, entry, 0);
    return nullptr;
}

// The same -1 is returned for an unknown DHPDEV and for a known one. Only the known one is logged,
// with -1 as its result.
LONG UnidrvDdi::QueryFontData(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH hg, GLYPHDATA* pgd, PVOID pv,
                              ULONG cjSize)
{
    UnidrvDevice* device = UnidrvDevice::FromDhpdev(dhpdev);
    if (!device)
        return kFontDataError;
    size_t entry = Enter(device, INDEX_DrvQueryFontData, UnidrvFormat("mode=%u glyph=%u", iMode, hg),
                         UnidrvArgWords(dhpdev, pfo, iMode, hg, pgd, pv, cjSize));
    Leave(device, entry, UnidrvArgWord(kFontDataError));
    return kFontDataError;
}

// Null for every mode: there is no tree of glyphs or kerning pairs to give.
PVOID UnidrvDdi::QueryFontTree(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG iMode, ULONG_PTR* pid)
{
    UnidrvDevice* device = UnidrvDevice::FromDhpdev(dhpdev);
    if (!device)
        return nullptr;
    size_t entry = Enter(device, INDEX_DrvQueryFontTree, UnidrvFormat("face=%u mode=%u", iFace, iMode),
                         UnidrvArgWords(dhpdev, iFile, iFace, iMode, pid));
    Leave(device, entry, 0);
    return nullptr;
}
