// Drawing through GDI: DIB transfers, fills, DrawTextW's layout and pixels,
// and the scripted font dialog.
#include <gtest/gtest.h>

#include <cstring>

#include "gdi_font_support.h"
#include "winplat/dialogs.h"
#include "winplat/gdi_text.h"

using namespace gdi_test;

namespace {

// Only the fields the transfers read are filled in; the zeroed rest leaves the colour masks for
// the caller to set.
BITMAPV4HEADER V4Header(LONG width, LONG height, WORD bits, DWORD compression)
{
    BITMAPV4HEADER header = {};
    header.bV4Size = sizeof(header);
    header.bV4Width = width;
    header.bV4Height = height;
    header.bV4Planes = 1;
    header.bV4BitCount = bits;
    header.bV4V4Compression = compression;
    return header;
}

// A memory DC over a white 32-bit bitmap.
class Canvas
{
public:
    // The screen DC is used only to give the memory DC and the bitmap their format, so it is
    // released at once; the white fill is the baseline that Inked counts against.
    Canvas(LONG width, LONG height) : width_(width), height_(height)
    {
        HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, width, height);
        ReleaseDC(nullptr, screen);
        previous_ = SelectObject(dc_, bitmap_);
        RECT all = {0, 0, width, height};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    // The previous bitmap is selected back first, because a bitmap that is still selected into a
    // DC should not be deleted.
    ~Canvas()
    {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    // Pixels that are not white inside a rectangle.
    int Inked(const RECT& r) const
    {
        // GetPixel is read cell by cell, so the rectangle's right and bottom edges are left out,
        // as they are for any GDI RECT; 0xFFFFFF is white as a COLORREF.
        int count = 0;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x)
                count += GetPixel(dc_, x, y) != 0xFFFFFF;
        return count;
    }

private:
    LONG width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

}  // namespace

TEST(GdiDraw, DibTransfersKeepPixelsInEachFormatAndRowOrder)
{
    struct Case {
        WORD bits;
        DWORD compression;
        DWORD masks[4];
        LONG height;  // negative: top-down
    } cases[] = {
        {32, BI_RGB, {0, 0, 0, 0}, 2},
        {32, BI_RGB, {0, 0, 0, 0}, -2},
        {24, BI_RGB, {0, 0, 0, 0}, -2},
        {16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F, 0}, 2},
        {16, BI_BITFIELDS, {0x7C00, 0x03E0, 0x001F, 0x8000}, -2},
    };
    // Each case is an image three pixels wide and two rows high, in one format and one row order.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, height " << c.height);
        BITMAPV4HEADER header = V4Header(3, c.height, c.bits, c.compression);
        header.bV4RedMask = c.masks[0], header.bV4GreenMask = c.masks[1], header.bV4BlueMask = c.masks[2];
        header.bV4AlphaMask = c.masks[3];
        // Rows are padded to whole 32-bit words: at 24 bits, (72 + 31) / 32 = 3 words, or 12
        // bytes; at 16 bits, (48 + 31) / 32 = 2 words, or 8 bytes.
        const size_t stride = ((3 * c.bits + 31) / 32) * 4;
        std::vector<BYTE> pixels(stride * 2);
        // The stepped byte pattern gives neighbouring bytes different values, so a shifted or
        // swapped row would show.
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<BYTE>(i * 37 + 11);
        // Keep only what the format can carry: pass the bytes through once.
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
        const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(&header);
        ASSERT_EQ(SetDIBits(nullptr, bitmap, 0, 2, pixels.data(), info, DIB_RGB_COLORS), 2);
        std::vector<BYTE> first(pixels.size()), second(pixels.size());
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ previous = SelectObject(memory, bitmap);
        // This first read gives what the bitmap actually kept. Writing it back and reading it
        // again must then change nothing, because the format can already carry it.
        ASSERT_EQ(GetDIBits(memory, bitmap, 0, 2, first.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS), 2);
        ASSERT_EQ(SetDIBits(nullptr, bitmap, 0, 2, first.data(), info, DIB_RGB_COLORS), 2);
        ASSERT_EQ(GetDIBits(memory, bitmap, 0, 2, second.data(), reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS), 2);
        for (size_t row = 0; row < 2; ++row)
            EXPECT_EQ(std::memcmp(first.data() + row * stride, second.data() + row * stride, 3 * c.bits / 8), 0);
        if (c.bits == 32)
            EXPECT_EQ(first, pixels);  // 32 bits keep every byte
        // The first row in memory is the image's top row only when top-down.
        const COLORREF topLeft = GetPixel(memory, 0, 0);
        // In a bottom-up DIB the first row in memory is the image's bottom row, so for a positive
        // height the top row begins one stride in.
        const BYTE* topRow = c.height < 0 ? first.data() : first.data() + stride;
        if (c.bits >= 24)
            EXPECT_EQ(topLeft, RGB(topRow[2], topRow[1], topRow[0]));
        SelectObject(memory, previous);
        DeleteDC(memory);
        DeleteObject(bitmap);
        ReleaseDC(nullptr, screen);
    }
}

TEST(GdiDraw, DrawTextMeasuresWrapsAndAnswersTheHeight)
{
    FontDC dc(Logical(u"Arial", -20));
    TEXTMETRICW tm = {};
    GetTextMetricsW(dc.dc(), &tm);
    SIZE one = {};
    GetTextExtentPoint32W(dc.dc(), u"Hello world", 11, &one);

    RECT line = {0, 0, 0x7FFF, 0x7FFF};
    // With DT_CALCRECT, DrawTextW draws nothing; it returns the text height and shrinks the
    // rectangle to the text. The 0x7FFF box is large enough that nothing wraps.
    EXPECT_EQ(DrawTextW(dc.dc(), u"Hello world", -1, &line, DT_CALCRECT | DT_NOPREFIX), tm.tmHeight);
    EXPECT_EQ(line.right, one.cx);
    EXPECT_EQ(line.bottom, tm.tmHeight);

    SIZE hello = {}, world = {};
    GetTextExtentPoint32W(dc.dc(), u"Hello", 5, &hello);
    GetTextExtentPoint32W(dc.dc(), u"world", 5, &world);
    // When text wraps, the measured right edge is the width of the widest line.
    const LONG widest = hello.cx > world.cx ? hello.cx : world.cx;
    struct Case {
        const char16_t* text;
        LONG width;
        int lines;
        LONG right;
    } cases[] = {
        {u"Hello world", one.cx, 1, one.cx},           // fits exactly
        {u"Hello world", one.cx - 1, 2, widest},       // breaks after the space
        {u"Hello\r\nworld", 0x7FFF, 2, widest},        // a line end breaks
        {u"Helloworldandmore", 10, 1, 0},               // a word wider than the box stays whole
        {u"&Hello", 0x7FFF, 1, hello.cx},               // DT_NOPREFIX keeps the "&": wider
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)).c_str());
        RECT box = {0, 0, c.width, 0x7FFF};
        // For the "&" case DT_NOPREFIX is left out, so the "&" is read as a prefix and is not
        // measured. The expected right edge is therefore the width of "Hello".
        const UINT flags = DT_CALCRECT | DT_WORDBREAK | (c.text[0] == u'&' ? 0 : DT_NOPREFIX);
        EXPECT_EQ(DrawTextW(dc.dc(), c.text, -1, &box, flags), c.lines * tm.tmHeight);
        EXPECT_EQ(box.bottom, c.lines * tm.tmHeight);
        // A zero right marks the unbreakable word: the measured box must grow past its given width
        // rather than split the word.
        if (c.right)
            EXPECT_EQ(box.right, c.right);
        else
            EXPECT_GT(box.right, c.width);
    }
}

TEST(GdiDraw, DrawTextDrawsInTheTextColourClippedToTheBox)
{
    Canvas canvas(200, 60);
    LOGFONTW logical = Logical(u"Arial", -30);
    HFONT font = CreateFontIndirectW(&logical);
    HGDIOBJ previous = SelectObject(canvas.dc(), font);
    SetTextColor(canvas.dc(), RGB(200, 0, 0));
    // A transparent background means only glyph pixels change, which the check below that each
    // pixel is either white or the text colour depends on.
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT box = {10, 10, 60, 50};
    // Six W's at this size are meant to overrun the 50-pixel box, and without DT_NOCLIP DrawTextW
    // clips the drawing to the box.
    EXPECT_GT(DrawTextW(canvas.dc(), u"WWWWWW", -1, &box, DT_NOPREFIX | DT_SINGLELINE), 0);
    EXPECT_GT(canvas.Inked(box), 50);
    // Nothing outside the box, every inked pixel the text colour.
    EXPECT_EQ(canvas.Inked(RECT{60, 0, 200, 60}), 0);
    EXPECT_EQ(canvas.Inked(RECT{0, 0, 200, 10}), 0);
    for (LONG y = 10; y < 50; ++y)
        for (LONG x = 10; x < 60; ++x) {
            COLORREF c = GetPixel(canvas.dc(), x, y);
            // Each pixel must be exactly white or exactly the text colour, so blended edge pixels
            // would fail. ASSERT stops at the first bad pixel instead of reporting every one.
            ASSERT_TRUE(c == 0xFFFFFF || c == RGB(200, 0, 0));
        }
    // Measuring draws nothing.
    RECT measured = {100, 10, 200, 50};
    // The measuring box lies right of the first text, in an area that is still white.
    DrawTextW(canvas.dc(), u"W", -1, &measured, DT_CALCRECT);
    EXPECT_EQ(canvas.Inked(RECT{100, 0, 200, 60}), 0);
    SelectObject(canvas.dc(), previous);
    DeleteObject(font);
}

TEST(GdiDraw, TheFontDialogAnswersFromTheScript)
{
    // Any answers and records left by earlier tests are cleared, so the counts below cover only
    // this test.
    winplat::ResetDialogScript();
    LOGFONTW current = Logical(u"Arial", -16);
    CHOOSEFONTW choose = {};
    choose.lStructSize = sizeof(choose);
    choose.lpLogFont = &current;
    choose.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT;
    // With no answer queued, the call fails as a cancel and leaves the LOGFONT it was given
    // untouched.
    EXPECT_FALSE(ChooseFontW(&choose));  // nothing queued: cancelled
    EXPECT_EQ(std::u16string(current.lfFaceName), u"Arial");

    // The queued answer is taken by the next font dialog, which then writes the chosen font into
    // the caller's LOGFONT.
    winplat::QueueDialogAnswer(winplat::DialogKind::Font, winplat::DialogAnswer::Font(Logical(u"Courier New", -24, FW_BOLD)));
    EXPECT_TRUE(ChooseFontW(&choose));
    EXPECT_EQ(std::u16string(current.lfFaceName), u"Courier New");
    EXPECT_EQ(current.lfWeight, FW_BOLD);
    // iPointSize is given in tenths of a point.
    EXPECT_EQ(choose.iPointSize, 180);
    std::vector<winplat::DialogRecord> record = winplat::TakeDialogRecord();
    // There is one record per call: the cancelled one, which was not scripted and carries the
    // starting face name, and the answered one.
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].kind, winplat::DialogKind::Font);
    EXPECT_EQ(record[0].flags, 0x41u);
    EXPECT_EQ(record[0].text, u"Arial");
    EXPECT_FALSE(record[0].scripted);
    EXPECT_TRUE(record[1].ok);

    // A bad structure size is reported through CommDlgExtendedError, not GetLastError.
    choose.lStructSize = 100;
    EXPECT_FALSE(ChooseFontW(&choose));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}
