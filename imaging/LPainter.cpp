// LPainter: an image's pixels in a bitmap of a memory DC, and back.
#include "imaging/LPainter.h"

#include <cstring>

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
    if (bitmap && image.GetPixels())
        SetDIBits(nullptr, bitmap, 0, static_cast<UINT>(height), image.GetPixels(),
                  reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS);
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
    GetDIBits(canvas.GetHdc(), bitmap, 0, static_cast<UINT>(height), image->GetPixels(),
              reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
}
