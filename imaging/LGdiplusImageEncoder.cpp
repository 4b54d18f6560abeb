/*
 * Lays a GDI+ Bitmap over an LImage's own pixels and saves it through a GDI+ encoder.
 * CreateGdiplusBitmap maps the pixel format and row order, checks for cancellation and the
 * reserved value, and sets the resolution. MakeGdiplusBitmap hands the Bitmap to an owner, and
 * EncodeImageWithGdiplus saves it to the request's stream. The JPEG entry points build a
 * one-parameter quality block and go through the same path, using a session of their own when the
 * caller supplies none.
 */
#include "imaging/LGdiplusImageEncoder.h"

#include <new>

#include "foundation/LComRef.h"
#include "imaging/LGdiplusSession.h"

namespace {

// The GDI+ format an image's pixels are handed over in; false for formats
// GDI+ is not given.
bool GetGdiplusFormat(LPixelFormat format, Gdiplus::PixelFormat& gdiplus)
{
    switch (format) {
    // GDI+'s 32bppARGB keeps its bytes in memory as B, G, R, A, the same layout as Bgra32.
    case LPixelFormat::Bgra32: gdiplus = Gdiplus::PixelFormat32bppARGB; return true;
    case LPixelFormat::Bgr24: gdiplus = Gdiplus::PixelFormat24bppRGB; return true;
    case LPixelFormat::Rgb565: gdiplus = Gdiplus::PixelFormat16bppRGB565; return true;
    case LPixelFormat::Argb1555: gdiplus = Gdiplus::PixelFormat16bppARGB1555; return true;
    default: return false;
    }
}

constexpr double kMetresPerInch = 0.0254;

}  // namespace

void CreateGdiplusBitmap(LResult& result, LProgress& progress, const LImage& image, Gdiplus::Bitmap*& bitmap,
                         int32_t reserved)
{
    // Set to null first, so every early return leaves no Bitmap behind.
    bitmap = nullptr;
    const LImageFormat& format = image.GetFormat();
    Gdiplus::PixelFormat gdiplusFormat = 0;
    // An image without pixels would give GDI+ a null scan start, which
    // makes a blank Bitmap of its own instead of failing.
    if (!image.IsValid() || !GetGdiplusFormat(format.format, gdiplusFormat) || format.stride > INT32_MAX) {
        result = LResult::kFailed;
        return;
    }
    const INT stride = static_cast<INT>(format.stride);
    // GDI+ only reads the pixels when it encodes them.
    BYTE* pixels = const_cast<BYTE*>(image.GetPixels());
    // Example: a bottom-up image of height 100 and stride 400 starts at pixels + 99 * 400 = 39600
    // with a stride of -400, so GDI+ reads the top row first.
    BYTE* scan0 = format.bottomUp ? pixels + static_cast<int64_t>(format.height - 1) * format.stride : pixels;
    bitmap = new (std::nothrow)
        Gdiplus::Bitmap(format.width, format.height, format.bottomUp ? -stride : stride, gdiplusFormat, scan0);
    result = bitmap && bitmap->GetLastStatus() == Gdiplus::Ok ? LResult::kDone : LResult::kFailed;
    // Cancellation, the reserved value and the resolution are checked only while the result is
    // still kDone, so the first failure decides the result.
    if (result == LResult::kDone && progress.IsCancelled())
        result = LResult::kCancelled;
    if (result == LResult::kDone && reserved != 0)
        result = LResult::kFailed;
    if (result == LResult::kDone && format.resolutionX != 0 && format.resolutionY != 0) {
        // Example: 3780 pixels per metre times 0.0254 gives 96.012 dpi.
        const double dpiX = format.resolutionX * kMetresPerInch;
        const double dpiY = format.resolutionY * kMetresPerInch;
        if (bitmap->SetResolution(static_cast<Gdiplus::REAL>(dpiX), static_cast<Gdiplus::REAL>(dpiY)) !=
            Gdiplus::Ok)
            result = LResult::kFailed;
    }
    if (result != LResult::kDone) {
        // The Bitmap is deleted on any other result, so a caller never receives a half-made one.
        delete bitmap;
        bitmap = nullptr;
    }
}

void MakeGdiplusBitmap(LResult& result, LProgress& progress, const LImage& image,
                       LOwner<Gdiplus::Bitmap>& bitmap, int32_t reserved)
{
    Gdiplus::Bitmap* made = nullptr;
    CreateGdiplusBitmap(result, progress, image, made, reserved);
    // On failure the owner keeps whatever it held before.
    if (result == LResult::kDone)
        bitmap.Reset(made);
}

void EncodeImageWithGdiplus(LResult& result, LProgress& progress, const LGdiplusSaveData& data)
{
    // The reference is held until this function returns.
    LComRef<IStream> stream(data.stream);
    if (!data.image || !stream.IsSet() || !data.encoder) {
        result = LResult::kFailed;
        return;
    }
    LOwner<Gdiplus::Bitmap> bitmap;
    MakeGdiplusBitmap(result, progress, *data.image, bitmap, data.reserved);
    if (result != LResult::kDone)
        return;
    // An empty parameter owner hands GDI+ a null block, so the encoder uses its defaults.
    if (bitmap.Get()->Save(stream.Get(), data.encoder, data.parameters.Get()) != Gdiplus::Ok) {
        result = LResult::kFailed;
        return;
    }
    progress.SetProgress(1.0);
    result = LResult::kDone;
}

void EncodeJpegImageInSession(LResult& result, LProgress& progress, const LJpegSaveData& data,
                              const LGdiplusSession& session)
{
    progress.SetStatusTextFormat(0, u"Encoding %s image", u"JPEG");
    // The block points at this local, which outlives the request and the encode that reads it.
    int32_t quality = data.quality;
    LGdiplusSaveData request;
    request.image = data.image;
    request.encoder = &session.GetEncoder(LGdiplusSession::kJpeg);
    request.parameters.Reset(MakeJpegQualityParameters(&quality));
    request.stream = data.stream;
    // A missing block fails the request before any Bitmap is made.
    if (request.parameters.IsNull()) {
        result = LResult::kFailed;
        return;
    }
    EncodeImageWithGdiplus(result, progress, request);
}

void EncodeJpegImage(LResult& result, LProgress& progress, const LJpegSaveData& data)
{
    LGdiplusSession session;
    // GDI+ runs only for this one call.
    EncodeJpegImageInSession(result, progress, data, session);
}

void FillJpegQualityParameters(Gdiplus::EncoderParameters& block, void* quality)
{
    block.Count = 1;
    block.Parameter[0].Guid = Gdiplus::EncoderQuality;
    block.Parameter[0].NumberOfValues = 1;
    block.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
    // Value stores the pointer, not the number, so quality must stay alive while the block is
    // used.
    block.Parameter[0].Value = quality;
}

Gdiplus::EncoderParameters* MakeJpegQualityParameters(int32_t* quality)
{
    Gdiplus::EncoderParameters* block = new (std::nothrow) Gdiplus::EncoderParameters;
    if (!block)
        return nullptr;
    FillJpegQualityParameters(*block, quality);
    return block;
}
