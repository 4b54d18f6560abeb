// The JPEG marker scanner over any bytes: it must stop at the end of the
// data, whatever the segment lengths say.
#include <cstddef>
#include <cstdint>

#include "pdf/JpegScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    JpegScanner scanner;
    const JpegFrameInfo info = scanner.Scan(data, size);
    if (info.components > 0 && (info.width < 0 || info.height < 0 || info.width > 65535 || info.height > 65535))
        __builtin_trap();
    // A frame placed as an image has a size and 1, 3 or 4 components.
    if (info.IsPlaceable() && (info.width <= 0 || info.height <= 0 || info.components == 2 || info.components > 4))
        __builtin_trap();
    return 0;
}
