// OemJob: the page images of image output, one file per page.
#include <cstring>

#include "foundation/LNullProgress.h"
#include "foundation/LStreamInstance.h"
#include "imaging/LBmpEncoder.h"
#include "imaging/LGdiplusImageEncoder.h"
#include "imaging/LGdiplusSession.h"
#include "imaging/LJpegSettings.h"
#include "imaging/LTiffSaveData.h"
#include "render_plugin/OemJob.h"
#include "render_plugin/OemPdev.h"
#include "winplat/file.h"

namespace {

// The sharing-violation budget for creating a page's file.
constexpr DWORD kPageFileBudget = 3000;

}  // namespace

bool OemJob::MakePageImage(const OemPdev& pdev, LImage& page)
{
    page.Reset();
    if (!pdev.HasCapturedPage())
        return false;
    const BITMAPINFOHEADER& band = pdev.GetFirstBandHeader();
    page.SetFormat(LImageFormat(LPixelFormat::Bgr24, band.biWidth, static_cast<int32_t>(pdev.GetCaptureRows()),
                                false));
    if (!page.IsValid())
        return false;
    // The captured rows have the library's stride (rows of 24-bit pixels
    // padded to 4 bytes); never more than the image holds is copied.
    uint64_t bytes = pdev.GetCaptureBytes();
    if (bytes > page.GetFormat().GetByteSize())
        bytes = page.GetFormat().GetByteSize();
    std::memcpy(page.GetPixels(), pdev.GetCaptureData(), static_cast<size_t>(bytes));
    // The page's own resolution (288 dpi), so that a viewer shows it at the
    // paper's size.
    if (band.biXPelsPerMeter > 0 && band.biYPelsPerMeter > 0)
        page.SetResolution(band.biXPelsPerMeter, band.biYPelsPerMeter);
    return true;
}

bool OemJob::SavePageImage(const OemPdev& pdev, const WCHAR* path)
{
    if (!IsImageOutput())
        return false;
    LImage page;
    return MakePageImage(pdev, page) && SavePageImage(page, path);
}

bool OemJob::SavePageImage(const LImage& page, const WCHAR* path)
{
    const int32_t kind = GetOutputKind();
    if (kind == kOutputPdf)
        return false;
    LFileStreamInstance stream;
    LNullProgress progress;
    LGdiplusSession session;
    if (!stream.GetFile().Create(path, kPageFileBudget))
        return false;
    LResult result = LResult::kFailed;
    if (kind == kOutputJpeg) {
        LJpegSettings settings;
        settings.SetQuality(kPageJpegQuality);
        LJpegSaveData data;
        data.image = &page;
        data.quality = settings.GetQuality();
        data.stream = &stream;
        result = SaveImageAsJpeg(progress, data, session);
    } else if (kind == kOutputBmp) {
        LBmpSettings settings;
        settings.SetPixelFormat(LBmpSettings::k24Bit);
        LBmpSaveData data;
        data.image = &page;
        data.settings = &settings;
        data.stream = &stream;
        EncodeBmpImage(result, progress, data);
    } else {
        LTiffSaveData data;
        data.image = &page;
        data.stream = &stream;
        result = SaveImageAsTiff(progress, data, session);
    }
    // An encoder may drop a write's answer; the stream remembers it.
    return result == LResult::kDone && !stream.HasWriteFailed();
}

bool OemJob::SaveCapturedPage(const OemPdev& pdev)
{
    LImage page;
    if (!MakePageImage(pdev, page))
        return true;
    WCHAR path[MAX_PATH];
    if (!ClaimOutputFileName(path)) {
        NoteOutputError(GetLastError());
        return true;
    }
    if (SavePageImage(page, path))
        return true;
    // An empty or partial file is no page: it goes, and the page is lost.
    DeleteFileW(path);
    return false;
}

LResult OemJob::SaveImageAsJpeg(LProgress& progress, const LJpegSaveData& data, const LGdiplusSession& session)
{
    LResult result = LResult::kFailed;
    EncodeJpegImageInSession(result, progress, data, session);
    return result;
}

LResult OemJob::SaveImageAsTiff(LProgress& progress, const LTiffSaveData& data, const LGdiplusSession& session)
{
    progress.SetStatusTextFormat(0, u"Encoding %s image", u"TIFF");
    LGdiplusSaveData request;
    request.image = data.image;
    request.encoder = &session.GetEncoder(LGdiplusSession::kTiff);
    request.stream = data.stream;
    request.reserved = data.reserved;
    LResult result = LResult::kFailed;
    EncodeImageWithGdiplus(result, progress, request);
    return result;
}
