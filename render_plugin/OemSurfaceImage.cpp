#include "render_plugin/OemSurfaceImage.h"

#include <cstring>

#include "foundation/LArray.h"
#include "foundation/LComRef.h"
#include "foundation/LOwner.h"
#include "imaging/LGdiplusImageEncoder.h"
#include "imaging/LGdiplusSession.h"
#include "imaging/LImage.h"
#include "pdf/PdfDriverWriter.h"
#include "render_plugin/OemRecording.h"
#include "winplat/hglobal_stream.h"

namespace {

struct Placement {
    float x, y, width, height;
};

// Band device units to points: the rectangle the pixels came from, exactly,
// so that a copy meets the copies beside it (also across band edges) and
// keeps its rows and columns at the page's own pitch. The sums and
// differences in double: the sides may lie anywhere in 32 bits.
Placement ToPoints(const RECTL& r, LONG bandTop)
{
    Placement p;
    p.x = float(double(r.left) / 4.0);
    p.y = float((double(r.top) + bandTop) / 4.0);
    p.width = float((double(r.right) - r.left) / 4.0);
    p.height = float((double(r.bottom) - r.top) / 4.0);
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
    const Placement p = ToPoints(*rect, bandTop);
    document->DrawRgbPixelsAt(rgb.GetData(), width, height, rgb.GetCount(), p.x, p.y, p.width, p.height);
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
    if (!(p.width > 0) || !(p.height > 0))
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
    // The JPEG goes into a memory stream sized for the worst case; where
    // the encoder stopped writing is the JPEG's size.
    Gdiplus::Bitmap bitmap(width, height, int32_t(stride), Gdiplus::PixelFormat24bppRGB, image.GetPixels());
    if (bitmap.GetLastStatus() != Gdiplus::Ok)
        return;
    int32_t quality = kOemSurfaceJpegQuality;
    LOwner<Gdiplus::EncoderParameters> parameters(MakeJpegQualityParameters(&quality));
    IStream* stream = nullptr;
    if (parameters.IsNull() || FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
        return;
    LComRef<IStream> owner(stream);
    stream->Release();  // the holder keeps the one reference
    ULARGE_INTEGER room;
    room.QuadPart = uint64_t(width) * uint64_t(height) * 4 + 8192;
    LARGE_INTEGER zero;
    zero.QuadPart = 0;
    ULARGE_INTEGER end;
    end.QuadPart = 0;
    if (FAILED(stream->SetSize(room)) ||
        bitmap.Save(stream, &document->GetGdiplusSession().GetEncoder(LGdiplusSession::kJpeg), parameters.Get()) !=
            Gdiplus::Ok ||
        FAILED(stream->Seek(zero, STREAM_SEEK_CUR, &end)) || end.QuadPart == 0 || end.QuadPart > UINT32_MAX ||
        FAILED(stream->Seek(zero, STREAM_SEEK_SET, nullptr)))
        return;
    LArray<unsigned char> jpeg;
    jpeg.ResizeDiscard(end.QuadPart);
    ULONG read = 0;
    if (jpeg.GetCount() != end.QuadPart || FAILED(stream->Read(jpeg.GetData(), ULONG(end.QuadPart), &read)) ||
        read != end.QuadPart)
        return;
    document->DrawJpegBytesAt(jpeg.GetData(), jpeg.GetCount(), p.x, p.y, p.width, p.height);
}
