#pragma once
// libjpeg-turbo's own API writing RGB rows as a JPEG into memory, the
// reference the benchmarks hold the system's JPEG paths against. Kept apart
// from the platform's headers, whose type names libjpeg's headers share.
#include <cstdint>
#include <vector>

namespace bench {

std::vector<uint8_t> EncodeJpegWithLibjpeg(const uint8_t* rgb, int width, int height, int quality);

}  // namespace bench
