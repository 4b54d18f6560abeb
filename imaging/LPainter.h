#pragma once
// LPainter: makes an LImage drawable with GDI. The constructor loads the
// image's pixels into a bitmap selected into a memory DC, whose canvas
// GetCanvas gives; the destructor copies the pixels back into the image.
// The image must outlive the painter and keep its layout meanwhile. Rows
// move at the image's own stride, whatever GDI's row size.
// Formats: Bgra32, Bgr24, Rgb565 and Argb1555; with any other the pixel
// transfers fail and the image is left as it was.
#include "imaging/DeviceContext.h"
#include "imaging/LCanvas.h"
#include "winplat/types.h"

class LImage;

class LPainter : public DeviceContext
{
public:
    explicit LPainter(LImage& image);
    ~LPainter() override;
    LPainter(const LPainter&) = delete;
    LPainter& operator=(const LPainter&) = delete;

    LCanvas& GetCanvas() { return canvas; }
    // What was drawn so far into the image (GetDIBits), in its own pixel
    // format and row order.
    void CopyPixelsToImage();

private:
    LCanvas canvas;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    LImage* image;
};
