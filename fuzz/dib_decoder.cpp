// The DIB decoder over any bytes: a DIB as GetDIBits gives it, or a BMP
// file ("BM" and its 14-byte file header, whose row offset is then taken
// as the pixel offset). Whatever the bytes, the decode must stay inside
// them and inside the image it makes.
#include <cstddef>
#include <cstdint>

#include "foundation/LMemoryReadStream.h"
#include "foundation/LNullProgress.h"
#include "imaging/LDibDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    uint64_t pixelOffset = 0;
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        const uint32_t offBits = data[10] | (data[11] << 8) | (data[12] << 16) | (uint32_t(data[13]) << 24);
        pixelOffset = offBits >= 14 ? offBits - 14 : 0;
        data += 14;
        size -= 14;
    }
    LMemoryReadStream stream;
    stream.GetReader().Attach(data, size);
    LImage image;
    LDibLoadData request(&stream, &image);
    request.pixelOffset = pixelOffset;
    LNullProgress progress;
    LResult result = LResult::kDone;
    DecodeDibImage(result, progress, request);
    if (result == LResult::kDone) {
        // Touch every pixel, so that a store smaller than its header shows.
        const LImageFormat& format = image.GetFormat();
        volatile uint8_t sum = 0;
        const uint8_t* pixels = image.GetPixels();
        for (uint64_t i = 0; i < format.GetByteSize(); ++i)
            sum = sum + pixels[i];
    }
    return 0;
}
