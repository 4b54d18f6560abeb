// The encoder list: the five built-in encoders with GDI+'s identifiers,
// names and file signatures, laid out in one caller block.
#include <cstring>

#include "gdiplus_encoders.h"

using namespace Gdiplus;

namespace winplat {
namespace gdiplus {
namespace {

// One row of the encoder list. LayOut copies every field except `use` into the caller's block, and
// FindEncoder hands out a pointer to `use`.
struct EncoderEntry {
    CLSID clsid;
    const GUID* format;
    const WCHAR* codecName;
    const WCHAR* description;
    const WCHAR* extensions;
    const WCHAR* mimeType;
    DWORD sigCount;
    DWORD sigSize;
    const BYTE* pattern;  // sigCount x sigSize bytes; every mask byte is 0xFF
    EncoderUse use;
};

// The CLSIDs are GDI+'s {557CF40n-1A04-11D3-9A73-0000F81EF32E}.
constexpr CLSID EncoderClsid(BYTE n)
{
    // Only the first field varies, by n, so the table's 0, 1, 2, 5 and 6 give five distinct
    // CLSIDs.
    return {0x557cf400u + n, 0x1a04, 0x11d3, {0x9a, 0x73, 0x00, 0x00, 0xf8, 0x1e, 0xf3, 0x2e}};
}

const BYTE kBmpSignature[] = {'B', 'M'};
const BYTE kJpegSignature[] = {0xff, 0xd8};
// Two patterns of six bytes each, matching sigCount 2 and sigSize 6 in the GIF row.
const BYTE kGifSignatures[] = {'G', 'I', 'F', '8', '9', 'a', 'G', 'I', 'F', '8', '7', 'a'};
const BYTE kTiffSignatures[] = {'I', 'I', 0x2a, 0x00, 'M', 'M', 0x00, 0x2a};
const BYTE kPngSignature[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};

// BMP and GIF have a null encode function, so FindEncoder finds them but Save answers
// NotImplemented. Only JPEG takes EncoderQuality.
const EncoderEntry kEncoders[] = {
    {EncoderClsid(0), &ImageFormatBMP, u"Built-in BMP Codec", u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", 1, 2,
     kBmpSignature, {nullptr, false}},
    {EncoderClsid(1), &ImageFormatJPEG, u"Built-in JPEG Codec", u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF",
     u"image/jpeg", 1, 2, kJpegSignature, {EncodeJpeg, true}},
    {EncoderClsid(2), &ImageFormatGIF, u"Built-in GIF Codec", u"GIF", u"*.GIF", u"image/gif", 2, 6, kGifSignatures,
     {nullptr, false}},
    {EncoderClsid(5), &ImageFormatTIFF, u"Built-in TIFF Codec", u"TIFF", u"*.TIF;*.TIFF", u"image/tiff", 2, 4,
     kTiffSignatures, {EncodeTiff, false}},
    {EncoderClsid(6), &ImageFormatPNG, u"Built-in PNG Codec", u"PNG", u"*.PNG", u"image/png", 1, 8, kPngSignature,
     {EncodePng, false}},
};
constexpr UINT kCount = sizeof kEncoders / sizeof kEncoders[0];
// Every record gets these same flags.
constexpr DWORD kFlags =
    ImageCodecFlagsEncoder | ImageCodecFlagsDecoder | ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin;

// Counts the bytes of a NUL-terminated string including its terminator; for example, u"GIF" gives
// (3 + 1) * 2 = 8. The text must not be null.
size_t TextBytes(const WCHAR* text)
{
    size_t length = 0;
    while (text[length])
        ++length;
    return (length + 1) * sizeof(WCHAR);
}

// Places the records at `block` and their strings, then their signature
// bytes, after the array; with a null block only measures. Returns the size.
size_t LayOut(ImageCodecInfo* block)
{
    BYTE* base = reinterpret_cast<BYTE*>(block);
    // The records come first, one ImageCodecInfo per encoder, and the strings and bytes follow
    // right after them.
    size_t used = kCount * sizeof(ImageCodecInfo);
    // Measuring and writing take the same steps in the same order, so the total from a null block
    // equals what a real layout fills.
    auto reserve = [&](size_t size) {
        BYTE* at = base ? base + used : nullptr;
        used += size;
        return at;
    };
    auto copy = [&](const void* data, size_t size) {
        BYTE* at = reserve(size);
        if (at)
            std::memcpy(at, data, size);
        return at;
    };
    auto text = [&](const WCHAR* value) { return reinterpret_cast<const WCHAR*>(copy(value, TextBytes(value))); };

    for (UINT i = 0; i < kCount; ++i) {
        const EncoderEntry& e = kEncoders[i];
        const WCHAR* name = text(e.codecName);
        const WCHAR* description = text(e.description);
        const WCHAR* extensions = text(e.extensions);
        const WCHAR* mime = text(e.mimeType);
        if (block) {
            ImageCodecInfo& info = block[i];
            info.Clsid = e.clsid;
            info.FormatID = *e.format;
            info.CodecName = name;
            info.DllName = nullptr;
            info.FormatDescription = description;
            info.FilenameExtension = extensions;
            info.MimeType = mime;
            info.Flags = kFlags;
            info.Version = 1;
            info.SigCount = e.sigCount;
            info.SigSize = e.sigSize;
        }
    }
    // Byte arrays last, so that every string stays 2-byte aligned.
    for (UINT i = 0; i < kCount; ++i) {
        const EncoderEntry& e = kEncoders[i];
        // Each encoder gets a pattern, then a mask of the same size. The TIFF row needs 2 * 4 = 8
        // bytes of each, and all five rows together need 32 of each, 64 bytes.
        size_t bytes = static_cast<size_t>(e.sigCount) * e.sigSize;
        const BYTE* pattern = copy(e.pattern, bytes);
        BYTE* mask = reserve(bytes);
        if (mask)
            std::memset(mask, 0xff, bytes);
        if (block) {
            block[i].SigPattern = pattern;
            block[i].SigMask = mask;
        }
    }
    return used;
}

}  // namespace

// Linear search on the exact CLSID. The pointer returned points into the static table, so it stays
// valid for the life of the program.
const EncoderUse* FindEncoder(const CLSID& clsid)
{
    for (const EncoderEntry& e : kEncoders) {
        if (e.clsid == clsid)
            return &e.use;
    }
    return nullptr;
}

}  // namespace gdiplus
}  // namespace winplat

namespace Gdiplus {
namespace DllExports {

// Reports the record count and the bytes LayOut would fill, including records, strings and
// signatures; GdipGetImageEncoders needs exactly this size.
Status WINAPI GdipGetImageEncodersSize(UINT* numEncoders, UINT* size)
{
    if (Status s = winplat::gdiplus::CheckRunning(); s != Ok)
        return s;
    if (!numEncoders || !size)
        return InvalidParameter;
    *numEncoders = winplat::gdiplus::kCount;
    *size = static_cast<UINT>(winplat::gdiplus::LayOut(nullptr));
    return Ok;
}

Status WINAPI GdipGetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders)
{
    if (Status s = winplat::gdiplus::CheckRunning(); s != Ok)
        return s;
    // The count must match exactly, and the size must cover the full measured layout. The string
    // and signature pointers written into the records point inside the caller's block, so they are
    // valid only while that block stays where it is.
    if (!encoders || numEncoders != winplat::gdiplus::kCount)
        return InvalidParameter;
    if (size < winplat::gdiplus::LayOut(nullptr))
        return InsufficientBuffer;
    winplat::gdiplus::LayOut(encoders);
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
