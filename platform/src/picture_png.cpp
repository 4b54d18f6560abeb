// PNG images (inside icon files) through libpng's simplified reader.
#include <png.h>

#include "picture_decode.h"

namespace winplat {
namespace picture {

HRESULT DecodePng(const BYTE* data, size_t size, DecodedPicture* picture)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size))
        return kInvalidPicture;
    if (image.width == 0 || image.height == 0 ||
        static_cast<long long>(image.width) * image.height > kLargestPicture) {
        png_image_free(&image);
        return kInvalidPicture;
    }
    // BGRA bytes are GDI's 0xAARRGGBB in memory.
    image.format = PNG_FORMAT_BGRA;
    std::vector<DWORD> pixels(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return kInvalidPicture;
    }
    picture->width = static_cast<LONG>(image.width);
    picture->height = static_cast<LONG>(image.height);
    picture->pixels = std::move(pixels);
    return S_OK;
}

}  // namespace picture
}  // namespace winplat
