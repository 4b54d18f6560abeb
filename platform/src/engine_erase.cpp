// EngEraseSurface: fills a rectangle of a bitmap with one colour index.
#include "engine_objects.h"
#include "winplat/engine.h"

BOOL EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor)
{
    using namespace winplat::engine;
    EngineSurface* surface = Find<EngineSurface>(pso);
    if (!surface || !prcl)
        return FALSE;
    const SURFOBJ& pub = surface->pub;
    ULONG bits_per_pixel = BitsPerPixel(pub.iBitmapFormat);
    RECTL area = IntersectRects(*prcl, RECTL{0, 0, pub.sizlBitmap.cx, pub.sizlBitmap.cy});
    for (LONG y = area.top; y < area.bottom; ++y) {
        BYTE* row = SurfaceRow(pub, y);
        for (LONG x = area.left; x < area.right; ++x) {
            switch (bits_per_pixel) {
            case 1: {
                BYTE mask = static_cast<BYTE>(0x80 >> (x & 7));  // the leftmost pixel is the high bit
                row[x / 8] = (iColor & 1) ? row[x / 8] | mask : row[x / 8] & ~mask;
                break;
            }
            case 4: {
                BYTE& pair = row[x / 2];
                pair = (x & 1) ? (pair & 0xF0) | (iColor & 0x0F) : (pair & 0x0F) | ((iColor & 0x0F) << 4);
                break;
            }
            default:
                // Whole bytes: the index little-endian, as the pixel lies in memory.
                for (ULONG b = 0; b < bits_per_pixel / 8; ++b)
                    row[x * (bits_per_pixel / 8) + b] = static_cast<BYTE>(iColor >> (8 * b));
                break;
            }
        }
    }
    return TRUE;
}
