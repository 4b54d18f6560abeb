// The document, page and band hooks, and the device queries.
#include "render_plugin/OemHooks.h"
#include "render_plugin/OemUnidrvCall.h"

BOOL OemStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId)
{
    return OemCallUnidrv<INDEX_DrvStartDoc>(OemPdev::FromSurface(pso), pso, pwszDocName, dwJobId);
}

BOOL OemEndDoc(SURFOBJ* pso, FLONG fl) { return OemCallUnidrv<INDEX_DrvEndDoc>(OemPdev::FromSurface(pso), pso, fl); }

BOOL OemStartPage(SURFOBJ* pso)
{
    OemPdev* pdev = OemPdev::FromSurface(pso);
    if (pdev)
        pdev->SetBandTop(0);
    return OemCallUnidrv<INDEX_DrvStartPage>(pdev, pso);
}

BOOL OemSendPage(SURFOBJ* pso) { return OemCallUnidrv<INDEX_DrvSendPage>(OemPdev::FromSurface(pso), pso); }

BOOL OemStartBanding(SURFOBJ* pso, POINTL* pptl)
{
    return OemCallUnidrv<INDEX_DrvStartBanding>(OemPdev::FromSurface(pso), pso, pptl);
}

BOOL OemNextBand(SURFOBJ* pso, POINTL* pptl)
{
    OemPdev* pdev = OemPdev::FromSurface(pso);
    BOOL result = OemCallUnidrv<INDEX_DrvNextBand>(pdev, pso, pptl);
    // Unidrv has handed the finished band over by now; the next one starts
    // a band's height further down.
    if (pdev)
        pdev->AdvanceBandTop(pso->sizlBitmap.cy);
    return result;
}

ULONG OemEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut)
{
    return OemCallUnidrv<INDEX_DrvEscape>(OemPdev::FromSurface(pso), pso, iEsc, cjIn, pvIn, cjOut, pvOut);
}

BOOL OemQueryDeviceSupport(SURFOBJ*, XLATEOBJ*, XFORMOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID)
{
    // The printer supports no device-specific queries; Unidrv is not asked.
    return FALSE;
}
