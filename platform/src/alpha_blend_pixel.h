#pragma once
// One pixel of AlphaBlend, shared by GDI's AlphaBlend and the engine's
// EngAlphaBlend: the source over the destination, with a constant alpha
// and, with AC_SRC_ALPHA, the source's own premultiplied alpha.
#include <algorithm>

#include "winplat/types.h"

namespace winplat {

struct BlendSource {
    int b, g, r, a;
};

// x * y / 255 rounded to nearest, for 0 <= x, y <= 255.
inline int BlendScale(int x, int y) { return (x * y + 127) / 255; }

// (s a + d (255 - a)) / 255 rounded to nearest: never above 255.
inline int BlendMix(int s, int d, int a) { return (s * a + d * (255 - a) + 127) / 255; }

// Blends a source pixel onto the destination's bytes (blue, green, red and,
// when dest_alpha, alpha).
inline void BlendPixel(const BlendSource& source, BYTE* dest, bool dest_alpha, int constant_alpha, bool per_pixel)
{
    BlendSource s = source;
    if (!per_pixel) {
        const int channels[3] = {s.b, s.g, s.r};
        for (int i = 0; i < 3; ++i)
            dest[i] = static_cast<BYTE>(BlendMix(channels[i], dest[i], constant_alpha));
        if (dest_alpha)
            dest[3] = static_cast<BYTE>(BlendMix(s.a, dest[3], constant_alpha));
        return;
    }
    if (constant_alpha != 255)
        s = BlendSource{BlendScale(s.b, constant_alpha), BlendScale(s.g, constant_alpha),
                        BlendScale(s.r, constant_alpha), BlendScale(s.a, constant_alpha)};
    const int keep = 255 - s.a;
    const int values[4] = {s.b, s.g, s.r, s.a};
    for (int i = 0; i < (dest_alpha ? 4 : 3); ++i)
        dest[i] = static_cast<BYTE>(std::min(255, values[i] + BlendScale(dest[i], keep)));
}

}  // namespace winplat
