/*
 * Turns a BITMAPINFO into a DibRows layout and converts single pixels between DIB rows and
 * 0xAARRGGBB words. ReadDibRows must run first; ReadDibPixel and WriteDibPixel take its layout.
 * Indexed depths also need the colours vector filled, either by ReadDibRows with colours or by the
 * caller. Masked 16- and 32-bit fields pass through Scale and Unscale to 8-bit channels.
 * DefaultColours supplies the tables for 1, 4 and 8 bits.
 */
#include "gdi_dib_rows.h"

namespace winplat {
namespace gdi {

namespace {

// Layouts larger than this many pixels are refused.
constexpr long long kLargestDib = 1ll << 27;

// Shifts the field down to the mask's lowest set bit and rescales it to 0-255 with rounding.
// Example: mask 0x1F and field 16 give (16 * 255 + 15) / 31 = 132, and field 31 gives 255.
DWORD Scale(DWORD v, DWORD mask)
{
    if (!mask)
        return 0;
    DWORD shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long long max = mask >> shift;
    return DWORD((static_cast<unsigned long long>((v & mask) >> shift) * 255 + max / 2) / max);
}

// The inverse of Scale. Example: channel 128 with mask 0x1F gives (128 * 31 + 127) / 255 = 16, and
// channel 255 gives 31.
DWORD Unscale(DWORD channel, DWORD mask)
{
    if (!mask)
        return 0;
    DWORD shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const unsigned long long max = mask >> shift;
    return DWORD((channel * max + 127) / 255) << shift & mask;
}

}  // namespace

bool ReadDibRows(const BITMAPINFO* info, bool withColours, DibRows* rows)
{
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // A height of 0x80000000 is refused because its negation does not fit a LONG.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == static_cast<LONG>(0x80000000) || h.biPlanes != 1)
        return false;
    rows->width = h.biWidth;
    rows->topDown = h.biHeight < 0;
    rows->height = rows->topDown ? -h.biHeight : h.biHeight;
    if (static_cast<long long>(rows->width) * rows->height > kLargestDib)
        return false;
    rows->bits = h.biBitCount;
    rows->compression = h.biCompression;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        if (h.biCompression != BI_RGB)
            return false;
        break;
    case 16:
    case 32:
        if (h.biCompression == BI_BITFIELDS) {
            // A version 4 header holds the masks; a plain one is followed by them.
            const DWORD* masks = h.biSize >= sizeof(BITMAPV4HEADER)
                                     ? &reinterpret_cast<const BITMAPV4HEADER*>(&info->bmiHeader)->bV4RedMask
                                     : reinterpret_cast<const DWORD*>(info->bmiColors);
            for (int i = 0; i < 3; ++i)
                rows->masks[i] = masks[i];
            // All-zero masks are refused, and 16-bit masks must fit in 16 bits.
            if (!rows->masks[0] && !rows->masks[1] && !rows->masks[2])
                return false;
            if (h.biBitCount == 16 && ((rows->masks[0] | rows->masks[1] | rows->masks[2]) > 0xFFFF))
                return false;
        } else if (h.biCompression == BI_RGB) {
            // Without bitfields, 16-bit pixels use 5-5-5 fields and 32-bit pixels use 8-8-8
            // fields.
            if (h.biBitCount == 16)
                rows->masks[0] = 0x7C00, rows->masks[1] = 0x03E0, rows->masks[2] = 0x001F;
            else
                rows->masks[0] = 0xFF0000, rows->masks[1] = 0xFF00, rows->masks[2] = 0xFF;
        } else {
            return false;
        }
        break;
    default: return false;
    }
    // Example: width 5 at 24 bits is (120 + 31) / 32 = 4 words, so 16 bytes per row.
    rows->stride = ((static_cast<size_t>(rows->width) * rows->bits + 31) / 32) * 4;
    if (rows->bits <= 8 && withColours) {
        const size_t full = size_t(1) << rows->bits;
        // biClrUsed 0, or any value of at least 2^bits, means a full table. Example: an 8-bit
        // table with biClrUsed 16 reads 16 entries and leaves the other 240 black.
        const size_t used = h.biClrUsed && h.biClrUsed < full ? h.biClrUsed : full;
        rows->colours.assign(full, 0);
        const RGBQUAD* table =
            reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(info) + h.biSize);
        for (size_t i = 0; i < used; ++i)
            rows->colours[i] = DWORD(table[i].rgbRed) << 16 | DWORD(table[i].rgbGreen) << 8 | table[i].rgbBlue;
    }
    return true;
}

DWORD ReadDibPixel(const DibRows& rows, const BYTE* row, LONG x)
{
    switch (rows.bits) {
    case 1:
    case 4:
    case 8: {
        const size_t bit = static_cast<size_t>(x) * rows.bits;
        // Pixels are taken from each byte's high bits first. Example: at 4 bits, x = 1 gives bit 4
        // and shift 8 - 4 - 4 = 0, the low nibble.
        const DWORD index = (row[bit / 8] >> (8 - rows.bits - bit % 8)) & ((1u << rows.bits) - 1);
        // An index past the table, as with an empty table, reads as black.
        return index < rows.colours.size() ? rows.colours[index] : 0;
    }
    case 16: {
        const DWORD v = row[2 * x] | DWORD(row[2 * x + 1]) << 8;
        // The 1-5-5-5 layout's top bit is kept as full alpha.
        const DWORD alpha = rows.compression == BI_RGB && (v & 0x8000) ? 0xFF000000u : 0;
        return alpha | Scale(v, rows.masks[0]) << 16 | Scale(v, rows.masks[1]) << 8 | Scale(v, rows.masks[2]);
    }
    case 24: {
        const BYTE* p = row + 3 * static_cast<size_t>(x);
        return DWORD(p[2]) << 16 | DWORD(p[1]) << 8 | p[0];
    }
    case 32: {
        const BYTE* p = row + 4 * static_cast<size_t>(x);
        const DWORD v = p[0] | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24;
        // With the standard masks, the word passes through whole, top byte included. Other masks
        // lose alpha.
        if (rows.masks[0] == 0xFF0000 && rows.masks[1] == 0xFF00 && rows.masks[2] == 0xFF)
            return v;
        return Scale(v, rows.masks[0]) << 16 | Scale(v, rows.masks[1]) << 8 | Scale(v, rows.masks[2]);
    }
    }
    return 0;
}

// Picks the entry with the smallest squared RGB distance. The first of equal entries wins, the
// search stops at an exact match, and an empty table gives 0.
DWORD NearestColour(const std::vector<DWORD>& colours, DWORD pixel)
{
    DWORD best = 0;
    long best_distance = -1;
    for (size_t i = 0; i < colours.size(); ++i) {
        const long dr = long(colours[i] >> 16 & 0xFF) - long(pixel >> 16 & 0xFF);
        const long dg = long(colours[i] >> 8 & 0xFF) - long(pixel >> 8 & 0xFF);
        const long db = long(colours[i] & 0xFF) - long(pixel & 0xFF);
        const long distance = dr * dr + dg * dg + db * db;
        if (best_distance < 0 || distance < best_distance) {
            best = DWORD(i);
            best_distance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

void WriteDibPixel(const DibRows& rows, BYTE* row, LONG x, DWORD pixel)
{
    const DWORD r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
    switch (rows.bits) {
    case 1:
    case 4:
    case 8: {
        const DWORD index = NearestColour(rows.colours, pixel);
        const size_t bit = static_cast<size_t>(x) * rows.bits;
        const unsigned shift = 8 - rows.bits - bit % 8;
        const BYTE mask = BYTE(((1u << rows.bits) - 1) << shift);
        // Only this pixel's bits are replaced, so neighbouring pixels in the same byte keep their
        // values.
        row[bit / 8] = BYTE((row[bit / 8] & ~mask) | ((index << shift) & mask));
        break;
    }
    case 16: {
        DWORD v = Unscale(r, rows.masks[0]) | Unscale(g, rows.masks[1]) | Unscale(b, rows.masks[2]);
        // An alpha of 0x80 or more sets the 1-5-5-5 top bit, matching how ReadDibPixel reads that
        // bit back.
        if (rows.compression == BI_RGB && (pixel >> 24) >= 0x80)
            v |= 0x8000;
        row[2 * x] = BYTE(v), row[2 * x + 1] = BYTE(v >> 8);
        break;
    }
    case 24: {
        BYTE* p = row + 3 * static_cast<size_t>(x);
        p[0] = BYTE(b), p[1] = BYTE(g), p[2] = BYTE(r);
        break;
    }
    case 32: {
        DWORD v = pixel;
        // With non-standard masks, only the colour fields are written and alpha is dropped.
        if (!(rows.masks[0] == 0xFF0000 && rows.masks[1] == 0xFF00 && rows.masks[2] == 0xFF))
            v = Unscale(r, rows.masks[0]) | Unscale(g, rows.masks[1]) | Unscale(b, rows.masks[2]);
        BYTE* p = row + 4 * static_cast<size_t>(x);
        p[0] = BYTE(v), p[1] = BYTE(v >> 8), p[2] = BYTE(v >> 16), p[3] = BYTE(v >> 24);
        break;
    }
    }
}

// The 8-bit table holds a 6 x 6 x 6 colour cube followed by 40 greys, 256 entries in all. Depths
// other than 1, 4 and 8 get an empty table.
std::vector<DWORD> DefaultColours(WORD bits)
{
    std::vector<DWORD> colours;
    if (bits == 1) {
        colours = {0x000000, 0xFFFFFF};
    } else if (bits == 4) {
        colours = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0x808080,
                   0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    } else if (bits == 8) {
        for (DWORD r = 0; r < 6; ++r)
            for (DWORD g = 0; g < 6; ++g)
                for (DWORD b = 0; b < 6; ++b)
                    colours.push_back((r * 51) << 16 | (g * 51) << 8 | (b * 51));
        for (DWORD i = 0; i < 40; ++i) {
            // The greys run evenly from i = 0, giving 19 / 39 = 0, to i = 39, giving (9945 + 19) /
            // 39 = 255.
            const DWORD v = (i * 255 + 19) / 39;
            colours.push_back(v << 16 | v << 8 | v);
        }
    }
    return colours;
}

}  // namespace gdi
}  // namespace winplat
