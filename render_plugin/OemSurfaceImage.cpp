#include "render_plugin/OemSurfaceImage.h"

#include <cstring>

#include "foundation/LArray.h"
#include "foundation/LNullProgress.h"
#include "foundation/LNumeric.h"
#include "foundation/LStreamInstance.h"
#include "imaging/LGdiplusImageEncoder.h"
#include "imaging/LImage.h"
#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemRecording.h"

namespace {

struct Placement {
    int32_t x, y, width, height;
};

// Band device units to points, in single precision, half away from zero.
Placement ToPoints(const RECTL& r, LONG bandTop)
{
    Placement p;
    p.x = int32_t(LRoundFloat(float(r.left) / 4.0f));
    p.y = int32_t(LRoundFloat(float(r.top + bandTop) / 4.0f));
    p.width = int32_t(LRoundFloat(float(r.right - r.left) / 4.0f));
    p.height = int32_t(LRoundFloat(float(r.bottom - r.top) / 4.0f));
    return p;
}

bool IsReadable(const SURFOBJ* s)
{
    return s && s->pvScan0 && s->iBitmapFormat == BMF_24BPP && s->sizlBitmap.cx > 0 && s->sizlBitmap.cy > 0 &&
           uint64_t(s->lDelta < 0 ? -int64_t(s->lDelta) : s->lDelta) >= uint64_t(s->sizlBitmap.cx) * 3;
}

const unsigned char* RowOf(const SURFOBJ* s, int32_t row)
{
    return static_cast<const unsigned char*>(s->pvScan0) + int64_t(row) * s->lDelta;
}

}  // namespace

void WriteRgbPixelsToPdf(const SURFOBJ* surface, const RECTL* rect, LONG bandTop, bool swap)
{
    PdfDriverWriter* document = OemGetRecordingDocument();
    if (!document || !rect || !IsReadable(surface))
        return;
    const int32_t width = surface->sizlBitmap.cx;
    const int32_t height = surface->sizlBitmap.cy;
    const uint64_t rowBytes = uint64_t(width) * 3;
    LArray<unsigned char> rgb;
    rgb.ResizeDiscard(rowBytes * uint64_t(height));
    if (rgb.GetCount() != rowBytes * uint64_t(height))
        return;
    for (int32_t r = 0; r < height; ++r) {
        unsigned char* to = rgb.GetData() + uint64_t(r) * rowBytes;
        memcpy(to, RowOf(surface, r), rowBytes);
        if (swap)
            for (uint64_t i = 0; i < rowBytes; i += 3) {
                const unsigned char blue = to[i];
                to[i] = to[i + 2];
                to[i + 2] = blue;
            }
    }
    Placement p = ToPoints(*rect, bandTop);
    if (p.width < 1)
        p.width = 1;
    if (p.height < 1)
        p.height = 1;
    document->DrawRgbPixels(rgb.GetData(), p.x, p.y, width, height, p.width, p.height, rgb.GetCount());
}

void WriteSurfaceToPdf(const SURFOBJ* surface, const RECTL* dest, LONG bandTop)
{
    PdfDriverWriter* document = OemGetRecordingDocument();
    if (!document || !dest || !IsReadable(surface) || surface->cjBits == 0)
        return;
    if (surface->cjBits < kOemJpegThreshold) {
        WriteRgbPixelsToPdf(surface, dest, bandTop, true);
        return;
    }
    const Placement p = ToPoints(*dest, bandTop);
    if (p.width <= 0 || p.height <= 0)
        return;
    // GDI+ 24-bit RGB reads the surface's blue-green-red bytes as they are;
    // its rows are padded to 4 bytes, so they are copied into an image.
    const int32_t width = surface->sizlBitmap.cx;
    const int32_t height = surface->sizlBitmap.cy;
    LImage image(LImageFormat(LPixelFormat::Bgr24, width, height, false));
    if (!image.IsValid())
        return;
    const int64_t stride = image.GetFormat().GetStride();
    for (int32_t r = 0; r < height; ++r)
        memcpy(image.GetPixels() + r * stride, RowOf(surface, r), size_t(width) * 3);
    LArray<unsigned char> jpeg;
    LMemoryWriteStreamInstance stream;
    stream.GetWriter().Attach(jpeg);
    LJpegSaveData request;
    request.image = &image;
    request.quality = kOemSurfaceJpegQuality;
    request.stream = &stream;
    LNullProgress progress;
    LResult result = LResult::kFailed;
    EncodeJpegImageInSession(result, progress, request, document->GetGdiplusSession());
    if (result != LResult::kDone || jpeg.GetCount() == 0)
        return;
    document->DrawJpegBytes(jpeg.GetData(), jpeg.GetCount(), p.x, p.y, p.width, p.height);
}
