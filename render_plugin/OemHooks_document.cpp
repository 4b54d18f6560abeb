// The document, page and band hooks, and the device queries.
#include <limits>

#include "foundation/LUserSettings.h"
#include "pdf/PdfDriverWriter.h"
#include "plugin_common/OemSettingNames.h"
#include "render_plugin/OemCrossingRuns.h"
#include "render_plugin/OemHooks.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemOwedText.h"
#include "render_plugin/OemUnidrvCall.h"
#include "winplat/errors.h"

BOOL OemStartDoc(SURFOBJ* pso, LPWSTR pwszDocName, DWORD dwJobId)
{
    // A document started inside the open one (an application that starts
    // documents in a loop of its own) adds its pages to it.
    if (OemJob::GetDocument())
        return TRUE;
    OemJob::StartJob(pwszDocName);
    return OemCallUnidrv<INDEX_DrvStartDoc>(OemPdev::FromSurface(pso), pso, pwszDocName, dwJobId);
}

BOOL OemEndDoc(SURFOBJ* pso, FLONG fl)
{
    OemPdev* pdev = OemPdev::FromSurface(pso);
    LUserSettings::WriteInt(kOemSettingsSection, kOemTcf, 0);
    bool whole = true;
    if (OemJob::IsImageOutput()) {
        whole = OemSendPage(pso) != FALSE;
    } else {
        OemJob::DrawPendingRun();
        whole = OemSendPage(pso) != FALSE;
        if (PdfDriverWriter* document = OemJob::GetDocument())
            document->EndPage();
        whole = OemJob::FinishDocument() && whole;
    }
    if (pdev)
        pdev->FreeCaptureBuffer();
    BOOL result = OemCallUnidrv<INDEX_DrvEndDoc>(pdev, pso, fl);
    // Why a file of the job could not be made, for the application to ask.
    if (DWORD error = OemJob::GetOutputError())
        SetLastError(error);
    // A file that is not whole is not a document printed.
    return whole ? result : FALSE;
}

BOOL OemStartPage(SURFOBJ* pso)
{
    OemPdev* pdev = OemPdev::FromSurface(pso);
    if (OemJob::IsImageOutput()) {
        OemSendPage(pso);
        if (pdev)
            pdev->SetCaptureOn(true);
    } else {
        if (OemJob::GetDocument())
            OemSendPage(pso);
        else
            OemJob::CreateDocument(pdev);
        PdfDriverWriter* document = OemJob::GetDocument();
        // An output file that could not be created fails the page, so that
        // the job ends instead of drawing into nothing.
        if (document && document->HasFailed()) {
            if (DWORD error = OemJob::GetOutputError())
                SetLastError(error);
            return FALSE;
        }
        if (document) {
            OemJob::BeginPdfPage(*document);
            if (document->HasRasterPages() && pdev)
                pdev->SetCaptureOn(true);
        }
    }
    if (pdev)
        pdev->SetBandTop(0);
    return OemCallUnidrv<INDEX_DrvStartPage>(pdev, pso);
}

// Unidrv's DrvSendPage is never called: the page goes to the output file,
// not to a printer.
BOOL OemSendPage(SURFOBJ* pso) { return OemSendPageOf(OemPdev::FromSurface(pso)); }

BOOL OemSendPageOf(OemPdev* pdev)
{
    PdfDriverWriter* document = OemJob::GetDocument();
    bool captured = OemJob::IsImageOutput() || (document && document->HasRasterPages());
    OemJob::DrawPendingRun();
    // Text left to the band of a run's baseline that never got the run.
    if (document)
        OemWriteOwedTexts(*document, std::numeric_limits<LONG>::max());
    bool saved = true;
    if (captured && pdev && pdev->IsCaptureStarted()) {
        if (pdev->HasCapturedPage()) {
            if (OemJob::IsImageOutput()) {
                saved = OemJob::SaveCapturedPage(*pdev);
            } else if (document) {
                OemJob::PlacePageImage(*document, *pdev);
            }
        }
        pdev->EndCapturedPage();
    } else if (!captured && pdev) {
        pdev->EndCapturedPage();
    }
    // A raster page ends whether or not a band of it was captured, so that
    // the next page's image never lands on it. No band of it hands a run
    // again.
    if (document) {
        OemClearCrossingRuns();
        document->EndPage();
    }
    return pdev && saved && !(document && document->HasFailed()) ? TRUE : FALSE;
}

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
