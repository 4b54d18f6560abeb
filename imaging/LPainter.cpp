// LPainter: an image's pixels in a bitmap of a memory DC, and back.
#include "imaging/LPainter.h"

#include <cstdint>
#include <cstring>
#include <new>

#include "imaging/LImage.h"
#include "winplat/gdi.h"

namespace {

// The header between an image and the painter's bitmap; the bit count stays
// 0 for a format the painter does not carry, so that the transfer fails.
void MakeHeader(const LImageFormat& format, BITMAPV4HEADER& header)
{
    std::memset(&header, 0, sizeof header);
    header.bV4Size = sizeof header;
    header.bV4Width = format.GetWidth();
    header.bV4Height = format.IsBottomUp() ? format.GetHeight() : -format.GetHeight();
    header.bV4Planes = 1;
    switch (format.GetPixelFormat()) {
    case LPixelFormat::Bgra32:
        header.bV4BitCount = 32;
        header.bV4V4Compression = BI_RGB;
        break;
    case LPixelFormat::Bgr24:
        header.bV4BitCount = 24;
        header.bV4V4Compression = BI_RGB;
        break;
    case LPixelFormat::Rgb565:
        header.bV4BitCount = 16;
        header.bV4V4Compression = BI_BITFIELDS;
        header.bV4RedMask = 0xF800;
        header.bV4GreenMask = 0x07E0;
        header.bV4BlueMask = 0x001F;
        break;
    case LPixelFormat::Argb1555:
        header.bV4BitCount = 16;
        header.bV4V4Compression = BI_BITFIELDS;
        header.bV4AlphaMask = 0x8000;
        header.bV4RedMask = 0x7C00;
        header.bV4GreenMask = 0x03E0;
        header.bV4BlueMask = 0x001F;
        break;
    default:
        break;
    }
}

// GDI moves rows of a multiple of 4 bytes; an image may lay its rows out at
// any stride that holds them. Rows at another stride go through a buffer of
// GDI's rows, so that GDI never reads or writes past the image's rows.
class DibRows
{
public:
    DibRows(const LImageFormat& format, const BITMAPV4HEADER& header) : format_(format)
    {
        const uint64_t width = static_cast<uint64_t>(format.GetWidth());
        const uint64_t dibRow = (width * header.bV4BitCount + 31) / 32 * 4;
        direct_ = static_cast<uint64_t>(format.GetStride()) == dibRow;
        uint64_t bytes = 0;
        if (!direct_ && header.bV4BitCount != 0 &&
            !__builtin_mul_overflow(dibRow, static_cast<uint64_t>(format.GetHeight()), &bytes) &&
            bytes <= SIZE_MAX) {
            dibRow_ = dibRow;
            buffer_ = new (std::nothrow) unsigned char[static_cast<size_t>(bytes)]();
        }
    }
    ~DibRows() { delete[] buffer_; }
    DibRows(const DibRows&) = delete;
    DibRows& operator=(const DibRows&) = delete;

    // Where GDI's rows lie: the image's own pixels when its stride is GDI's,
    // else the buffer (null when it could not be had).
    unsigned char* Get(unsigned char* pixels) { return direct_ ? pixels : buffer_; }
    // The image's rows into the buffer, and back.
    void Load(const unsigned char* pixels) { Move(pixels, true); }
    void Store(unsigned char* pixels) { Move(pixels, false); }

private:
    void Move(const unsigned char* pixels, bool in)
    {
        if (direct_ || !buffer_)
            return;
        const size_t row = static_cast<size_t>(format_.GetRowByteCount());
        const size_t stride = static_cast<size_t>(format_.GetStride());
        for (int32_t y = 0; y < format_.GetHeight(); ++y) {
            unsigned char* dib = buffer_ + static_cast<size_t>(y) * static_cast<size_t>(dibRow_);
            const unsigned char* own = pixels + static_cast<size_t>(y) * stride;
            if (in)
                std::memcpy(dib, own, row);
            else
                std::memcpy(const_cast<unsigned char*>(own), dib, row);
        }
    }

    const LImageFormat& format_;
    bool direct_ = false;
    uint64_t dibRow_ = 0;
    unsigned char* buffer_ = nullptr;
};

}  // namespace

LPainter::LPainter(LImage& image) : image(&image)
{
    width = image.GetFormat().GetWidth();
    height = image.GetFormat().GetHeight();
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, width, height);
    BITMAPV4HEADER header;
    MakeHeader(image.GetFormat(), header);
    if (bitmap && image.GetPixels()) {
        DibRows rows(image.GetFormat(), header);
        rows.Load(image.GetPixels());
        if (unsigned char* bits = rows.Get(image.GetPixels()))
            SetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), bits,
                      reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS);
    }
    if (memory && bitmap)
        previousBitmap = SelectObject(memory, bitmap);
    if (screen)
        ReleaseDC(nullptr, screen);
    RECT bounds = {0, 0, width, height};
    canvas.SetBounds(bounds);
    canvas.hdc = memory;
    if (memory)
        SetBkMode(memory, TRANSPARENT);
}

LPainter::~LPainter()
{
    CopyPixelsToImage();
    HDC memory = canvas.GetHdc();
    if (memory && previousBitmap)
        SelectObject(memory, previousBitmap);
    if (bitmap)
        DeleteObject(bitmap);
    if (memory)
        DeleteDC(memory);
}

void LPainter::CopyPixelsToImage()
{
    if (width == 0 || height == 0 || !bitmap || !image->GetPixels())
        return;
    BITMAPV4HEADER header;
    MakeHeader(image->GetFormat(), header);
    DibRows rows(image->GetFormat(), header);
    unsigned char* bits = rows.Get(image->GetPixels());
    // A failed transfer leaves the image as it was.
    if (bits && GetDIBits(canvas.GetHdc(), bitmap, 0, static_cast<UINT>(height), bits,
                          reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS) == height)
        rows.Store(image->GetPixels());
}
