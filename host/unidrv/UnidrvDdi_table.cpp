// Unidrv's DRVFN table, the names of the DDI functions, and the entry and
// exit records every one of Unidrv's own functions makes.
#include <algorithm>

#include "host/unidrv/UnidrvDdi.h"
#include "host/unidrv/UnidrvDescribe.h"
#include "host/unidrv/UnidrvDevice.h"
#include "host/unidrv/UnidrvFunctionCast.h"

namespace {

// Turns each of UnidrvDdi's functions into the untyped PFN a DRVFN carries. The function's real
// signature matters again only when it is called through the table under its own index.
template <typename F>
PFN Entry(F function)
{
    return UnidrvFunctionCast<PFN>(function);
}

// Pairs a DDI index with its printable name for the call log.
struct DdiName {
    ULONG index;
    const char* name;
};

// Lists DrvEnablePDEV too, which kTable lacks, so the log can still name it. The order does not
// matter, because GetName searches the whole array linearly.
const DdiName kNames[] = {
    {INDEX_DrvEnablePDEV, "DrvEnablePDEV"},
    {INDEX_DrvCompletePDEV, "DrvCompletePDEV"},
    {INDEX_DrvDisablePDEV, "DrvDisablePDEV"},
    {INDEX_DrvEnableSurface, "DrvEnableSurface"},
    {INDEX_DrvDisableSurface, "DrvDisableSurface"},
    {INDEX_DrvRealizeBrush, "DrvRealizeBrush"},
    {INDEX_DrvDitherColor, "DrvDitherColor"},
    {INDEX_DrvStrokePath, "DrvStrokePath"},
    {INDEX_DrvFillPath, "DrvFillPath"},
    {INDEX_DrvStrokeAndFillPath, "DrvStrokeAndFillPath"},
    {INDEX_DrvPaint, "DrvPaint"},
    {INDEX_DrvBitBlt, "DrvBitBlt"},
    {INDEX_DrvCopyBits, "DrvCopyBits"},
    {INDEX_DrvStretchBlt, "DrvStretchBlt"},
    {INDEX_DrvTextOut, "DrvTextOut"},
    {INDEX_DrvEscape, "DrvEscape"},
    {INDEX_DrvQueryFont, "DrvQueryFont"},
    {INDEX_DrvQueryFontTree, "DrvQueryFontTree"},
    {INDEX_DrvQueryFontData, "DrvQueryFontData"},
    {INDEX_DrvLineTo, "DrvLineTo"},
    {INDEX_DrvSendPage, "DrvSendPage"},
    {INDEX_DrvStartPage, "DrvStartPage"},
    {INDEX_DrvEndDoc, "DrvEndDoc"},
    {INDEX_DrvStartDoc, "DrvStartDoc"},
    {INDEX_DrvGetGlyphMode, "DrvGetGlyphMode"},
    {INDEX_DrvFontManagement, "DrvFontManagement"},
    {INDEX_DrvQueryAdvanceWidths, "DrvQueryAdvanceWidths"},
    {INDEX_DrvStartBanding, "DrvStartBanding"},
    {INDEX_DrvNextBand, "DrvNextBand"},
    {INDEX_DrvGradientFill, "DrvGradientFill"},
    {INDEX_DrvStretchBltROP, "DrvStretchBltROP"},
    {INDEX_DrvPlgBlt, "DrvPlgBlt"},
    {INDEX_DrvAlphaBlend, "DrvAlphaBlend"},
    {INDEX_DrvTransparentBlt, "DrvTransparentBlt"},
    {INDEX_DrvQueryDeviceSupport, "DrvQueryDeviceSupport"},
};

// The functions a rendering plug-in may hook: every drawing, font,
// document, page and band function; not the device and surface management.
bool IsHookableIndex(ULONG index)
{
    // Only these five are refused. Any other index passes, including one Unidrv does not
    // implement, so IsHookable also checks kTable.
    return index != INDEX_DrvEnablePDEV && index != INDEX_DrvCompletePDEV && index != INDEX_DrvDisablePDEV &&
           index != INDEX_DrvEnableSurface && index != INDEX_DrvDisableSurface;
}

}  // namespace

// The DRVFN array GDI receives. It has no DrvEnablePDEV and is not sorted by index. GetOwnEntry
// searches it linearly and returns the first match.
const DRVFN UnidrvDdi::kTable[] = {
    {INDEX_DrvCompletePDEV, Entry(&UnidrvDdi::CompletePDEV)},
    {INDEX_DrvEnableSurface, Entry(&UnidrvDdi::EnableSurface)},
    {INDEX_DrvDisableSurface, Entry(&UnidrvDdi::DisableSurface)},
    {INDEX_DrvRealizeBrush, Entry(&UnidrvDdi::RealizeBrush)},
    {INDEX_DrvDitherColor, Entry(&UnidrvDdi::DitherColor)},
    {INDEX_DrvStrokePath, Entry(&UnidrvDdi::StrokePath)},
    {INDEX_DrvFillPath, Entry(&UnidrvDdi::FillPath)},
    {INDEX_DrvStrokeAndFillPath, Entry(&UnidrvDdi::StrokeAndFillPath)},
    {INDEX_DrvPaint, Entry(&UnidrvDdi::Paint)},
    {INDEX_DrvBitBlt, Entry(&UnidrvDdi::BitBlt)},
    {INDEX_DrvCopyBits, Entry(&UnidrvDdi::CopyBits)},
    {INDEX_DrvStretchBlt, Entry(&UnidrvDdi::StretchBlt)},
    {INDEX_DrvTextOut, Entry(&UnidrvDdi::TextOut)},
    {INDEX_DrvEscape, Entry(&UnidrvDdi::Escape)},
    {INDEX_DrvQueryFont, Entry(&UnidrvDdi::QueryFont)},
    {INDEX_DrvQueryFontTree, Entry(&UnidrvDdi::QueryFontTree)},
    {INDEX_DrvQueryFontData, Entry(&UnidrvDdi::QueryFontData)},
    {INDEX_DrvLineTo, Entry(&UnidrvDdi::LineTo)},
    {INDEX_DrvSendPage, Entry(&UnidrvDdi::SendPage)},
    {INDEX_DrvStartPage, Entry(&UnidrvDdi::StartPage)},
    {INDEX_DrvEndDoc, Entry(&UnidrvDdi::EndDoc)},
    {INDEX_DrvStartDoc, Entry(&UnidrvDdi::StartDoc)},
    {INDEX_DrvGetGlyphMode, Entry(&UnidrvDdi::GetGlyphMode)},
    {INDEX_DrvFontManagement, Entry(&UnidrvDdi::FontManagement)},
    {INDEX_DrvQueryAdvanceWidths, Entry(&UnidrvDdi::QueryAdvanceWidths)},
    {INDEX_DrvStartBanding, Entry(&UnidrvDdi::StartBanding)},
    {INDEX_DrvNextBand, Entry(&UnidrvDdi::NextBand)},
    {INDEX_DrvGradientFill, Entry(&UnidrvDdi::GradientFill)},
    {INDEX_DrvStretchBltROP, Entry(&UnidrvDdi::StretchBltROP)},
    {INDEX_DrvPlgBlt, Entry(&UnidrvDdi::PlgBlt)},
    {INDEX_DrvAlphaBlend, Entry(&UnidrvDdi::AlphaBlend)},
    {INDEX_DrvTransparentBlt, Entry(&UnidrvDdi::TransparentBlt)},
    {INDEX_DrvQueryDeviceSupport, Entry(&UnidrvDdi::QueryDeviceSupport)},
};

// Built once, on the first call, as a function-local static. The count is taken from the array
// itself, so adding a row to kTable needs no change here.
const DRVENABLEDATA& UnidrvDdi::GetTable()
{
    static const DRVENABLEDATA table = {DDI_DRIVER_VERSION_NT5_01,
                                        static_cast<ULONG>(sizeof(kTable) / sizeof(kTable[0])),
                                        const_cast<DRVFN*>(kTable)};
    return table;
}

// Null for any index not in kTable, for example INDEX_DrvEnablePDEV.
PFN UnidrvDdi::GetOwnEntry(ULONG index)
{
    for (const DRVFN& entry : kTable) {
        if (entry.iFunc == index)
            return entry.pfn;
    }
    return nullptr;
}

// Both tests must pass. INDEX_DrvEnableSurface is in kTable but is refused by IsHookableIndex.
// INDEX_DrvEnablePDEV fails both tests.
bool UnidrvDdi::IsHookable(ULONG index) { return IsHookableIndex(index) && GetOwnEntry(index) != nullptr; }

// An index with no entry in kNames is still given a name, for example 200 gives "Drv#200".
std::string UnidrvDdi::GetName(ULONG index)
{
    for (const DdiName& entry : kNames) {
        if (entry.index == index)
            return entry.name;
    }
    return UnidrvFormat("Drv#%u", index);
}

const std::vector<ULONG>& UnidrvDdi::GetHookableIndices()
{
    // Computed once and sorted ascending, so callers see the same order whatever order kTable's
    // rows are in.
    static const std::vector<ULONG> indices = [] {
        std::vector<ULONG> list;
        for (const DRVFN& entry : kTable) {
            if (IsHookableIndex(entry.iFunc))
                list.push_back(entry.iFunc);
        }
        std::sort(list.begin(), list.end());
        return list;
    }();
    return indices;
}

// Adds a log entry with Unidrv as the caller and returns its position. Each DDI function passes
// that position to Leave so the result lands on the same entry.
size_t UnidrvDdi::Enter(UnidrvDevice* device, ULONG index, const std::string& detail,
                        const std::vector<ULONG_PTR>& args)
{
    return device->GetLog().Add(UnidrvCaller::Unidrv, index, GetName(index), detail, args);
}

// The unsigned word is read back as signed, so an all-ones word is logged as -1 rather than as a
// huge count.
void UnidrvDdi::Leave(UnidrvDevice* device, size_t entry, ULONG_PTR result)
{
    device->GetLog().SetResult(entry, static_cast<LONG_PTR>(result));
}
