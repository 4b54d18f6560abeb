#pragma once
// How a hook reaches Unidrv's own implementation of its DDI function:
//
//   BOOL OemBitBlt(SURFOBJ* psoTrg, ...)
//   {
//       OemPdev* pdev = OemPdev::FromSurface(psoTrg);
//       BOOL result = OemCallUnidrv<INDEX_DrvBitBlt>(pdev, psoTrg, ...);
//       ... record ...
//       return result;
//   }
//
// OemCallUnidrv calls the entry point that the device's OemPdev saved at
// EnablePDEV with the arguments unaltered and returns its answer. Without an
// OemPdev (a null surface, DHPDEV or pdevOEM), or when Unidrv has no
// function of that index, nothing is called and the DDI function's failure
// answer comes back: FALSE, null, 0, or DDI_ERROR / FD_ERROR where the DDI
// function reports errors so.
#include <utility>

#include "render_plugin/OemPdev.h"
#include "winplat/ddi.h"

// What QueryFontData answers for an error.
constexpr LONG kOemFontDataError = -1;

template <ULONG Index>
struct OemDdiFunction;

#define OEM_DDI_FUNCTION(name, failure)                 \
    template <>                                         \
    struct OemDdiFunction<INDEX_Drv##name> {            \
        typedef PFN_Drv##name Type;                     \
        static constexpr auto kFailure = failure;       \
    }

OEM_DDI_FUNCTION(AlphaBlend, FALSE);
OEM_DDI_FUNCTION(BitBlt, FALSE);
OEM_DDI_FUNCTION(CopyBits, FALSE);
OEM_DDI_FUNCTION(DitherColor, 0u);  // DCR_SOLID: GDI picks the nearest colour
OEM_DDI_FUNCTION(EndDoc, FALSE);
OEM_DDI_FUNCTION(Escape, DDI_ERROR);
OEM_DDI_FUNCTION(FillPath, FALSE);
OEM_DDI_FUNCTION(FontManagement, DDI_ERROR);
OEM_DDI_FUNCTION(GetGlyphMode, FO_HGLYPHS);
OEM_DDI_FUNCTION(GradientFill, FALSE);
OEM_DDI_FUNCTION(LineTo, FALSE);
OEM_DDI_FUNCTION(NextBand, FALSE);
OEM_DDI_FUNCTION(Paint, FALSE);
OEM_DDI_FUNCTION(PlgBlt, FALSE);
OEM_DDI_FUNCTION(QueryAdvanceWidths, FALSE);
OEM_DDI_FUNCTION(QueryFont, nullptr);
OEM_DDI_FUNCTION(QueryFontData, kOemFontDataError);
OEM_DDI_FUNCTION(QueryFontTree, nullptr);
OEM_DDI_FUNCTION(RealizeBrush, FALSE);
OEM_DDI_FUNCTION(SendPage, FALSE);
OEM_DDI_FUNCTION(StartBanding, FALSE);
OEM_DDI_FUNCTION(StartDoc, FALSE);
OEM_DDI_FUNCTION(StartPage, FALSE);
OEM_DDI_FUNCTION(StretchBlt, FALSE);
OEM_DDI_FUNCTION(StretchBltROP, FALSE);
OEM_DDI_FUNCTION(StrokeAndFillPath, FALSE);
OEM_DDI_FUNCTION(StrokePath, FALSE);
OEM_DDI_FUNCTION(TextOut, FALSE);
OEM_DDI_FUNCTION(TransparentBlt, FALSE);
OEM_DDI_FUNCTION(QueryDeviceSupport, FALSE);

#undef OEM_DDI_FUNCTION

template <ULONG Index, typename... A>
auto OemCallUnidrv(const OemPdev* pdev, A... args)
    -> decltype(std::declval<typename OemDdiFunction<Index>::Type>()(args...))
{
    typedef typename OemDdiFunction<Index>::Type Function;
    PFN entry = pdev ? pdev->GetUnidrvHook(Index) : nullptr;
    if (!entry)
        return OemDdiFunction<Index>::kFailure;
    // DRVFN entries travel as generic pointers; void (*)() is the form of
    // cast the compiler accepts between function types.
    Function unidrv = reinterpret_cast<Function>(reinterpret_cast<void (*)()>(entry));
    return unidrv(args...);
}
