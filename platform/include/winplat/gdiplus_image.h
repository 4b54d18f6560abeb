#pragma once
// Gdiplus::Image and Gdiplus::Bitmap over the flat image API, and the
// encoder list (rules: gdiplus_flat.h). Each object owns one native image and
// disposes of it when it goes.
#include <new>

#include "winplat/gdiplus_flat.h"

namespace Gdiplus {

inline Status GetImageEncodersSize(UINT* numEncoders, UINT* size)
{
    return DllExports::GdipGetImageEncodersSize(numEncoders, size);
}
inline Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders)
{
    return DllExports::GdipGetImageEncoders(numEncoders, size, encoders);
}

class Image : public GdiplusObjectStatus
{
public:
    virtual ~Image() { DllExports::GdipDisposeImage(nativeImage); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    UINT GetWidth() const { return Read(DllExports::GdipGetImageWidth); }
    UINT GetHeight() const { return Read(DllExports::GdipGetImageHeight); }
    PixelFormat GetPixelFormat() const { return Read(DllExports::GdipGetImagePixelFormat); }
    REAL GetHorizontalResolution() const { return Read(DllExports::GdipGetImageHorizontalResolution); }
    REAL GetVerticalResolution() const { return Read(DllExports::GdipGetImageVerticalResolution); }
    Status Save(IStream* stream, const CLSID* clsidEncoder, const EncoderParameters* encoderParams = nullptr)
    {
        return SetStatus(DllExports::GdipSaveImageToStream(nativeImage, stream, clsidEncoder, encoderParams));
    }
    Status Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams = nullptr)
    {
        return SetStatus(DllExports::GdipSaveImageToFile(nativeImage, filename, clsidEncoder, encoderParams));
    }

protected:
    Image() = default;
    void SetNativeImage(GpImage* native) { nativeImage = native; }
    // One value through a flat getter; 0 when the getter fails.
    template <typename T>
    T Read(Status(WINAPI* get)(GpImage*, T*)) const
    {
        T value = 0;
        SetStatus(get(nativeImage, &value));
        return value;
    }

    GpImage* nativeImage = nullptr;
};

class Bitmap : public Image
{
public:
    // Over the caller's pixels (see GdipCreateBitmapFromScan0).
    Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0)
    {
        GpBitmap* native = nullptr;
        lastResult = DllExports::GdipCreateBitmapFromScan0(width, height, stride, format, scan0, &native);
        SetNativeImage(native);
    }
    // With zeroed pixels of its own.
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB) : Bitmap(width, height, 0, format, nullptr)
    {
    }

    // A copy of a GDI bitmap's pixels (see GdipCreateBitmapFromHBITMAP).
    Bitmap(HBITMAP hbm, HPALETTE hpal)
    {
        GpBitmap* native = nullptr;
        lastResult = DllExports::GdipCreateBitmapFromHBITMAP(hbm, hpal, &native);
        SetNativeImage(native);
    }
    static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE hpal) { return new (std::nothrow) Bitmap(hbm, hpal); }

    Status SetResolution(REAL xdpi, REAL ydpi)
    {
        return SetStatus(DllExports::GdipBitmapSetResolution(static_cast<GpBitmap*>(nativeImage), xdpi, ydpi));
    }
    // A new DIB section of the pixels over a background colour.
    Status GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn)
    {
        return SetStatus(DllExports::GdipCreateHBITMAPFromBitmap(static_cast<GpBitmap*>(nativeImage), hbmReturn,
                                                                 colorBackground.GetValue()));
    }
};

}  // namespace Gdiplus
