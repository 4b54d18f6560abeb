// PNG files through libpng's simplified reader, which reports every fault
// as a failed call (no long jump reaches this code).
#include <png.h>

#include <cstring>

#include "host/print/PrintImageReader.h"

bool DecodePrintPng(const BYTE* data, size_t size, UnidrvImage* image, std::string* error)
{
    *image = UnidrvImage();
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        *error = std::string("not a PNG file it can read: ") + png.message;
        return false;
    }
    if (!CheckPrintImageSize(png.width, png.height, error)) {
        png_image_free(&png);
        return false;
    }
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    png.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    image->width = LONG(png.width);
    image->height = LONG(png.height);
    image->format = alpha ? BMF_32BPP : BMF_24BPP;
    image->alpha = alpha;
    image->stride = LONG(UnidrvImage::StrideOf(image->width, image->format));
    image->bits.assign(size_t(image->stride) * size_t(image->height), 0);
    // The row stride counts components, which are bytes at 8 bits.
    if (!png_image_finish_read(&png, nullptr, image->bits.data(), image->stride, nullptr)) {
        *error = std::string("the PNG data cannot be decoded: ") + png.message;
        png_image_free(&png);
        *image = UnidrvImage();
        return false;
    }
    return true;
}
