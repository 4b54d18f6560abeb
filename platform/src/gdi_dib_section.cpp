// DIB sections: bitmaps whose pixels live in memory laid out as their
// BITMAPINFO says, which the application reaches directly.
#include <cstdlib>
#include <cstring>

#include "gdi_dib_rows.h"
#include "gdi_objects.h"
#include "winplat/errors.h"

namespace winplat {
namespace gdi {

// The pixel memory is taken with calloc in CreateDIBSection, so it is released with free.
DibSection::~DibSection() { std::free(bits); }

namespace {

// The rows of a DIB section's memory.
DibRows RowsOf(const DibSection& dib)
{
    DibRows rows;
    rows.width = dib.header.biWidth;
    rows.topDown = dib.header.biHeight < 0;
    // A negative biHeight marks a top-down DIB, and the row count is kept positive: biHeight -10
    // gives height 10 with topDown true.
    rows.height = rows.topDown ? -dib.header.biHeight : dib.header.biHeight;
    rows.bits = dib.header.biBitCount;
    rows.compression = dib.header.biCompression;
    std::memcpy(rows.masks, dib.masks, sizeof rows.masks);
    rows.colours = dib.colours;
    // Each row holds width × bits bits, rounded up to a whole 32-bit word. For example, 10 pixels
    // at 4 bits is 40 bits, (40 + 31) / 32 = 2 words, so the stride is 8 bytes.
    rows.stride = ((static_cast<size_t>(rows.width) * rows.bits + 31) / 32) * 4;
    return rows;
}

}  // namespace

// Copies the DIB's memory into the bitmap's 0xAARRGGBB pixels, top row first, and leaves a bitmap
// without a DIB alone. StoreDibPixels is its reverse, used after drawing.
void LoadDibPixels(Bitmap& bitmap)
{
    if (!bitmap.dib)
        return;
    const DibRows rows = RowsOf(*bitmap.dib);
    for (LONG y = 0; y < rows.height; ++y) {
        // In a bottom-up DIB, bitmap row y lies at memory row height - 1 - y, so with 3 rows, row
        // 0 is read from the third stride.
        const BYTE* row = bitmap.dib->bits + static_cast<size_t>(rows.topDown ? y : rows.height - 1 - y) * rows.stride;
        // The bitmap's pixels run bitmap.width to a row, top row first.
        DWORD* target = bitmap.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.width);
        for (LONG x = 0; x < rows.width; ++x)
            target[x] = ReadDibPixel(rows, row, x);
    }
}

// Writes each bitmap pixel back into the DIB's memory in the DIB's own format, so the application
// sees what was drawn. At 1 to 8 bits, each pixel becomes the index of its nearest table colour.
void StoreDibPixels(Bitmap& bitmap)
{
    if (!bitmap.dib)
        return;
    const DibRows rows = RowsOf(*bitmap.dib);
    for (LONG y = 0; y < rows.height; ++y) {
        BYTE* row = bitmap.dib->bits + static_cast<size_t>(rows.topDown ? y : rows.height - 1 - y) * rows.stride;
        const DWORD* source = bitmap.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap.width);
        for (LONG x = 0; x < rows.width; ++x)
            WriteDibPixel(rows, row, x, source[x]);
    }
}

}  // namespace gdi
}  // namespace winplat

using namespace winplat::gdi;

// Checks the info, allocates zeroed memory of stride × height bytes and keeps a copy of the
// header, masks and colour table. It then mirrors the memory into the bitmap's pixels and enters
// the bitmap in the handle table. *bits receives the memory only once a handle exists.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset)
{
    // Cleared first, so every failing return leaves *bits null.
    if (bits)
        *bits = nullptr;
    DibRows rows;
    // Only the RGB colour table is offered, and no file mapping.
    if (!info || usage != DIB_RGB_COLORS || section || offset || !ReadDibRows(info, true, &rows)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    (void)dc;  // the colours are RGB: the DC's palette is not needed
    auto bitmap = std::make_shared<Bitmap>();
    auto dib = std::make_unique<DibSection>();
    // For example, a stride of 8 over 10 rows gives 80 bytes.
    const size_t bytes = rows.stride * static_cast<size_t>(rows.height);
    // calloc zeroes the memory, so a new section reads as all zero bits, which is colour index 0
    // at 1 to 8 bits.
    dib->bits = static_cast<BYTE*>(std::calloc(1, bytes));
    if (!dib->bits) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    dib->bytes = bytes;
    std::memcpy(&dib->header, &info->bmiHeader, sizeof(BITMAPINFOHEADER));
    // The header is kept as a plain BITMAPINFOHEADER whatever size came in; the masks of a V4 or
    // V5 header are held in dib->masks instead.
    dib->header.biSize = sizeof(BITMAPINFOHEADER);
    dib->header.biSizeImage = static_cast<DWORD>(bytes);
    // biClrUsed records the table that ReadDibRows built; it is 0 for 16, 24 and 32 bits.
    dib->header.biClrUsed = rows.bits <= 8 ? static_cast<DWORD>(rows.colours.size()) : 0;
    std::memcpy(dib->masks, rows.masks, sizeof dib->masks);
    dib->colours = rows.colours;
    bitmap->width = rows.width;
    bitmap->height = rows.height;
    bitmap->bitsPixel = rows.bits;
    bitmap->pixels.assign(static_cast<size_t>(rows.width) * static_cast<size_t>(rows.height), 0);
    // The address is taken before the move, since dib is empty after it.
    BYTE* address = dib->bits;
    bitmap->dib = std::move(dib);
    LoadDibPixels(*bitmap);
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    HBITMAP handle = static_cast<HBITMAP>(Enter(bitmap));
    if (handle && bits)
        *bits = address;
    return handle;
}

// Copies the colour table of the DIB section selected into dc, from entry start for up to count
// entries. It returns the number copied, which is 0 without a DIB, a table or a buffer, or when
// start is past the end.
UINT GetDIBColorTable(HDC dc, UINT start, UINT count, RGBQUAD* colours)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    std::shared_ptr<DC> object = FindDC(dc);
    auto bitmap = object ? TargetBitmap(*object) : nullptr;
    if (!bitmap || !bitmap->dib || bitmap->dib->colours.empty() || !colours)
        return 0;
    const std::vector<DWORD>& table = bitmap->dib->colours;
    UINT copied = 0;
    // For example, a 16-entry table with start 14 and count 5 copies entries 14 and 15 and returns
    // 2.
    for (UINT i = start; i < table.size() && copied < count; ++i, ++copied)
        colours[copied] = RGBQUAD{BYTE(table[i]), BYTE(table[i] >> 8), BYTE(table[i] >> 16), 0};
    return copied;
}
