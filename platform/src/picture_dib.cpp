// The bounded DIB reader: the header's fields are checked against the
// bytes before ReadDibRows lays out the rows.
#include "picture_dib.h"

#include <cstring>

namespace winplat {
namespace picture {
namespace {

// Builds a little-endian 32-bit value byte by byte, so neither the host's byte order nor the
// alignment of p matters; the caller must have checked that four bytes are there.
DWORD Read32(const BYTE* p) { return p[0] | DWORD(p[1]) << 8 | DWORD(p[2]) << 16 | DWORD(p[3]) << 24; }

}  // namespace

bool ReadPackedDib(const BYTE* data, size_t size, size_t bitsOffset, bool icon, PackedDib* dib)
{
    if (!data || size < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER h;
    // The header is copied out rather than cast in place, because the caller's bytes may not be
    // aligned for it.
    std::memcpy(&h, data, sizeof h);
    // Because biSize may not exceed size, every later read inside the header stays within the
    // bytes. 0x80000000 is refused because it is the one negative LONG whose positive counterpart
    // does not fit in a LONG.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == static_cast<LONG>(0x80000000) || h.biPlanes != 1)
        return false;
    LONG height = h.biHeight;
    if (icon) {
        // Colour rows and mask rows, bottom-up.
        if (height < 0 || height % 2)
            return false;
        // Example: an icon header with biHeight 64 gives 32 colour rows, and 32 rows of AND mask
        // follow them.
        height /= 2;
    }
    const long long rowsCount = height < 0 ? -static_cast<long long>(height) : height;
    // The product is taken in long long, where any LONG width times any row count fits. Example:
    // 4096 × 4096 = 2^24 passes, while 4097 × 4096 is refused.
    if (static_cast<long long>(h.biWidth) * rowsCount > kLargestPicture)
        return false;
    const bool indexed = h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8;
    size_t at = h.biSize;
    DWORD masks[3] = {0, 0, 0};
    if (h.biCompression == BI_BITFIELDS) {
        if (h.biBitCount != 16 && h.biBitCount != 32)
            return false;
        // A header of 52 bytes or more holds the masks; a plain one is
        // followed by them.
        const BYTE* from = data + 40;
        // A 40-byte header needs 12 more bytes for the masks. A header of 41 to 51 bytes is
        // refused because the masks would straddle its end. From 52 bytes on, the masks lie at
        // bytes 40 to 51, which the biSize check already keeps within size.
        if (h.biSize == sizeof(BITMAPINFOHEADER)) {
            if (size - at < 12)
                return false;
            from = data + at;
            at += 12;
        } else if (h.biSize < 52) {
            return false;
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = Read32(from + 4 * i);
    } else if (h.biCompression != BI_RGB) {
        return false;
    }
    // The colour table: biClrUsed entries, or all of the depth's.
    size_t tableEntries = 0;
    if (indexed) {
        const size_t full = size_t(1) << h.biBitCount;
        if (h.biClrUsed > full)
            return false;
        // Example: at 8 bits, biClrUsed 0 gives all 256 entries, 16 gives 16, and 300 was refused
        // above.
        tableEntries = h.biClrUsed ? h.biClrUsed : full;
    } else if (h.biClrUsed > 256) {
        return false;
    } else {
        // This table is stepped over so the rows are found after it; it is not copied into info.
        tableEntries = h.biClrUsed;  // an optional table before the rows
    }
    // Dividing instead of multiplying means tableEntries * 4 cannot overflow. Since at ≤ size
    // here, size - at cannot wrap.
    if ((size - at) / 4 < tableEntries)
        return false;
    const BYTE* table = data + at;
    at += tableEntries * 4;

    // The normalised header ReadDibRows and CreateDIBSection take.
    const size_t full = indexed ? size_t(1) << h.biBitCount : 0;
    // The table in info always has the depth's full size. Entries past biClrUsed stay zero
    // (black): a 4-bit DIB with biClrUsed 3 gets 16 entries, and the last 13 are zero.
    dib->info.assign(sizeof(BITMAPINFOHEADER) + (indexed ? full * 4 : 0) + (h.biCompression == BI_BITFIELDS ? 12 : 0),
                     0);
    BITMAPINFOHEADER n = h;
    n.biSize = sizeof(BITMAPINFOHEADER);
    n.biHeight = height;
    n.biClrUsed = 0;
    n.biClrImportant = 0;
    std::memcpy(dib->info.data(), &n, sizeof n);
    if (indexed)
        std::memcpy(dib->info.data() + sizeof n, table, tableEntries * 4);
    if (h.biCompression == BI_BITFIELDS)
        std::memcpy(dib->info.data() + sizeof n, masks, sizeof masks);
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib->info.data());
    if (!gdi::ReadDibRows(info, true, &dib->rows))
        return false;
    // biSizeImage is filled in only after ReadDibRows has worked out the stride, so it matches the
    // rows that are checked below.
    reinterpret_cast<BITMAPINFOHEADER*>(dib->info.data())->biSizeImage =
        static_cast<DWORD>(dib->rows.stride * static_cast<size_t>(dib->rows.height));

    if (bitsOffset) {
        // An explicit offset may not point back into the header or table, nor past the data.
        // Together with at ≤ size, this keeps size - at from wrapping.
        if (bitsOffset < at || bitsOffset > size)
            return false;
        at = bitsOffset;
    }
    const size_t rowsBytes = dib->rows.stride * static_cast<size_t>(dib->rows.height);
    if (size - at < rowsBytes)
        return false;
    dib->bits = data + at;
    at += rowsBytes;
    dib->mask = nullptr;
    dib->maskStride = 0;
    if (icon) {
        // Mask rows have 1 bit per pixel, padded to whole 4-byte words. Example: width 20 gives
        // (20 + 31) / 32 × 4 = 4 bytes per row.
        dib->maskStride = ((static_cast<size_t>(dib->rows.width) + 31) / 32) * 4;
        const size_t maskBytes = dib->maskStride * static_cast<size_t>(dib->rows.height);
        if (size - at < maskBytes)
            return false;
        dib->mask = data + at;
    }
    return true;
}

std::vector<DWORD> DibPixels(const PackedDib& dib)
{
    const gdi::DibRows& rows = dib.rows;
    std::vector<DWORD> pixels(static_cast<size_t>(rows.width) * static_cast<size_t>(rows.height));
    for (LONG y = 0; y < rows.height; ++y) {
        // Bottom-up rows are stored last row first. Example: with height 3, output row 0 reads
        // stored row 2.
        const BYTE* row = dib.bits + static_cast<size_t>(rows.topDown ? y : rows.height - 1 - y) * rows.stride;
        DWORD* out = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(rows.width);
        for (LONG x = 0; x < rows.width; ++x)
            out[x] = gdi::ReadDibPixel(rows, row, x);
    }
    return pixels;
}

}  // namespace picture
}  // namespace winplat
