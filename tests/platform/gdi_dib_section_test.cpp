// DIB sections and the DIB transfers of every bit count: the memory the
// application writes, what GetObjectW and GetDIBits report of it, drawing
// through a DC into it, and indexed rows with their colour tables.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "winplat/errors.h"
#include "winplat/gdi.h"

namespace {

// A BITMAPINFO with room for 256 colours.
struct Info {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

Info Header(LONG width, LONG height, WORD bits, DWORD compression = BI_RGB, DWORD used = 0)
{
    Info info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = bits;
    info.header.biCompression = compression;
    info.header.biClrUsed = used;
    return info;
}

TEST(DibSection, ReportsItsMemoryThroughGetObjectW)
{
    Info info = Header(5, -3, 8, BI_RGB, 2);
    info.colours[0] = RGBQUAD{0, 0, 255, 0};    // red
    info.colours[1] = RGBQUAD{255, 0, 0, 0};    // blue
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                      nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_NE(bits, nullptr);
    BITMAP plain = {};
    EXPECT_EQ(GetObjectW(bitmap, sizeof plain, &plain), INT(sizeof(BITMAP)));
    EXPECT_EQ(plain.bmWidth, 5);
    EXPECT_EQ(plain.bmHeight, 3);
    EXPECT_EQ(plain.bmWidthBytes, 8);  // rows padded to 32 bits
    EXPECT_EQ(plain.bmBitsPixel, 8);
    EXPECT_EQ(plain.bmBits, bits);
    DIBSECTION section = {};
    EXPECT_EQ(GetObjectW(bitmap, sizeof section, &section), INT(sizeof(DIBSECTION)));
    EXPECT_EQ(section.dsBmih.biHeight, -3);
    EXPECT_EQ(section.dsBmih.biSizeImage, 24u);
    EXPECT_EQ(section.dsBmih.biClrUsed, 256u);
    EXPECT_EQ(GetObjectW(bitmap, 0, nullptr), INT(sizeof(DIBSECTION)));

    // What the application writes is what GDI reads: row 0 is the top.
    static_cast<BYTE*>(bits)[0] = 1;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_EQ(GetPixel(memory, 0, 0), COLORREF(0xFF0000));  // blue
    EXPECT_EQ(GetPixel(memory, 1, 0), COLORREF(0x0000FF));  // red
    // Drawing lands in the memory, as the nearest colour of the table.
    SetPixel(memory, 2, 1, RGB(10, 0, 200));
    EXPECT_EQ(static_cast<BYTE*>(bits)[8 + 2], 1);
    RGBQUAD table[4] = {};
    EXPECT_EQ(GetDIBColorTable(memory, 0, 4, table), 4u);
    EXPECT_EQ(table[1].rgbBlue, 255);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(DeleteObject(bitmap));
}

TEST(DibSection, RefusesWhatItCannotHold)
{
    const struct {
        const char* name;
        Info info;
        UINT usage;
        HANDLE section;
    } cases[] = {
        {"palette indexes", Header(2, 2, 8), DIB_PAL_COLORS, nullptr},
        {"a file mapping", Header(2, 2, 24), DIB_RGB_COLORS, reinterpret_cast<HANDLE>(1)},
        {"width 0", Header(0, 2, 24), DIB_RGB_COLORS, nullptr},
        {"height 0", Header(2, 0, 24), DIB_RGB_COLORS, nullptr},
        {"7 bits", Header(2, 2, 7), DIB_RGB_COLORS, nullptr},
        {"RLE", Header(2, 2, 8, BI_RLE8), DIB_RGB_COLORS, nullptr},
        {"too large", Header(100000, 100000, 24), DIB_RGB_COLORS, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        void* bits = reinterpret_cast<void*>(1);
        EXPECT_EQ(CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&c.info), c.usage, &bits, c.section,
                                   0),
                  nullptr);
        EXPECT_EQ(bits, nullptr);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    }
}

TEST(DibSection, GetDIBitsDescribesAndConvertsEveryDepth)
{
    // A 24-bit DIB section: the header query gives its own depth and size.
    Info info = Header(3, 2, 24);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits,
                                      nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    BYTE* p = static_cast<BYTE*>(bits);
    // Bottom-up: the first row in memory is the picture's bottom row.
    const BYTE bottom[9] = {0, 0, 0, 255, 255, 255, 0, 0, 255};  // black, white, red
    const BYTE top[9] = {255, 0, 0, 0, 255, 0, 128, 128, 128};   // blue, green, gray
    std::memcpy(p, bottom, 9);
    std::memcpy(p + 12, top, 9);
    HDC screen = GetDC(nullptr);
    Info query = {};
    query.header.biSize = sizeof(BITMAPINFOHEADER);
    ASSERT_EQ(GetDIBits(screen, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&query), DIB_RGB_COLORS), 1);
    EXPECT_EQ(query.header.biBitCount, 24);
    EXPECT_EQ(query.header.biWidth, 3);
    EXPECT_EQ(query.header.biHeight, 2);
    EXPECT_EQ(query.header.biSizeImage, 24u);

    const struct {
        WORD bits;
        DWORD sizeImage;
        std::vector<BYTE> topRow;  // the first bytes of the top row (read top-down)
    } cases[] = {
        {1, 8, {0x20}},                             // blue, green: black; gray: white
        {4, 8, {0xCA, 0x70}},                       // blue 12, green 10, gray 7
        {8, 8, {5, 30, 236}},                       // two cube corners, the gray ramp's 131
        {16, 16, {0x1F, 0x00, 0xE0, 0x03, 0x10, 0x42}},
        {32, 24, {255, 0, 0, 0, 0, 255, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        Info out = Header(3, -2, c.bits);
        ASSERT_EQ(GetDIBits(screen, bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS), 1);
        EXPECT_EQ(out.header.biSizeImage, c.sizeImage);
        std::vector<BYTE> rows(out.header.biSizeImage, 0xEE);
        ASSERT_EQ(GetDIBits(screen, bitmap, 0, 2, rows.data(), reinterpret_cast<BITMAPINFO*>(&out), DIB_RGB_COLORS),
                  2);
        for (size_t i = 0; i < c.topRow.size(); ++i)
            EXPECT_EQ(rows[i], c.topRow[i]) << "byte " << i;
        if (c.bits <= 8) {
            // The table handed out holds the colours the indexes name.
            EXPECT_EQ(out.colours[0].rgbRed, 0);
            EXPECT_EQ(out.colours[(1 << c.bits) - 1].rgbRed, 255);
        }
    }
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(DeleteObject(bitmap));
}

}  // namespace
