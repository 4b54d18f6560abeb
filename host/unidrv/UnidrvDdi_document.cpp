// Unidrv's own document, page, band and query functions, and the device
// functions that are in its table but not hookable.
#include "host/unidrv/UnidrvArgWords.h"
#include "host/unidrv/UnidrvDdi.h"
#include "host/unidrv/UnidrvDescribe.h"
#include "host/unidrv/UnidrvDevice.h"

// Each document and page function first maps the surface to its UnidrvDevice. When that fails, it
// returns FALSE without writing a log entry; otherwise it brackets its work between Enter and
// Leave on one entry. StartDoc does nothing beyond logging and reports success.
BOOL UnidrvDdi::StartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId)
{
    UnidrvDevice* device = UnidrvDevice::FromSurface(pso);
    if (!device)
        return FALSE;
    size_t entry = Enter(device, INDEX_DrvStartDoc,
                         UnidrvFormat("doc=%s job=%u", UnidrvDescribeText(pwszDocName).c_str(), dwJobId),
                         UnidrvArgWords(pso, pwszDocName, dwJobId));
    Leave(device, entry, TRUE);
    return TRUE;
}

BOOL UnidrvDdi::EndDoc(SURFOBJ* pso, FLONG fl)
{
    UnidrvDevice* device = UnidrvDevice::FromSurface(pso);
    if (!device)
        return FALSE;
    size_t entry = Enter(device, INDEX_DrvEndDoc, UnidrvFormat("flags=%X", fl), UnidrvArgWords(pso, fl));
    Leave(device, entry, TRUE);
    return TRUE;
}

BOOL UnidrvDdi::StartPage(SURFOBJ* pso)
{
    UnidrvDevice* device = UnidrvDevice::FromSurface(pso);
    if (!device)
        return FALSE;
    size_t entry = Enter(device, INDEX_DrvStartPage, "", UnidrvArgWords(pso));
    Leave(device, entry, TRUE);
    return TRUE;
}

BOOL UnidrvDdi::SendPage(SURFOBJ* pso)
{
    UnidrvDevice* device = UnidrvDevice::FromSurface(pso);
    if (!device)
        return FALSE;
    size_t entry = Enter(device, INDEX_DrvSendPage, "", UnidrvArgWords(pso));
    Leave(device, entry, TRUE);
    return TRUE;
}

BOOL UnidrvDdi::StartBanding(SURFOBJ* pso, POINTL* pptl)
{
    UnidrvDevice* device = UnidrvDevice::FromSurface(pso);
    if (!device)
        return FALSE;
    // The detail holds the band count read before StartBanding runs. The first band's origin is
    // appended only when StartBanding succeeds, so pptl is read only then.
    size_t entry = Enter(device, INDEX_DrvStartBanding, UnidrvFormat("bands=%u", device->GetBandCount()),
                         UnidrvArgWords(pso, pptl));
    BOOL result = device->StartBanding(pptl);
    if (result)
        device->GetLog().AppendDetail(entry, UnidrvFormat("first=%d,%d", pptl->x, pptl->y));
    Leave(device, entry, result);
    return result;
}

BOOL UnidrvDdi::NextBand(SURFOBJ* pso, POINTL* pptl)
{
    UnidrvDevice* device = UnidrvDevice::FromSurface(pso);
    if (!device)
        return FALSE;
    size_t entry = Enter(device, INDEX_DrvNextBand, UnidrvFormat("top=%d", device->GetBandTop()),
                         UnidrvArgWords(pso, pptl));
    BOOL result = device->NextBand(pptl);
    // Unlike StartBanding, the next origin is appended whenever pptl is non-null, even when
    // NextBand returns FALSE. The top in the detail is read before NextBand runs.
    if (pptl)
        device->GetLog().AppendDetail(entry, UnidrvFormat("next=%d,%d", pptl->x, pptl->y));
    Leave(device, entry, result);
    return result;
}

ULONG UnidrvDdi::Escape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut)
{
    UnidrvDevice* device = UnidrvDevice::FromSurface(pso);
    if (!device)
        return 0;
    // No escape is supported: 0 says so.
    size_t entry = Enter(device, INDEX_DrvEscape, UnidrvFormat("escape=%u in=%u out=%u", iEsc, cjIn, cjOut),
                         UnidrvArgWords(pso, iEsc, cjIn, pvIn, cjOut, pvOut));
    Leave(device, entry, 0);
    return 0;
}

BOOL UnidrvDdi::QueryDeviceSupport(SURFOBJ* pso, XLATEOBJ* pxlo, XFORMOBJ* pxo, ULONG iType, ULONG cjIn,
                                   PVOID pvIn, ULONG cjOut, PVOID pvOut)
{
    UnidrvDevice* device = UnidrvDevice::FromSurface(pso);
    if (!device)
        return FALSE;
    size_t entry = Enter(device, INDEX_DrvQueryDeviceSupport, UnidrvFormat("type=%u", iType),
                         UnidrvArgWords(pso, pxlo, pxo, iType, cjIn, pvIn, cjOut, pvOut));
    // Device support queries are always answered FALSE, after the type is logged.
    Leave(device, entry, FALSE);
    return FALSE;
}

VOID UnidrvDdi::CompletePDEV(DHPDEV dhpdev, HDEV hdev)
{
    // Only Enter is called, with no Leave pairing it; an unknown dhpdev is skipped without
    // logging.
    if (UnidrvDevice* device = UnidrvDevice::FromDhpdev(dhpdev))
        Enter(device, INDEX_DrvCompletePDEV, "", UnidrvArgWords(dhpdev, hdev));
}

HSURF UnidrvDdi::EnableSurface(DHPDEV dhpdev)
{
    UnidrvDevice* device = UnidrvDevice::FromDhpdev(dhpdev);
    if (!device)
        return nullptr;
    size_t entry = Enter(device, INDEX_DrvEnableSurface, "", UnidrvArgWords(dhpdev));
    // GDI gets the device's page surface handle, or null when the device has none, and that same
    // value is logged as the result.
    HSURF surface = device->GetPageSurface() ? device->GetPageSurface()->hsurf : nullptr;
    Leave(device, entry, UnidrvArgWord(surface));
    return surface;
}

VOID UnidrvDdi::DisableSurface(DHPDEV dhpdev)
{
    // As with CompletePDEV, only the entry is logged, and an unknown dhpdev is skipped.
    if (UnidrvDevice* device = UnidrvDevice::FromDhpdev(dhpdev))
        Enter(device, INDEX_DrvDisableSurface, "", UnidrvArgWords(dhpdev));
}
