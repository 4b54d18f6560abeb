// Bitmaps and the DIB transfers into and out of them.
#include <cstring>

#include "gdi_dib_rows.h"
#include "gdi_objects.h"
#include "winplat/errors.h"

using namespace winplat::gdi;

namespace {

// Larger bitmaps are refused rather than allocated.
constexpr long long kLargestBitmap = 1ll << 27;

// Refuses negative sizes and areas above kLargestBitmap pixels. A zero width or height yields a 1
// x 1 monochrome bitmap instead. Storage is always one zeroed DWORD per pixel, whatever bitsPixel
// says; the depth is only recorded.
HBITMAP NewBitmap(INT width, INT height, WORD bitsPixel)
{
    // The area is multiplied in long long, so 65536 x 65536 cannot wrap into a small value.
    if (width < 0 || height < 0 || static_cast<long long>(width) * height > kLargestBitmap) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0)
        width = height = 1, bitsPixel = 1;
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPixel = bitsPixel;
    bitmap->pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    return static_cast<HBITMAP>(Enter(bitmap));
}

// The bitmap row a DIB's memory row stands for, or -1 past the bitmap.
LONG BitmapRow(const DibRows& layout, UINT start, UINT r, LONG bitmapHeight)
{
    // Example: a bottom-up DIB of height 10 with start 2 and r 0 maps to bitmap row 10 - 1 - 2 =
    // 7. A top-down DIB maps to start + r. Rows outside the bitmap give -1, and callers skip them.
    long long row = layout.topDown ? static_cast<long long>(start) + r
                                   : static_cast<long long>(layout.height) - 1 - start - r;
    return row >= 0 && row < bitmapHeight ? static_cast<LONG>(row) : -1;
}

}  // namespace

// A memory DC passes on the depth of its selected bitmap. Any other DC, or a memory DC whose
// bitmap is not found, gives 32 bits.
HBITMAP CreateCompatibleBitmap(HDC dc, INT width, INT height)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<DC> object = FindDC(dc);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // A memory DC still holding its monochrome stock bitmap makes monochrome
    // bitmaps, as GDI does.
    WORD bits = 32;
    if (object->memory) {
        auto current = FindAs<Bitmap>(object->bitmap, Kind::Bitmap);
        if (current)
            bits = current->bitsPixel;
    }
    return NewBitmap(width, height, bits);
}

// Only one plane and depths 1, 8, 16, 24 and 32 are accepted. Initial bits are copied only for
// 32-bit data, width x height DWORDs of them; other depths start zeroed.
HBITMAP CreateBitmap(INT width, INT height, UINT planes, UINT bitCount, const void* bits)
{
    if (planes != 1 || (bitCount != 1 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP handle = NewBitmap(width, height, static_cast<WORD>(bitCount));
    if (handle && bits && bitCount == 32) {
        auto bitmap = FindAs<Bitmap>(handle, Kind::Bitmap);
        std::memcpy(bitmap->pixels.data(), bits, bitmap->pixels.size() * sizeof(DWORD));
    }
    return handle;
}

// The DC argument is not used, and stock bitmaps are refused. The count returned is the number of
// lines walked, including lines skipped because they fall past the bitmap. Columns beyond the
// bitmap's width are dropped.
INT SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto bitmap = FindAs<Bitmap>(handle, Kind::Bitmap);
    DibRows layout;
    if (!bitmap || bitmap->stock || !bits || !info || usage != DIB_RGB_COLORS || !ReadDibRows(info, true, &layout)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A start at or past the DIB's height copies nothing and returns 0 without setting an error.
    if (start >= static_cast<UINT>(layout.height))
        return 0;
    if (lines > static_cast<UINT>(layout.height) - start)
        lines = static_cast<UINT>(layout.height) - start;
    LoadDibPixels(*bitmap);
    const LONG width = layout.width < bitmap->width ? layout.width : bitmap->width;
    const BYTE* source = static_cast<const BYTE*>(bits);
    for (UINT r = 0; r < lines; ++r) {
        LONG y = BitmapRow(layout, start, r, bitmap->height);
        if (y < 0)
            continue;
        // The caller's buffer begins at scan line `start`, so buffer row r is read at r strides
        // in, with the stride taken from ReadDibRows.
        const BYTE* row = source + static_cast<size_t>(r) * layout.stride;
        DWORD* target = bitmap->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap->width);
        for (LONG x = 0; x < width; ++x)
            target[x] = ReadDibPixel(layout, row, x);
    }
    StoreDibPixels(*bitmap);
    return static_cast<INT>(lines);
}

// With no buffer and biBitCount 0, the header is filled in to describe the bitmap. Otherwise
// indexed depths get their colour table written after the header. Then a missing buffer only sizes
// the image; a buffer receives the converted rows.
INT GetDIBits(HDC dc, HBITMAP handle, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT usage)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto bitmap = FindAs<Bitmap>(handle, Kind::Bitmap);
    if (!FindDC(dc) || !bitmap || !info || usage != DIB_RGB_COLORS ||
        info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& header = info->bmiHeader;
    const DibSection* dib = bitmap->dib.get();
    if (!bits && header.biBitCount == 0) {
        // Describe the bitmap: its size and depth, no colour table.
        header.biBitCount = dib ? dib->header.biBitCount : (bitmap->bitsPixel == 1 ? 1 : 32);
        header.biCompression = dib && dib->header.biCompression == BI_BITFIELDS ? BI_BITFIELDS : BI_RGB;
        header.biWidth = bitmap->width;
        header.biHeight = bitmap->height;
        header.biPlanes = 1;
        // Rows are padded to 32 bits. Example: width 3 at 32 bits gives (96 + 31) / 32 = 3 words,
        // or 12 bytes per row.
        header.biSizeImage = static_cast<DWORD>(((static_cast<size_t>(bitmap->width) * header.biBitCount + 31) / 32) *
                                                4 * static_cast<size_t>(bitmap->height));
        header.biClrUsed = 0;
        header.biClrImportant = 0;
        // dib cannot be null here, because BI_BITFIELDS is chosen only for a DIB section. The
        // masks are written only after a plain-sized header.
        if (header.biCompression == BI_BITFIELDS && header.biSize == sizeof(BITMAPINFOHEADER))
            std::memcpy(info->bmiColors, dib->masks, sizeof dib->masks);
        return 1;
    }
    // The colour table handed out with indexed rows: a DIB section's own,
    // else the default one of the depth.
    std::vector<DWORD> colours;
    if (header.biBitCount >= 1 && header.biBitCount <= 8) {
        // A DIB section's own table is used only when its depth equals the depth asked for.
        colours = dib && dib->header.biBitCount == header.biBitCount ? dib->colours
                                                                      : DefaultColours(header.biBitCount);
        // DefaultColours is empty for indexed depths other than 1, 4 and 8, so a 2-bit request
        // fails here.
        if (colours.empty()) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        header.biClrUsed = 0;
        // The full table of 2^bits entries goes right after the header, at biSize bytes in, and
        // biClrUsed 0 marks it as full.
        RGBQUAD* table = reinterpret_cast<RGBQUAD*>(reinterpret_cast<BYTE*>(info) + header.biSize);
        for (size_t i = 0; i < colours.size(); ++i)
            table[i] = RGBQUAD{BYTE(colours[i]), BYTE(colours[i] >> 8), BYTE(colours[i] >> 16), 0};
    }
    DibRows layout;
    if (!ReadDibRows(info, false, &layout)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // ReadDibRows ran without colours, so the table is set here. WriteDibPixel uses it to pick the
    // nearest index for each pixel.
    layout.colours = colours;
    if (!bits) {
        // With no buffer and a depth given, only biSizeImage is set, from the padded stride times
        // the height.
        header.biSizeImage = static_cast<DWORD>(layout.stride * static_cast<size_t>(layout.height));
        return 1;
    }
    if (start >= static_cast<UINT>(layout.height))
        return 0;
    if (lines > static_cast<UINT>(layout.height) - start)
        lines = static_cast<UINT>(layout.height) - start;
    LoadDibPixels(*bitmap);
    const LONG width = layout.width < bitmap->width ? layout.width : bitmap->width;
    BYTE* target = static_cast<BYTE*>(bits);
    for (UINT r = 0; r < lines; ++r) {
        LONG y = BitmapRow(layout, start, r, bitmap->height);
        if (y < 0)
            continue;
        BYTE* row = target + static_cast<size_t>(r) * layout.stride;
        // Pixels packed into bytes leave pad bits: none may keep the
        // caller's old bytes.
        std::memset(row, 0, layout.stride);
        const DWORD* source = bitmap->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap->width);
        for (LONG x = 0; x < width; ++x)
            WriteDibPixel(layout, row, x, source[x]);
    }
    return static_cast<INT>(lines);
}
