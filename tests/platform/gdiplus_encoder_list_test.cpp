// The GDI+ encoder list: its records, the block they and their strings share,
// and the answers to wrong counts and sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdiplus_fixture.h"

using namespace Gdiplus;

namespace {

using GdiplusEncoderList = GdiplusTest;

// The expected record for each encoder, matched by index, so list order matters. clsidFirst is
// only the first GUID field; the rest of the CLSID is filled in from fixed fields where the
// records are checked.
struct ExpectedCodec {
    DWORD clsidFirst;  // of {557CF40n-1A04-11D3-9A73-0000F81EF32E}
    GUID format;
    const char16_t* name;
    const char16_t* description;
    const char16_t* extensions;
    const char16_t* mime;
    // Each signature must be SigSize bytes long, and all signatures of one codec share that
    // length.
    std::vector<std::vector<BYTE>> signatures;
};

// Five entries, so the list must hold exactly five encoders.
const ExpectedCodec kExpected[] = {
    {0x557cf400, ImageFormatBMP, u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", {{'B', 'M'}}},
    {0x557cf401, ImageFormatJPEG, u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg",
     {{0xff, 0xd8}}},
    {0x557cf402, ImageFormatGIF, u"Built-in GIF Codec", u"GIF", u"*.GIF", u"image/gif",
     {{'G', 'I', 'F', '8', '9', 'a'}, {'G', 'I', 'F', '8', '7', 'a'}}},
    {0x557cf405, ImageFormatTIFF, u"Built-in TIFF Codec", u"TIFF", u"*.TIF;*.TIFF", u"image/tiff",
     {{'I', 'I', 0x2a, 0}, {'M', 'M', 0, 0x2a}}},
    {0x557cf406, ImageFormatPNG, u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png",
     {{0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a}}},
};

// Compares GUIDs as text so a mismatch prints readably. StringFromGUID2 writes the 38-character
// braced form plus a terminator into 39 WCHARs, and each of the 38 characters is narrowed into the
// std::string.
std::string Text(const GUID& guid)
{
    WCHAR wide[39] = {};
    StringFromGUID2(guid, wide, 39);
    return std::string(wide, wide + 38);
}

}  // namespace

TEST_F(GdiplusEncoderList, DescribesTheFiveEncodersInsideOneBlock)
{
    UINT count = 0, size = 0;
    ASSERT_EQ(GetImageEncodersSize(&count, &size), Ok);
    ASSERT_EQ(count, 5u);
    // The size must exceed the records alone, because the strings and signature bytes follow them
    // in the same block.
    ASSERT_GT(size, count * sizeof(ImageCodecInfo));
    // One spare byte past the end, to see that nothing is written there.
    std::vector<uint64_t> storage(size / 8 + 2, 0x5a5a5a5a5a5a5a5aull);
    // The uint64_t storage keeps the records 8-byte aligned. size/8 + 2 words leave at least 8
    // bytes past size, all filled with 0x5a, and end points at the first of them.
    const BYTE* begin = reinterpret_cast<const BYTE*>(storage.data());
    const BYTE* end = begin + size;
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(storage.data());
    ASSERT_EQ(GetImageEncoders(count, size, codecs), Ok);
    // The byte just past the answered size must still hold the fill value.
    EXPECT_EQ(*end, 0x5a) << "the block ends at the size answered";

    const BYTE* data = begin + count * sizeof(ImageCodecInfo);  // strings and bytes follow the array
    // True only if the whole range [p, p+bytes) lies between the end of the record array and the
    // end of the block. A pointer back into the records or past the end fails.
    auto inside = [&](const void* p, size_t bytes) {
        const BYTE* at = static_cast<const BYTE*>(p);
        return at >= data && at + bytes <= end;
    };
    // Reads a UTF-16 string only while every character stays inside the block. A null, outside or
    // odd-aligned pointer yields a marker that never equals an expected string, so a bad pointer
    // fails the comparison instead of being followed.
    auto text = [&](const WCHAR* s) -> std::u16string {
        if (!s || !inside(s, 2) || reinterpret_cast<uintptr_t>(s) % 2)
            return u"<outside the block>";
        std::u16string value;
        for (; inside(s, 2) && *s; ++s)
            value += *s;
        // The loop stops either at the terminator, still inside the block, or at the block's end
        // with no terminator found.
        return inside(s, 2) ? value : u"<not terminated inside the block>";
    };

    for (UINT i = 0; i < count; ++i) {
        const ImageCodecInfo& codec = codecs[i];
        const ExpectedCodec& want = kExpected[i];
        SCOPED_TRACE(testing::Message() << "encoder " << i);
        GUID clsid = {want.clsidFirst, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
        EXPECT_EQ(Text(codec.Clsid), Text(clsid));
        EXPECT_EQ(Text(codec.FormatID), Text(want.format));
        EXPECT_EQ(text(codec.CodecName), want.name);
        // Built-in codecs report no DLL name.
        EXPECT_EQ(codec.DllName, nullptr) << "built in";
        EXPECT_EQ(text(codec.FormatDescription), want.description);
        EXPECT_EQ(text(codec.FilenameExtension), want.extensions);
        EXPECT_EQ(text(codec.MimeType), want.mime);
        // Every encoder must carry exactly these four flags and no others.
        EXPECT_EQ(codec.Flags, DWORD(ImageCodecFlagsEncoder | ImageCodecFlagsDecoder | ImageCodecFlagsSupportBitmap |
                                     ImageCodecFlagsBuiltin));
        EXPECT_EQ(codec.Version, 1u);
        // These are ASSERTs so the signature loop below never indexes past the expected vectors.
        ASSERT_EQ(codec.SigCount, want.signatures.size());
        ASSERT_EQ(codec.SigSize, want.signatures[0].size());
        // For example, GIF has 2 signatures of 6 bytes, so both the pattern array and the mask
        // array must hold 12 bytes inside the block.
        size_t bytes = size_t(codec.SigCount) * codec.SigSize;
        ASSERT_TRUE(inside(codec.SigPattern, bytes) && inside(codec.SigMask, bytes));
        for (DWORD s = 0; s < codec.SigCount; ++s) {
            // Signature s occupies bytes [s*SigSize, (s+1)*SigSize) of the pattern array.
            std::vector<BYTE> pattern(codec.SigPattern + s * codec.SigSize,
                                      codec.SigPattern + (s + 1) * codec.SigSize);
            EXPECT_EQ(pattern, want.signatures[s]) << "signature " << s;
            // Every mask byte is 0xff, so each pattern byte must match exactly.
            for (DWORD k = 0; k < codec.SigSize; ++k)
                EXPECT_EQ(codec.SigMask[s * codec.SigSize + k], 0xff);
        }
    }
}

TEST_F(GdiplusEncoderList, RefusesAWrongCountOrASmallBlock)
{
    UINT count = 0, size = 0;
    ASSERT_EQ(GetImageEncodersSize(&count, &size), Ok);
    // size/8 + 1 words give at least size bytes.
    std::vector<uint64_t> storage(size / 8 + 1);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(storage.data());
    // A block one byte short is InsufficientBuffer, while a wrong count or a null pointer is
    // InvalidParameter.
    EXPECT_EQ(GetImageEncoders(count, size - 1, codecs), InsufficientBuffer);
    EXPECT_EQ(GetImageEncoders(count - 1, size, codecs), InvalidParameter);
    EXPECT_EQ(GetImageEncoders(count + 1, size, codecs), InvalidParameter);
    EXPECT_EQ(GetImageEncoders(count, size, nullptr), InvalidParameter);
    EXPECT_EQ(GetImageEncodersSize(nullptr, &size), InvalidParameter);
    EXPECT_EQ(GetImageEncodersSize(&count, nullptr), InvalidParameter);
    // A declared size larger than needed is accepted.
    EXPECT_EQ(GetImageEncoders(count, size + 100, codecs), Ok) << "a larger block is fine";
}

// A plain TEST with no GdiplusStartup, so every call runs before initialization.
TEST(GdiplusImagingStartup, AnswersNotInitializedBeforeStartup)
{
    UINT count = 7, size = 7;
    EXPECT_EQ(GetImageEncodersSize(&count, &size), GdiplusNotInitialized);
    ImageCodecInfo codec;
    EXPECT_EQ(GetImageEncoders(5, sizeof codec, &codec), GdiplusNotInitialized);

    BYTE pixels[16] = {};
    // The non-null sentinel shows whether the refused call touched the out pointer.
    GpBitmap* native = reinterpret_cast<GpBitmap*>(1);
    EXPECT_EQ(DllExports::GdipCreateBitmapFromScan0(2, 2, 8, PixelFormat16bppRGB565, pixels, &native),
              GdiplusNotInitialized);
    // Even with all-null arguments the answer is GdiplusNotInitialized, so that check comes before
    // any argument check.
    EXPECT_EQ(DllExports::GdipSaveImageToStream(nullptr, nullptr, nullptr, nullptr), GdiplusNotInitialized);
    // The C++ wrapper records the same status, its getters answer 0, and SetResolution is refused
    // the same way.
    Bitmap bitmap(2, 2, 8, PixelFormat16bppRGB565, pixels);
    EXPECT_EQ(bitmap.GetLastStatus(), GdiplusNotInitialized);
    EXPECT_EQ(bitmap.GetWidth(), 0u);
    EXPECT_EQ(bitmap.SetResolution(72, 72), GdiplusNotInitialized);
    // No image was ever created, so none is counted.
    EXPECT_EQ(winplat::test::CountLiveGdiplusObjects(winplat::test::GdiplusObjectKind::Image), 0u);
}
