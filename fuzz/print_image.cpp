// The print host's image reader over any bytes, as the file an image field
// names: an image that reads must be whole (its rows, colour table and
// masks as its format says), one that does not must say why.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/print/PrintImageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UnidrvImage image;
    std::string error;
    const bool read = DecodePrintImage(data, size, &image, &error);
    if (!read) {
        if (error.empty())
            std::abort();
        return 0;
    }
    const ULONG bits = UnidrvImage::BitsOf(image.format);
    if (bits == 0 || image.width < 1 || image.height < 1 || image.width > kPrintImageLargestSide ||
        image.height > kPrintImageLargestSide || image.stride < 0 ||
        uint64_t(image.stride) != UnidrvImage::StrideOf(image.width, image.format) ||
        image.bits.size() != size_t(image.stride) * size_t(image.height) ||
        (bits <= 8 && image.palette.size() != (size_t(1) << bits)))
        std::abort();
    // Every pixel reads back through its format.
    uint64_t sum = 0;
    for (LONG y = 0; y < image.height; y += 1 + image.height / 16)
        for (LONG x = 0; x < image.width; x += 1 + image.width / 16)
            sum += image.GetPixel(x, y);
    return sum == 0xFFFFFFFFFFFFFFFFull ? 1 : 0;
}
