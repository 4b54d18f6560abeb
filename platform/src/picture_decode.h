#pragma once
// Decoders of pictures from outside data (BMP files, JPEG, GIF, and the
// PNG images inside icons). Each checks sizes against the bytes and
// against kLargestPicture, and answers an error HRESULT for damaged or
// short data: a picture is either decoded whole or not at all.
#include <vector>

#include "picture_dib.h"
#include "winplat/hresult.h"
#include "winplat/types.h"

namespace winplat {
namespace picture {

// CTL_E_INVALIDPICTURE: data that is no picture, or a damaged one.
constexpr HRESULT kInvalidPicture = static_cast<HRESULT>(0x800A01E1u);

struct DecodedPicture {
    LONG width = 0;
    LONG height = 0;
    std::vector<DWORD> pixels;  // 0xAARRGGBB, top row first; opaque: alpha 255
};

HRESULT DecodeBmpFile(const BYTE* data, size_t size, DecodedPicture* picture);
HRESULT DecodeJpeg(const BYTE* data, size_t size, DecodedPicture* picture);
// The first image of a GIF on its logical screen; pixels outside the
// image and transparent ones are 0 (transparent black).
HRESULT DecodeGif(const BYTE* data, size_t size, DecodedPicture* picture);
HRESULT DecodePng(const BYTE* data, size_t size, DecodedPicture* picture);
// The format told by the data's first bytes (BMP, JPEG or GIF).
HRESULT DecodePicture(const BYTE* data, size_t size, DecodedPicture* picture);

}  // namespace picture
}  // namespace winplat
