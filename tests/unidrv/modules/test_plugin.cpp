// A rendering plug-in for the Unidrv stand-in's tests: every one of the 30
// hooks passes its call to the Unidrv entry point saved at EnablePDEV, with
// its arguments unaltered, and returns Unidrv's answer; ImageProcessing
// keeps a copy of every band. What it is told and what it sees live in a
// TestPluginState (test_plugin_state.h).
#include <cstring>
#include <new>

#include "host/unidrv/UnidrvArgWords.h"
#include "host/unidrv/UnidrvFunctionCast.h"
#include "test_plugin_state.h"

// DllGetClassObject hands out a factory whose objects implement IPrintOemUni2. EnableDriver on
// such an object answers with a hook table filtered by the attached state. EnablePDEV stores
// Unidrv's own entry points in a TestPdev, and every hook reaches that TestPdev through the
// DEVOBJ's pdevOEM. Every hook, and most COM methods, append to the current TestPluginState, which
// is the file's own state until TestPluginAttach points it at a test's. OemStartPage clears the
// bands and resets the band top, OemNextBand advances the top after Unidrv returns, and
// ImageProcessing stamps each band it copies with the current top, so each page's tops start at
// zero.
#define TEST_PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Fallback state, so that calls made with no test attached still have somewhere to record; g_state
// is never null, because TestPluginAttach maps nullptr back to this object.
TestPluginState g_ownState;
TestPluginState* g_state = &g_ownState;
// Number of live TestOemUni2 objects, raised in the constructor and lowered in the destructor with
// atomic builtins; DllCanUnloadNow reports S_OK only at zero. Class factories are not counted.
LONG g_objects = 0;

// Size of the per-device lookup: EnablePDEV drops any Unidrv entry with an index of 96 or more,
// and PassOn answers such an index with its failure value.
constexpr ULONG kSlots = 96;

// The per-device object: Unidrv's entry points by DDI index.
struct TestPdev {
    // Zero-initialised, so an index Unidrv did not supply reads as null and PassOn returns the
    // failure value instead of calling through it.
    PFN unidrv[kSlots] = {};
    // Top row, in page rows, of the band being rendered; OemStartPage resets it, OemNextBand
    // advances it and ImageProcessing reads it.
    LONG bandTop = 0;
};

// The handle is taken as a DEVOBJ whose pdevOEM holds the TestPdev that EnablePDEV returned; a
// null handle gives null, which PassOn turns into its failure value.
TestPdev* PdevOf(DHPDEV dhpdev)
{
    DEVOBJ* devobj = reinterpret_cast<DEVOBJ*>(dhpdev);
    return devobj ? static_cast<TestPdev*>(devobj->pdevOEM) : nullptr;
}

// Surface hooks find the device through the surface's dhpdev; a null surface yields no TestPdev.
TestPdev* PdevOf(SURFOBJ* pso) { return pso ? PdevOf(pso->dhpdev) : nullptr; }

// Records the hook and calls Unidrv's function of the index, when saved.
template <typename F, typename R, typename... A>
R PassOn(TestPdev* pdev, ULONG index, R failure, A... args)
{
    // The call is recorded before any check, so a hook whose device or slot is missing still
    // appears in hooks with its argument words. For example, OemDitherColor with a null dhpdev
    // records INDEX_DrvDitherColor and returns 0 without calling Unidrv.
    g_state->hooks.push_back(TestPluginHookCall{index, UnidrvArgWords(args...)});
    // The index is checked against kSlots before it is used to index unidrv.
    if (!pdev || index >= kSlots || !pdev->unidrv[index])
        return failure;
    // The stored PFN is cast back to the hook's own signature F, so that the arguments reach
    // Unidrv exactly as the hook received them.
    return UnidrvFunctionCast<F>(pdev->unidrv[index])(args...);
}

// The device argument only chooses where the TestPdev is looked up; the variadic tail is the
// complete argument list for Unidrv. That is why most hooks name their first parameter twice.
#define PASS_ON(name, result, failure, device, ...) \
    PassOn<PFN_Drv##name, result>(PdevOf(device), INDEX_Drv##name, failure, __VA_ARGS__)

BOOL OemAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                   RECTL* prclSrc, BLENDOBJ* pBlendObj)
{
    return PASS_ON(AlphaBlend, BOOL, FALSE, psoDest, psoDest, psoSrc, pco, pxlo, prclDest, prclSrc, pBlendObj);
}
BOOL OemBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
               POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4)
{
    return PASS_ON(BitBlt, BOOL, FALSE, psoTrg, psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo,
                   pptlBrush, rop4);
}
BOOL OemCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest, POINTL* pptlSrc)
{
    return PASS_ON(CopyBits, BOOL, FALSE, psoDest, psoDest, psoSrc, pco, pxlo, prclDest, pptlSrc);
}
ULONG OemDitherColor(DHPDEV dhpdev, ULONG iMode, ULONG rgb, ULONG* pul)
{
    return PASS_ON(DitherColor, ULONG, 0u, dhpdev, dhpdev, iMode, rgb, pul);
}
BOOL OemFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix,
                 FLONG flOptions)
{
    return PASS_ON(FillPath, BOOL, FALSE, pso, pso, ppo, pco, pbo, pptlBrushOrg, mix, flOptions);
}
ULONG OemFontManagement(SURFOBJ* pso, FONTOBJ* pfo, ULONG iMode, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut)
{
    return PASS_ON(FontManagement, ULONG, 0u, pso, pso, pfo, iMode, cjIn, pvIn, cjOut, pvOut);
}
ULONG OemGetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo) { return PASS_ON(GetGlyphMode, ULONG, 0u, dhpdev, dhpdev, pfo); }
BOOL OemGradientFill(SURFOBJ* psoDest, CLIPOBJ* pco, XLATEOBJ* pxlo, TRIVERTEX* pVertex, ULONG nVertex, PVOID pMesh,
                     ULONG nMesh, RECTL* prclExtents, POINTL* pptlDitherOrg, ULONG ulMode)
{
    return PASS_ON(GradientFill, BOOL, FALSE, psoDest, psoDest, pco, pxlo, pVertex, nVertex, pMesh, nMesh,
                   prclExtents, pptlDitherOrg, ulMode);
}
BOOL OemLineTo(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, LONG x1, LONG y1, LONG x2, LONG y2, RECTL* prclBounds,
               MIX mix)
{
    return PASS_ON(LineTo, BOOL, FALSE, pso, pso, pco, pbo, x1, y1, x2, y2, prclBounds, mix);
}
BOOL OemPaint(SURFOBJ* pso, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* pptlBrushOrg, MIX mix)
{
    return PASS_ON(Paint, BOOL, FALSE, pso, pso, pco, pbo, pptlBrushOrg, mix);
}
BOOL OemPlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
               POINTL* pptlBrushOrg, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl, ULONG iMode)
{
    return PASS_ON(PlgBlt, BOOL, FALSE, psoTrg, psoTrg, psoSrc, psoMsk, pco, pxlo, pca, pptlBrushOrg, pptfx, prcl,
                   pptl, iMode);
}
BOOL OemQueryAdvanceWidths(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH* phg, PVOID pvWidths, ULONG cGlyphs)
{
    return PASS_ON(QueryAdvanceWidths, BOOL, FALSE, dhpdev, dhpdev, pfo, iMode, phg, pvWidths, cGlyphs);
}
PIFIMETRICS OemQueryFont(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG_PTR* pid)
{
    return PASS_ON(QueryFont, PIFIMETRICS, nullptr, dhpdev, dhpdev, iFile, iFace, pid);
}
LONG OemQueryFontData(DHPDEV dhpdev, FONTOBJ* pfo, ULONG iMode, HGLYPH hg, GLYPHDATA* pgd, PVOID pv, ULONG cjSize)
{
    return PASS_ON(QueryFontData, LONG, -1, dhpdev, dhpdev, pfo, iMode, hg, pgd, pv, cjSize);
}
PVOID OemQueryFontTree(DHPDEV dhpdev, ULONG_PTR iFile, ULONG iFace, ULONG iMode, ULONG_PTR* pid)
{
    return PASS_ON(QueryFontTree, PVOID, nullptr, dhpdev, dhpdev, iFile, iFace, iMode, pid);
}
BOOL OemRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* psoTarget, SURFOBJ* psoPattern, SURFOBJ* psoMask, XLATEOBJ* pxlo,
                     ULONG iHatch)
{
    // The device is looked up from psoTarget, while the argument list keeps Unidrv's order, which
    // starts with the brush.
    return PASS_ON(RealizeBrush, BOOL, FALSE, psoTarget, pbo, psoTarget, psoPattern, psoMask, pxlo, iHatch);
}
BOOL OemStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                   ULONG iMode)
{
    return PASS_ON(StretchBlt, BOOL, FALSE, psoDest, psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest,
                   prclSrc, pptlMask, iMode);
}
BOOL OemStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                      COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                      ULONG iMode, BRUSHOBJ* pbo, ROP4 rop4)
{
    return PASS_ON(StretchBltROP, BOOL, FALSE, psoDest, psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg,
                   prclDest, prclSrc, pptlMask, iMode, pbo, rop4);
}
BOOL OemStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                          LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                          FLONG flOptions)
{
    return PASS_ON(StrokeAndFillPath, BOOL, FALSE, pso, pso, ppo, pco, pxo, pboStroke, plineattrs, pboFill,
                   pptlBrushOrg, mixFill, flOptions);
}
BOOL OemStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* pptlBrushOrg,
                   LINEATTRS* plineattrs, MIX mix)
{
    return PASS_ON(StrokePath, BOOL, FALSE, pso, pso, ppo, pco, pxo, pbo, pptlBrushOrg, plineattrs, mix);
}
BOOL OemTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL* pptlOrg, MIX mix)
{
    return PASS_ON(TextOut, BOOL, FALSE, pso, pso, pstro, pfo, pco, prclExtra, prclOpaque, pboFore, pboOpaque,
                   pptlOrg, mix);
}
BOOL OemTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                       RECTL* prclSrc, ULONG iTransColor, ULONG ulReserved)
{
    return PASS_ON(TransparentBlt, BOOL, FALSE, psoDst, psoDst, psoSrc, pco, pxlo, prclDst, prclSrc, iTransColor,
                   ulReserved);
}
BOOL OemStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId)
{
    return PASS_ON(StartDoc, BOOL, FALSE, pso, pso, pwszDocName, dwJobId);
}
BOOL OemEndDoc(SURFOBJ* pso, FLONG fl) { return PASS_ON(EndDoc, BOOL, FALSE, pso, pso, fl); }
BOOL OemStartPage(SURFOBJ* pso)
{
    // The band top is reset and the previous page's band copies are dropped before Unidrv starts
    // the page, so bands holds only the current page.
    if (TestPdev* pdev = PdevOf(pso))
        pdev->bandTop = 0;
    g_state->bands.clear();
    return PASS_ON(StartPage, BOOL, FALSE, pso, pso);
}
BOOL OemSendPage(SURFOBJ* pso) { return PASS_ON(SendPage, BOOL, FALSE, pso, pso); }
BOOL OemStartBanding(SURFOBJ* pso, POINTL* pptl) { return PASS_ON(StartBanding, BOOL, FALSE, pso, pso, pptl); }
BOOL OemNextBand(SURFOBJ* pso, POINTL* pptl)
{
    // Unidrv's answer is returned unchanged, and the top advances whether or not Unidrv succeeded.
    // For example, with band surfaces 100 rows high, successive ImageProcessing calls see tops 0,
    // 100 and 200.
    BOOL result = PASS_ON(NextBand, BOOL, FALSE, pso, pso, pptl);
    // The band top moves on after Unidrv has handed the band over.
    if (TestPdev* pdev = PdevOf(pso))
        pdev->bandTop += pso->sizlBitmap.cy;
    return result;
}
ULONG OemEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut)
{
    return PASS_ON(Escape, ULONG, 0u, pso, pso, iEsc, cjIn, pvIn, cjOut, pvOut);
}
BOOL OemQueryDeviceSupport(SURFOBJ* pso, XLATEOBJ* pxlo, XFORMOBJ* pxo, ULONG iType, ULONG cjIn, PVOID pvIn,
                           ULONG cjOut, PVOID pvOut)
{
    return PASS_ON(QueryDeviceSupport, BOOL, FALSE, pso, pso, pxlo, pxo, iType, cjIn, pvIn, cjOut, pvOut);
}

// Stores a typed hook as a generic PFN together with its DDI index; PassOn performs the reverse
// cast.
template <typename F>
DRVFN Hook(ULONG index, F function)
{
    return DRVFN{index, UnidrvFunctionCast<PFN>(function)};
}

// All 30 hooks in a fixed order; FillTable keeps this order when it filters.
const DRVFN kHooks[30] = {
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

// The table EnableDriver hands out: all hooks, or those the test named.
DRVFN g_table[30];

// Copies into g_table each hook that hookAll or the hooked list asks for, and returns how many
// were copied, at most 30. For example, with hookAll false and hooked holding the BitBlt and
// TextOut indexes, the count is 2 and BitBlt comes first, as in kHooks. Duplicates in hooked add
// nothing, because each kHooks entry is tested once.
ULONG FillTable()
{
    ULONG count = 0;
    for (const DRVFN& hook : kHooks) {
        bool wanted = g_state->hookAll;
        // Matches are OR-ed over the whole list, so one match is enough.
        for (ULONG index : g_state->hooked)
            wanted = wanted || index == hook.iFunc;
        if (wanted)
            g_table[count++] = hook;
    }
    return count;
}

// Appends the method's name, with its mode where it has one, to the state's log in call order.
void Record(const std::string& method) { g_state->methods.push_back(method); }

// Treats the private devmode part as four DWORDs: size 16, the test signature, version 1 and zero.
void SetDefaults(OEM_DMEXTRAHEADER* part)
{
    DWORD* words = reinterpret_cast<DWORD*>(part);
    words[0] = 16;
    words[1] = kTestPluginSignature;
    words[2] = 1;
    words[3] = 0;
}

class TestOemUni2 : public IPrintOemUni2
{
public:
    // Counts the object for DllCanUnloadNow.
    TestOemUni2() { __atomic_add_fetch(&g_objects, 1, __ATOMIC_SEQ_CST); }
    // Releases the services interface if DisableDriver has not already done so.
    virtual ~TestOemUni2()
    {
        if (services_)
            services_->Release();
        __atomic_sub_fetch(&g_objects, 1, __ATOMIC_SEQ_CST);
    }

    // Only IUnknown and IPrintOemUni2 are served, both through the same pointer; any other
    // interface nulls the output.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IPrintOemUni2) {
            *object = static_cast<IPrintOemUni2*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Atomic, like the release below, so references may be taken from more than one thread.
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(__atomic_add_fetch(&refs_, 1, __ATOMIC_SEQ_CST)); }
    // refs_ starts at 1, so the creator's reference is the first; the object deletes itself at
    // zero.
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG left = __atomic_sub_fetch(&refs_, 1, __ATOMIC_SEQ_CST);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // Only signature and version modes are answered. The needed size 4 is set before the buffer
    // check, so a caller probing without a buffer learns the size and gets E_FAIL. Signature mode
    // writes kTestPluginSignature; version mode writes 1.
    HRESULT STDMETHODCALLTYPE GetInfo(DWORD dwMode, PVOID pBuffer, DWORD cbSize, PDWORD pcbNeeded) override
    {
        Record("GetInfo " + std::to_string(dwMode));
        if (!pcbNeeded || (dwMode != OEMGI_GETSIGNATURE && dwMode != OEMGI_GETVERSION))
            return E_FAIL;
        *pcbNeeded = 4;
        if (!pBuffer || cbSize < 4)
            return E_FAIL;
        *static_cast<DWORD*>(pBuffer) = dwMode == OEMGI_GETSIGNATURE ? kTestPluginSignature : 1;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE DevMode(DWORD dwMode, POEMDMPARAM param) override
    {
        Record("DevMode " + std::to_string(dwMode));
        if (!param)
            return E_FAIL;
        auto* in = static_cast<OEM_DMEXTRAHEADER*>(param->pOEMDMIn);
        auto* out = static_cast<OEM_DMEXTRAHEADER*>(param->pOEMDMOut);
        switch (dwMode) {
        case OEMDM_SIZE:
            // The private part is 16 bytes, matching what SetDefaults writes and what convert and
            // merge copy.
            param->cbBufSize = 16;
            return S_OK;
        case OEMDM_DEFAULT:
            SetDefaults(out);
            return S_OK;
        case OEMDM_CONVERT:
        case OEMDM_MERGE:
            // The input is copied only if it carries the test signature; otherwise, including with
            // a null input, defaults are written to the output. With a null output nothing is
            // written and S_OK is still returned.
            if (in && out && in->dwSignature == kTestPluginSignature)
                memcpy(out, in, 16);
            else if (out)
                SetDefaults(out);
            return S_OK;
        default:
            return E_FAIL;
        }
    }

    // Hands Unidrv the file-wide g_table, so a later EnableDriver rebuilds the table that earlier
    // calls pointed at; the version number is whatever the test put in the state.
    HRESULT STDMETHODCALLTYPE EnableDriver(DWORD, DWORD, PDRVENABLEDATA pded) override
    {
        Record("EnableDriver");
        pded->iDriverVersion = g_state->driverVersion;
        pded->c = FillTable();
        pded->pdrvfn = g_table;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE DisableDriver() override
    {
        // Dropping services here clears servicesHeld, which lets a test see that the driver was
        // disabled.
        Record("DisableDriver");
        if (services_) {
            services_->Release();
            services_ = nullptr;
        }
        g_state->servicesHeld = false;
        return S_OK;
    }

    // Snapshots what Unidrv passes into the state for the test to check, then builds the TestPdev
    // from Unidrv's entry table, indexed by iFunc.
    HRESULT STDMETHODCALLTYPE EnablePDEV(PDEVOBJ pdevobj, PWSTR pPrinterName, ULONG, HSURF*, ULONG,
                                         GDIINFO* pGdiInfo, ULONG, DEVINFO* pDevInfo, DRVENABLEDATA* pded,
                                         PDEVOEM* pDevOem) override
    {
        Record("EnablePDEV");
        g_state->devobj = *pdevobj;
        g_state->gdiInfo = *pGdiInfo;
        g_state->devInfo = *pDevInfo;
        // The full table is kept, including any indexes of kSlots or more that the TestPdev drops.
        g_state->unidrvTable.assign(pded->pdrvfn, pded->pdrvfn + pded->c);
        // publicDevMode keeps its earlier value when the DEVOBJ has no public devmode.
        if (pdevobj->pPublicDM)
            g_state->publicDevMode = *pdevobj->pPublicDM;
        g_state->printerName = pPrinterName ? pPrinterName : u"";
        // An allocation failure returns E_OUTOFMEMORY after the snapshot has already been
        // recorded.
        TestPdev* pdev = new (std::nothrow) TestPdev;
        if (!pdev)
            return E_OUTOFMEMORY;
        // If two entries share an iFunc, the later entry's function stays in the slot.
        for (ULONG i = 0; i < pded->c; ++i) {
            if (pded->pdrvfn[i].iFunc < kSlots)
                pdev->unidrv[pded->pdrvfn[i].iFunc] = pded->pdrvfn[i].pfn;
        }
        *pDevOem = pdev;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE DisablePDEV(PDEVOBJ pdevobj) override
    {
        Record("DisablePDEV");
        // Frees the TestPdev that EnablePDEV returned; hooks for this device find it through
        // pdevOEM, so they rely on it until this point.
        delete static_cast<TestPdev*>(pdevobj->pdevOEM);
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE ResetPDEV(PDEVOBJ, PDEVOBJ) override { return S_OK; }

    // Only the first successful query is kept; later calls return S_OK and leave servicesHeld
    // alone. A failed query reports E_FAIL and sets servicesHeld to false.
    HRESULT STDMETHODCALLTYPE PublishDriverInterface(IUnknown* pIUnknown) override
    {
        Record("PublishDriverInterface");
        if (services_)
            return S_OK;
        HRESULT hr = pIUnknown->QueryInterface(IID_IPrintOemDriverUni, reinterpret_cast<void**>(&services_));
        g_state->servicesHeld = SUCCEEDED(hr);
        return SUCCEEDED(hr) ? S_OK : E_FAIL;
    }

    HRESULT STDMETHODCALLTYPE GetImplementedMethod(PSTR pMethodName) override
    {
        Record(std::string("GetImplementedMethod ") + pMethodName);
        // Every query is logged, but only ImageProcessing is claimed, and only when the state's
        // implementImageProcessing asks for it; every other name gets S_FALSE.
        return g_state->implementImageProcessing && strcmp(pMethodName, "ImageProcessing") == 0 ? S_OK : S_FALSE;
    }

    HRESULT STDMETHODCALLTYPE DriverDMS(PVOID, PVOID, DWORD, PDWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE CommandCallback(PDEVOBJ, DWORD, DWORD, PDWORD, INT* piResult) override
    {
        *piResult = 0;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap, PBITMAPINFOHEADER header, PBYTE,
                                              DWORD, PIPPARAMS params, PBYTE* ppbResult) override
    {
        // Captures the band's header and parameters as given, with the band top taken from the
        // TestPdev when there is one, else 0.
        TestPluginBand band{*header, *params, 0, {}};
        if (TestPdev* pdev = static_cast<TestPdev*>(pdevobj->pdevOEM))
            band.bandTop = pdev->bandTop;
        // Copies biSizeImage bytes starting at the source bitmap.
        band.bits.assign(pSrcBitmap, pSrcBitmap + header->biSizeImage);
        g_state->bands.push_back(std::move(band));
        *ppbResult = reinterpret_cast<PBYTE>(static_cast<ULONG_PTR>(1));
        return S_OK;
    }

    // These remaining methods all report E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE FilterGraphics(PDEVOBJ, PBYTE, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Compression(PDEVOBJ, PBYTE, PBYTE, DWORD, DWORD, INT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE HalftonePattern(PDEVOBJ, PBYTE, DWORD, DWORD, DWORD, DWORD, PBYTE, DWORD) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE MemoryUsage(PDEVOBJ, POEMMEMORYUSAGE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TTYGetInfo(PDEVOBJ, DWORD, PVOID, DWORD, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DownloadFontHeader(PDEVOBJ, PUNIFONTOBJ, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DownloadCharGlyph(PDEVOBJ, PUNIFONTOBJ, HGLYPH, PDWORD, DWORD*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TTDownloadMethod(PDEVOBJ, PUNIFONTOBJ, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OutputCharStr(PDEVOBJ, PUNIFONTOBJ, DWORD, DWORD, PVOID) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SendFontCmd(PDEVOBJ, PUNIFONTOBJ, PFINVOCATION) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TextOutAsBitmap(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*,
                                              BRUSHOBJ*, POINTL*, MIX) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE WritePrinter(PDEVOBJ, PVOID, DWORD, PDWORD) override { return E_NOTIMPL; }

private:
    LONG refs_ = 1;
    IPrintOemDriverUni* services_ = nullptr;
};

// Reference counting here is not atomic, unlike TestOemUni2's, and the factory is not counted in
// g_objects.
class TestClassFactory : public IClassFactory
{
public:
    virtual ~TestClassFactory() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++refs_); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        LONG left = --refs_;
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override
    {
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        // The new object starts at one reference. QueryInterface adds the caller's reference and
        // Release drops the creation reference, so for an unsupported riid the object is destroyed
        // and E_NOINTERFACE is returned.
        TestOemUni2* plugin = new (std::nothrow) TestOemUni2;
        if (!plugin)
            return E_OUTOFMEMORY;
        HRESULT hr = plugin->QueryInterface(riid, object);
        plugin->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
    LONG refs_ = 1;
};

}  // namespace

TEST_PLUGIN_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* object)
{
    *object = nullptr;
    // A failing classObjectError in the state is returned before anything else, which lets a test
    // make the class object unavailable.
    if (FAILED(g_state->classObjectError))
        return g_state->classObjectError;
    if (!(clsid == CLSID_OEMRENDER))
        return CLASS_E_CLASSNOTAVAILABLE;
    // Same create, query and release pattern as CreateInstance: the caller ends up holding the
    // only reference.
    TestClassFactory* factory = new (std::nothrow) TestClassFactory;
    if (!factory)
        return E_OUTOFMEMORY;
    HRESULT hr = factory->QueryInterface(riid, object);
    factory->Release();
    return hr;
}

// S_FALSE while any TestOemUni2 is alive, regardless of how many factories exist.
TEST_PLUGIN_EXPORT HRESULT DllCanUnloadNow() { return g_objects == 0 ? S_OK : S_FALSE; }

// The plug-in's DDI exports are those of its COM object; the tests only
// need them to be there.
TEST_PLUGIN_EXPORT BOOL EnableDriver(ULONG, ULONG, DRVENABLEDATA*) { return FALSE; }
TEST_PLUGIN_EXPORT VOID DisableDriver() {}

#ifndef TEST_PLUGIN_WITHOUT_QUERY_DRIVER_INFO
// Answers only DRVQUERY_USERMODE, with the DWORD 1, after setting the needed size to 4. Building
// with TEST_PLUGIN_WITHOUT_QUERY_DRIVER_INFO defined leaves the export out.
TEST_PLUGIN_EXPORT BOOL DrvQueryDriverInfo(DWORD dwMode, PVOID pBuffer, DWORD cbBuf, PDWORD pcbNeeded)
{
    if (dwMode != DRVQUERY_USERMODE)
        return FALSE;
    *pcbNeeded = 4;
    if (!pBuffer || cbBuf < 4)
        return FALSE;
    *static_cast<DWORD*>(pBuffer) = 1;
    return TRUE;
}
#endif

// Points the plug-in at a test's state, or back at its own with null, and returns the previously
// attached test state, or null when the file's own was in use. TestPluginHold attaches its state
// on construction and passes null on destruction.
TEST_PLUGIN_EXPORT TestPluginState* TestPluginAttach(TestPluginState* state)
{
    TestPluginState* previous = g_state == &g_ownState ? nullptr : g_state;
    g_state = state ? state : &g_ownState;
    return previous;
}
