// GDI bitmap handles as JPEG bytes, as images, and their sizes.
#include "pdf/BitmapHandleImages.h"

#include "foundation/LMemoryReadStream.h"
#include "foundation/LSubRangeProgress.h"
#include "imaging/LDibDecoder.h"
#include "imaging/LGdiplusImageEncoder.h"
#include "imaging/LGdiplusSession.h"
#include "winplat/gdi.h"
#include "winplat/hglobal_stream.h"

namespace {

// The header sits at the start of the DIB block, and the colour table and rows follow it.
constexpr uint64_t kInfoHeaderSize = 40;  // BITMAPINFOHEADER

// The DIB that GetDIBits makes of a bitmap: header, colour table (8 bits
// and fewer), rows of a multiple of 4 bytes. Sizes come from GDI's own
// description; 0 for one that cannot hold a DIB or whose bytes overflow.
uint64_t DibBlockSize(const BITMAP& description)
{
    // GetObjectW gives these values. A bitmap with no positive size or stride, or with a depth
    // outside 1..32 bits, gets 0.
    if (description.bmWidth <= 0 || description.bmHeight <= 0 || description.bmWidthBytes <= 0 ||
        description.bmBitsPixel == 0 || description.bmBitsPixel > 32)
        return 0;
    // One 4-byte RGBQUAD for each possible value: 8 bits gives 256 x 4 = 1024 bytes, 1 bit gives
    // 8.
    const uint64_t palette = description.bmBitsPixel <= 8 ? (uint64_t(1) << description.bmBitsPixel) * 4 : 0;
    // Rows are rounded up to 4 bytes: a stride of 30 becomes 32.
    const uint64_t row = (static_cast<uint64_t>(description.bmWidthBytes) + 3) & ~uint64_t(3);
    uint64_t rows = 0;
    // An overflowing product gives 0, so the caller fails instead of allocating a wrapped size.
    if (__builtin_mul_overflow(row, static_cast<uint64_t>(description.bmHeight), &rows))
        return 0;
    return kInfoHeaderSize + palette + rows;
}

}  // namespace

void EncodeBitmapHandleAsJpeg(HBITMAP bitmap, int32_t quality, LArray<unsigned char>& jpeg, uint64_t& count)
{
    // The session is declared first, so that it is destroyed after the GDI+ bitmap.
    LGdiplusSession session;
    Gdiplus::Bitmap* image = Gdiplus::Bitmap::FromHBITMAP(bitmap, nullptr);
    if (image && image->GetLastStatus() == Gdiplus::Ok) {
        ULONG value = static_cast<ULONG>(quality);
        Gdiplus::EncoderParameters parameters;
        FillJpegQualityParameters(parameters, &value);
        IStream* stream = nullptr;
        // The stream's memory goes with the stream.
        if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)) && stream) {
            // A zero seek from the end gives the stream's size in end, and the stream is then
            // rewound for Read.
            LARGE_INTEGER start{};
            ULARGE_INTEGER end{};
            if (image->Save(stream, &session.GetEncoder(LGdiplusSession::kJpeg), &parameters) == Gdiplus::Ok &&
                SUCCEEDED(stream->Seek(start, STREAM_SEEK_END, &end)) &&
                SUCCEEDED(stream->Seek(start, STREAM_SEEK_SET, nullptr)) && end.QuadPart <= 0xFFFFFFFFu) {
                jpeg.ResizeDiscard(end.QuadPart);
                ULONG read = 0;
                // A failed resize leaves a different count, and then nothing is read into the
                // array.
                if (jpeg.GetCount() == end.QuadPart &&
                    SUCCEEDED(stream->Read(jpeg.GetData(), static_cast<ULONG>(end.QuadPart), &read)))
                    count = read;
            }
            // Releasing the stream frees its memory as well, because it was created with
            // deleteOnRelease TRUE.
            stream->Release();
        }
    }
    // The bitmap goes while GDI+ still runs: the session ends after it.
    delete image;
}

LResult DecodeBitmapHandle(LProgress& progress, HBITMAP bitmap, LImage& target)
{
    progress.SetProgress(0.0);
    if (progress.IsCancelled())
        return LResult::kCancelled;
    BITMAP description = {};
    // A null handle, or one whose description is not a whole BITMAP, fails before any allocation.
    if (!bitmap || GetObjectW(bitmap, sizeof description, &description) != sizeof description)
        return LResult::kFailed;
    const uint64_t size = DibBlockSize(description);
    LArray<unsigned char> block;
    if (size != 0)
        block.ResizeDiscard(size);
    // A size of 0 means the bitmap cannot be described; a count other than size means the
    // allocation failed.
    if (size == 0 || block.GetCount() != size)
        return LResult::kFailed;
    BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(block.GetData());
    *header = BITMAPINFOHEADER{};
    header->biSize = static_cast<DWORD>(kInfoHeaderSize);
    header->biWidth = description.bmWidth;
    // A positive height asks GetDIBits for bottom-up rows.
    header->biHeight = description.bmHeight;
    header->biPlanes = description.bmPlanes;
    header->biBitCount = description.bmBitsPixel;
    header->biCompression = BI_RGB;
    // The same sum as DibBlockSize, so the rows start at 40 + palette, matching the block's
    // layout.
    const uint64_t palette = description.bmBitsPixel <= 8 ? (uint64_t(1) << description.bmBitsPixel) * 4 : 0;

    HDC screen = GetDC(nullptr);
    // A fresh memory DC holds no bitmap selected. GetDIBits also fills the colour table that
    // follows the header.
    HDC memory = CreateCompatibleDC(screen);
    const INT lines = memory ? GetDIBits(memory, bitmap, 0, static_cast<UINT>(description.bmHeight),
                                         block.GetData() + kInfoHeaderSize + palette,
                                         reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS)
                             : 0;
    // Both DCs are released before the cancellation check, so no return path leaks them.
    if (memory)
        DeleteDC(memory);
    if (screen)
        ReleaseDC(nullptr, screen);

    progress.SetProgress(0.3);
    if (progress.IsCancelled())
        return LResult::kCancelled;
    // Fewer lines than the height means the read was partial, which fails.
    if (lines != description.bmHeight)
        return LResult::kFailed;
    LMemoryReadStream stream;
    // The stream only points into block, which lives until this function returns, after the
    // decoder.
    stream.GetReader().Attach(block.GetData(), block.GetCount());
    LDibLoadData request(&stream, &target);
    // Maps the decoder's own 0..1 progress onto 0.3..0.7 of the caller's progress.
    LSubRangeProgress decoding(&progress, 0.3, 0.4);
    // result starts as kFailed; whatever the decoder stores in it is returned.
    LResult result = LResult::kFailed;
    DecodeDibImage(result, decoding, request);
    return result;
}

void GetBitmapHandleSize(HBITMAP bitmap, int32_t* width, int32_t* height)
{
    BITMAP description = {};
    // When the description cannot be read, both outputs become 0.
    const bool known = bitmap && GetObjectW(bitmap, sizeof description, &description) == sizeof description;
    if (width)
        *width = known ? description.bmWidth : 0;
    if (height)
        *height = known ? description.bmHeight : 0;
}

void GetGdiplusBitmapSize(Gdiplus::Bitmap& bitmap, int32_t* width, int32_t* height)
{
    HBITMAP handle = nullptr;
    // GetHBITMAP makes a new GDI bitmap, deleted once its size is known. If it fails, the outputs
    // are left as they were.
    if (bitmap.GetHBITMAP(Gdiplus::Color(255, 0, 0, 0), &handle) != Gdiplus::Ok || !handle)
        return;
    GetBitmapHandleSize(handle, width, height);
    DeleteObject(handle);
}
