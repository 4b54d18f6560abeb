// BMP files: the 14-byte file header ("BM", file size, reserved words,
// offset of the rows), then a packed DIB.
#include "picture_decode.h"

namespace winplat {
namespace picture {

HRESULT DecodeBmpFile(const BYTE* data, size_t size, DecodedPicture* picture)
{
    constexpr size_t kFileHeader = 14;
    if (size < kFileHeader || data[0] != 'B' || data[1] != 'M')
        return kInvalidPicture;
    const DWORD offset = data[10] | DWORD(data[11]) << 8 | DWORD(data[12]) << 16 | DWORD(data[13]) << 24;
    PackedDib dib;
    // The offset counts from the file's start; some writers leave it 0.
    if (offset != 0 && offset < kFileHeader)
        return kInvalidPicture;
    if (!ReadPackedDib(data + kFileHeader, size - kFileHeader, offset ? offset - kFileHeader : 0, false, &dib))
        return kInvalidPicture;
    picture->width = dib.rows.width;
    picture->height = dib.rows.height;
    picture->pixels = DibPixels(dib);
    // Only 32-bit rows carry an alpha of their own.
    if (dib.rows.bits != 32)
        for (DWORD& p : picture->pixels)
            p |= 0xFF000000u;
    return S_OK;
}

HRESULT DecodePicture(const BYTE* data, size_t size, DecodedPicture* picture)
{
    if (!data || size < 4)
        return kInvalidPicture;
    if (data[0] == 'B' && data[1] == 'M')
        return DecodeBmpFile(data, size, picture);
    if (data[0] == 0xFF && data[1] == 0xD8)
        return DecodeJpeg(data, size, picture);
    if (data[0] == 'G' && data[1] == 'I' && data[2] == 'F' && data[3] == '8')
        return DecodeGif(data, size, picture);
    return kInvalidPicture;
}

}  // namespace picture
}  // namespace winplat
