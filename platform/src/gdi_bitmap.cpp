// Bitmaps and the DIB transfers into and out of them.
#include <cstring>

#include "gdi_objects.h"
#include "winplat/errors.h"

using namespace winplat::gdi;

namespace {

// Larger bitmaps are refused rather than allocated.
constexpr long long kLargestBitmap = 1ll << 27;

HBITMAP NewBitmap(INT width, INT height, WORD bitsPixel)
{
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

// The layout of a DIB as its header describes it.
struct DibLayout {
    LONG width = 0;
    LONG height = 0;  // rows, always positive
    bool topDown = false;
    WORD bits = 0;
    enum class Form { Bgrx32, Bgr24, Rgb565, Argb1555 } form = Form::Bgrx32;
    size_t stride = 0;
};

bool ReadLayout(const BITMAPINFOHEADER& header, const BITMAPINFO* info, DibLayout* layout)
{
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biHeight == static_cast<LONG>(0x80000000))
        return false;
    layout->width = header.biWidth;
    layout->topDown = header.biHeight < 0;
    layout->height = layout->topDown ? -header.biHeight : header.biHeight;
    layout->bits = header.biBitCount;
    DWORD red = 0, green = 0, blue = 0;
    if (header.biCompression == BI_BITFIELDS) {
        // A version 4 header holds the masks; a plain one is followed by them.
        const DWORD* masks = header.biSize >= sizeof(BITMAPV4HEADER)
                                 ? &reinterpret_cast<const BITMAPV4HEADER*>(&info->bmiHeader)->bV4RedMask
                                 : reinterpret_cast<const DWORD*>(info->bmiColors);
        red = masks[0], green = masks[1], blue = masks[2];
    } else if (header.biCompression != BI_RGB) {
        return false;
    }
    switch (header.biBitCount) {
    case 32:
        if (header.biCompression == BI_BITFIELDS && (red != 0xFF0000 || green != 0xFF00 || blue != 0xFF))
            return false;
        layout->form = DibLayout::Form::Bgrx32;
        break;
    case 24:
        if (header.biCompression != BI_RGB)
            return false;
        layout->form = DibLayout::Form::Bgr24;
        break;
    case 16:
        if (header.biCompression == BI_RGB || (red == 0x7C00 && green == 0x03E0 && blue == 0x001F))
            layout->form = DibLayout::Form::Argb1555;
        else if (red == 0xF800 && green == 0x07E0 && blue == 0x001F)
            layout->form = DibLayout::Form::Rgb565;
        else
            return false;
        break;
    default: return false;
    }
    layout->stride = ((static_cast<size_t>(layout->width) * layout->bits + 31) / 32) * 4;
    return true;
}

DWORD Expand5(DWORD v) { return (v << 3) | (v >> 2); }
DWORD Expand6(DWORD v) { return (v << 2) | (v >> 4); }

DWORD ReadPixel(const BYTE* row, LONG x, DibLayout::Form form)
{
    switch (form) {
    case DibLayout::Form::Bgrx32: {
        const BYTE* p = row + 4 * static_cast<size_t>(x);
        return static_cast<DWORD>(p[3]) << 24 | static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[0];
    }
    case DibLayout::Form::Bgr24: {
        const BYTE* p = row + 3 * static_cast<size_t>(x);
        return static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[0];
    }
    case DibLayout::Form::Rgb565: {
        DWORD v = row[2 * x] | static_cast<DWORD>(row[2 * x + 1]) << 8;
        return Expand5(v >> 11) << 16 | Expand6(v >> 5 & 0x3F) << 8 | Expand5(v & 0x1F);
    }
    case DibLayout::Form::Argb1555: {
        DWORD v = row[2 * x] | static_cast<DWORD>(row[2 * x + 1]) << 8;
        return ((v & 0x8000) ? 0xFF000000u : 0) | Expand5(v >> 10 & 0x1F) << 16 | Expand5(v >> 5 & 0x1F) << 8 |
               Expand5(v & 0x1F);
    }
    }
    return 0;
}

void WritePixel(BYTE* row, LONG x, DibLayout::Form form, DWORD pixel)
{
    const DWORD r = pixel >> 16 & 0xFF, g = pixel >> 8 & 0xFF, b = pixel & 0xFF;
    switch (form) {
    case DibLayout::Form::Bgrx32: {
        BYTE* p = row + 4 * static_cast<size_t>(x);
        p[0] = static_cast<BYTE>(b), p[1] = static_cast<BYTE>(g), p[2] = static_cast<BYTE>(r);
        p[3] = static_cast<BYTE>(pixel >> 24);
        break;
    }
    case DibLayout::Form::Bgr24: {
        BYTE* p = row + 3 * static_cast<size_t>(x);
        p[0] = static_cast<BYTE>(b), p[1] = static_cast<BYTE>(g), p[2] = static_cast<BYTE>(r);
        break;
    }
    case DibLayout::Form::Rgb565: {
        DWORD v = (r >> 3) << 11 | (g >> 2) << 5 | b >> 3;
        row[2 * x] = static_cast<BYTE>(v), row[2 * x + 1] = static_cast<BYTE>(v >> 8);
        break;
    }
    case DibLayout::Form::Argb1555: {
        DWORD v = ((pixel >> 24) >= 0x80 ? 0x8000u : 0) | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
        row[2 * x] = static_cast<BYTE>(v), row[2 * x + 1] = static_cast<BYTE>(v >> 8);
        break;
    }
    }
}

// The bitmap row a DIB's memory row stands for, or -1 past the bitmap.
LONG BitmapRow(const DibLayout& layout, UINT start, UINT r, LONG bitmapHeight)
{
    long long row = layout.topDown ? static_cast<long long>(start) + r
                                   : static_cast<long long>(layout.height) - 1 - start - r;
    return row >= 0 && row < bitmapHeight ? static_cast<LONG>(row) : -1;
}

}  // namespace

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

INT SetDIBits(HDC, HBITMAP handle, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT usage)
{
    std::lock_guard<std::recursive_mutex> guard(TableLock());
    auto bitmap = FindAs<Bitmap>(handle, Kind::Bitmap);
    DibLayout layout;
    if (!bitmap || bitmap->stock || !bits || !info || usage != DIB_RGB_COLORS ||
        !ReadLayout(info->bmiHeader, info, &layout)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (start >= static_cast<UINT>(layout.height))
        return 0;
    if (lines > static_cast<UINT>(layout.height) - start)
        lines = static_cast<UINT>(layout.height) - start;
    const LONG width = layout.width < bitmap->width ? layout.width : bitmap->width;
    const BYTE* source = static_cast<const BYTE*>(bits);
    for (UINT r = 0; r < lines; ++r) {
        LONG y = BitmapRow(layout, start, r, bitmap->height);
        if (y < 0)
            continue;
        const BYTE* row = source + static_cast<size_t>(r) * layout.stride;
        DWORD* target = bitmap->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap->width);
        for (LONG x = 0; x < width; ++x)
            target[x] = ReadPixel(row, x, layout.form);
    }
    return static_cast<INT>(lines);
}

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
    if (!bits) {
        // Describe the bitmap: its size and, when not asked, its depth.
        if (header.biBitCount == 0)
            header.biBitCount = bitmap->bitsPixel == 1 ? 1 : 32;
        header.biWidth = bitmap->width;
        header.biHeight = bitmap->height;
        header.biPlanes = 1;
        header.biSizeImage = static_cast<DWORD>(((static_cast<size_t>(bitmap->width) * header.biBitCount + 31) / 32) *
                                                4 * static_cast<size_t>(bitmap->height));
        return 1;
    }
    DibLayout layout;
    if (!ReadLayout(header, info, &layout))
        return 0;
    if (start >= static_cast<UINT>(layout.height))
        return 0;
    if (lines > static_cast<UINT>(layout.height) - start)
        lines = static_cast<UINT>(layout.height) - start;
    const LONG width = layout.width < bitmap->width ? layout.width : bitmap->width;
    BYTE* target = static_cast<BYTE*>(bits);
    for (UINT r = 0; r < lines; ++r) {
        LONG y = BitmapRow(layout, start, r, bitmap->height);
        if (y < 0)
            continue;
        BYTE* row = target + static_cast<size_t>(r) * layout.stride;
        const DWORD* source = bitmap->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(bitmap->width);
        for (LONG x = 0; x < width; ++x)
            WritePixel(row, x, layout.form, source[x]);
    }
    return static_cast<INT>(lines);
}
