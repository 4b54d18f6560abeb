// GDI+ bitmaps to and from GDI bitmap handles: the pixels of a DIB section
// or a compatible bitmap copied into a Bitmap, and a Bitmap's pixels
// composed over a background into a new DIB section, encoded and read back
// through a stream on global memory.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gdiplus_fixture.h"
#include "winplat/gdi.h"
#include "winplat/hglobal_stream.h"

namespace {

class GdiplusHbitmap : public GdiplusTest
{
};

HBITMAP MakeDib(LONG width, LONG height, WORD bits, void** pixels)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = bits;
    info.colours[0] = RGBQUAD{0, 0, 0, 0};
    info.colours[1] = RGBQUAD{0, 255, 255, 0};  // yellow
    return CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, pixels, nullptr, 0);
}

TEST_F(GdiplusHbitmap, ABitmapFromAHandleHoldsItsPixelsTopRowFirst)
{
    void* pixels = nullptr;
    HBITMAP dib = MakeDib(9, 2, 1, &pixels);
    ASSERT_NE(dib, nullptr);
    static_cast<BYTE*>(pixels)[4] = 0x80;  // the top row (bottom-up memory): pixel 0 yellow
    {
        Gdiplus::Bitmap bitmap(dib, nullptr);
        ASSERT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok);
        EXPECT_EQ(bitmap.GetWidth(), 9u);
        EXPECT_EQ(bitmap.GetHeight(), 2u);
        EXPECT_EQ(bitmap.GetPixelFormat(), Gdiplus::PixelFormat32bppRGB);
        // Back into a handle over white: the same pixels, opaque.
        HBITMAP back = nullptr;
        ASSERT_EQ(bitmap.GetHBITMAP(Gdiplus::Color(255, 255, 255), &back), Gdiplus::Ok);
        DIBSECTION section = {};
        ASSERT_EQ(GetObjectW(back, sizeof section, &section), INT(sizeof section));
        EXPECT_EQ(section.dsBm.bmBitsPixel, 32);
        EXPECT_GT(section.dsBmih.biHeight, 0) << "bottom-up";
        const BYTE* rows = static_cast<const BYTE*>(section.dsBm.bmBits);
        const BYTE* top = rows + 9 * 4;  // the second row in memory
        EXPECT_EQ(top[0], 0);    // blue
        EXPECT_EQ(top[1], 255);  // green
        EXPECT_EQ(top[2], 255);  // red
        EXPECT_EQ(rows[2], 0) << "the bottom row is black";
        EXPECT_TRUE(DeleteObject(back));
    }
    EXPECT_TRUE(DeleteObject(dib));
    Gdiplus::Bitmap none(static_cast<HBITMAP>(nullptr), nullptr);
    EXPECT_EQ(none.GetLastStatus(), Gdiplus::InvalidParameter);
}

TEST_F(GdiplusHbitmap, TranslucentPixelsAreComposedOverTheBackground)
{
    BYTE argb[4] = {0, 0, 255, 128};  // half-transparent red (B, G, R, A)
    Gdiplus::Bitmap bitmap(1, 1, 4, Gdiplus::PixelFormat32bppARGB, argb);
    HBITMAP handle = nullptr;
    ASSERT_EQ(bitmap.GetHBITMAP(Gdiplus::Color(255, 0, 0, 255), &handle), Gdiplus::Ok);  // over blue
    BITMAP plain = {};
    ASSERT_EQ(GetObjectW(handle, sizeof plain, &plain), INT(sizeof plain));
    const BYTE* p = static_cast<const BYTE*>(plain.bmBits);
    EXPECT_NEAR(p[0], 127, 1);
    EXPECT_EQ(p[1], 0);
    EXPECT_NEAR(p[2], 128, 1);
    EXPECT_EQ(p[3], 255);
    EXPECT_TRUE(DeleteObject(handle));
}

// A handle's pixels encoded as JPEG into a stream on global memory, as a
// caller that hands GDI bitmaps to a PDF does: the bytes are a JPEG.
TEST_F(GdiplusHbitmap, AHandleEncodesIntoAStreamOnGlobalMemory)
{
    void* pixels = nullptr;
    HBITMAP dib = MakeDib(16, 8, 24, &pixels);
    ASSERT_NE(dib, nullptr);
    std::memset(pixels, 0x80, 16 * 3 * 8);
    UINT count = 0, size = 0;
    ASSERT_EQ(Gdiplus::GetImageEncodersSize(&count, &size), Gdiplus::Ok);
    std::vector<BYTE> block(size);
    auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
    ASSERT_EQ(Gdiplus::GetImageEncoders(count, size, encoders), Gdiplus::Ok);
    const CLSID* jpeg = nullptr;
    for (UINT i = 0; i < count; ++i)
        if (std::u16string(encoders[i].MimeType) == u"image/jpeg")
            jpeg = &encoders[i].Clsid;
    ASSERT_NE(jpeg, nullptr);
    IStream* stream = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    {
        Gdiplus::Bitmap bitmap(dib, nullptr);
        ASSERT_EQ(bitmap.Save(stream, jpeg), Gdiplus::Ok);
    }
    HGLOBAL memory = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream, &memory), S_OK);
    STATSTG stat = {};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    ASSERT_GT(stat.cbSize.QuadPart, 4u);
    const BYTE* bytes = static_cast<const BYTE*>(GlobalLock(memory));
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[stat.cbSize.QuadPart - 2], 0xFF);
    EXPECT_EQ(bytes[stat.cbSize.QuadPart - 1], 0xD9);
    GlobalUnlock(memory);
    stream->Release();
    EXPECT_TRUE(DeleteObject(dib));
}

}  // namespace
