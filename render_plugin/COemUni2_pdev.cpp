// COemUni2: the device context, its OemPdev and its rendered bands.
#include <new>

#include "foundation/LFile.h"
#include "foundation/LFormatString.h"
#include "foundation/LUserSettings.h"
#include "foundation/LWindowsVersion.h"
#include "plugin_common/OemSettingNames.h"
#include "render_plugin/COemUni2.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemPdev.h"
#include "winplat/engine.h"
#include "winplat/environment.h"

namespace {

// 288 device units make an inch, so four make one PDF point.
constexpr ULONG kDpi = 288;
constexpr FLONG kGraphicsCaps = GCAPS_BEZIERS | GCAPS_ALTERNATEFILL | GCAPS_WINDINGFILL | GCAPS_HALFTONE |
                                GCAPS_ARBRUSHTEXT | GCAPS_SCREENPRECISION;
static_assert(kGraphicsCaps == 0x3000001Du, "the device's graphics capabilities");

// Windows 7 of 32 bits: version 6.1 without a SysWow64 folder.
bool IsThirtyTwoBitWindows7()
{
    DWORD major = 0, minor = 0;
    GetWindowsVersion(major, minor);
    if (major != 6 || minor != 1)
        return false;
    WCHAR windows[MAX_PATH] = {};
    if (GetWindowsDirectoryW(windows, MAX_PATH) >= MAX_PATH)
        windows[0] = 0;
    WCHAR wow64[MAX_PATH];
    LFormatStringW(wow64, MAX_PATH, u"%s\\SysWow64", windows);
    return !LFile::IsFolder(wow64);
}

// While LayoutLock is false, the orientation of the DEVMODE becomes the
// job's Landscape setting, once. On 32-bit Windows 7 a device context made
// while a job is being rendered (Tcf) leaves the recorded orientation alone.
void RecordOrientation(const DEVOBJ* pdevobj)
{
    if (IsThirtyTwoBitWindows7() && LUserSettings::ReadInt(kOemSettingsSection, kOemTcf, 0) != 0)
        return;
    if (LUserSettings::ReadBool(kOemSettingsSection, kOemLayoutLock, true) || !pdevobj->pPublicDM)
        return;
    LUserSettings::WriteInt(kOemSettingsSection, kOemLandscape, pdevobj->pPublicDM->dmOrientation);
    LUserSettings::WriteBool(kOemSettingsSection, kOemLayoutLock, true);
}

void DeclareDevice(GDIINFO* gdiInfo)
{
    gdiInfo->ulTechnology = DT_RASPRINTER;
    gdiInfo->ulLogPixelsX = kDpi;
    gdiInfo->ulLogPixelsY = kDpi;
    gdiInfo->cBitsPixel = 24;
    gdiInfo->cPlanes = 1;
    gdiInfo->ulNumColors = 0xFFFFFFFFu;
    gdiInfo->ulPrimaryOrder = PRIMARY_ORDER_ABC;
}

void DeclareCapabilities(DEVINFO* devInfo)
{
    devInfo->flGraphicsCaps = kGraphicsCaps;
    devInfo->flGraphicsCaps2 = 0;
    devInfo->cFonts = 0;
    devInfo->iDitherFormat = BMF_24BPP;
    // Unidrv's palette stays when the engine cannot make ours.
    if (HPALETTE palette = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0))
        devInfo->hpalDefault = palette;
}

}  // namespace

HRESULT COemUni2::EnablePDEV(PDEVOBJ pdevobj, PWSTR, ULONG, HSURF*, ULONG, GDIINFO* pGdiInfo, ULONG,
                             DEVINFO* pDevInfo, DRVENABLEDATA* pded, PDEVOEM* pDevOem)
{
    if (!pdevobj || !pDevOem)
        return E_POINTER;
    // Made first, so that a failure changes nothing: Unidrv then gives the
    // device context up instead of running hooks that have no entry points.
    OemPdev* pdev = new (std::nothrow) OemPdev;
    if (!pdev)
        return E_OUTOFMEMORY;
    RecordOrientation(pdevobj);
    if (pGdiInfo)
        DeclareDevice(pGdiInfo);
    pdev->StoreUnidrvHooks(pded);
    if (pGdiInfo)
        pdev->SetPageRows(pGdiInfo->ulVertRes);
    // A buffer that cannot be reserved now grows with the first page.
    pdev->ReservePageBuffer();
    *pDevOem = pdev;
    if (pDevInfo)
        DeclareCapabilities(pDevInfo);
    return S_OK;
}

HRESULT COemUni2::DisablePDEV(PDEVOBJ pdevobj)
{
    if (pdevobj) {
        OemPdev* pdev = OemPdev::FromDevObj(pdevobj);
        // A document of this device that no EndDoc finished is finished
        // now, while nothing holds the loader lock.
        OemJob::FinishDocumentOf(pdev);
        delete pdev;
        // Anything Unidrv calls after this finds no object, not a freed one.
        pdevobj->pdevOEM = nullptr;
    }
    return S_OK;
}

HRESULT COemUni2::ResetPDEV(PDEVOBJ pdevobjOld, PDEVOBJ pdevobjNew)
{
    OemPdev* oldPdev = OemPdev::FromDevObj(pdevobjOld);
    OemPdev* newPdev = OemPdev::FromDevObj(pdevobjNew);
    if (!oldPdev || !newPdev || oldPdev == newPdev)
        return S_OK;
    OemJob::MoveDocument(oldPdev, newPdev);
    return newPdev->TakeCaptureFrom(*oldPdev) ? S_OK : E_FAIL;
}

HRESULT COemUni2::ImageProcessing(PDEVOBJ pdevobj, PBYTE pSrcBitmap, PBITMAPINFOHEADER pBitmapInfoHeader, PBYTE,
                                  DWORD, PIPPARAMS pIPParams, PBYTE* ppbResult)
{
    if (!ppbResult)
        return E_POINTER;
    *ppbResult = nullptr;
    OemPdev* pdev = OemPdev::FromDevObj(pdevobj);
    if (!pdev)
        return E_FAIL;
    pdev->CaptureBand(pSrcBitmap, pBitmapInfoHeader, pIPParams && pIPParams->bBlankBand);
    // Consumed: Unidrv sends nothing to the printer for the band.
    *ppbResult = reinterpret_cast<PBYTE>(static_cast<ULONG_PTR>(1));
    return S_OK;
}
