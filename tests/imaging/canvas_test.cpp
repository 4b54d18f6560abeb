// The painter, the canvas and the memory DC over real GDI: pixels into the
// bitmap and back in every carried format and row order, text measures
// against GDI's own, words too wide for a box split into pieces, scaling,
// and a memory DC flushed onto its parent in the parent's colours.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "imaging/DeviceContext.h"
#include "imaging/LCanvas.h"
#include "imaging/LDrawText.h"
#include "imaging/LExternalImageStorage.h"
#include "imaging/LFont.h"
#include "imaging/LGdiplusSession.h"
#include "imaging/LImage.h"
#include "imaging/LPainter.h"
#include "imaging/MemoryDC.h"
#include "tests/support/child_process.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"
#include "winplat/gdi_text.h"
#include "winplat/testing.h"

namespace {

// The bytes of pixel (x, y) of the picture (y from the top).
unsigned char* PixelAt(LImage& image, int32_t x, int32_t y)
{
    // The byte offset is stored row times stride plus x times bytes per pixel, computed in 64 bits
    // so a large stride times a row index cannot overflow 32 bits.
    const LImageFormat& f = image.GetFormat();
    // A bottom-up image stores the picture's top row last: with height 3, y 0 lies in stored row 2
    // and y 2 in stored row 0.
    int64_t row = f.IsBottomUp() ? f.GetHeight() - 1 - y : y;
    // Any format other than Bgra32 and Bgr24 counts as 2 bytes, which covers the Rgb565 and
    // Argb1555 cases used here.
    int32_t bytes = f.GetPixelFormat() == LPixelFormat::Bgra32 ? 4 : f.GetPixelFormat() == LPixelFormat::Bgr24 ? 3 : 2;
    return image.GetPixels() + row * f.GetStride() + static_cast<int64_t>(x) * bytes;
}

// Blue, green, red of a 24- or 32-bit pixel.
uint32_t Rgb(LImage& image, int32_t x, int32_t y)
{
    unsigned char* p = PixelAt(image, x, y);
    // The stored order is blue, green, red, so the bytes are packed as 0xRRGGBB: bytes 0xC0, 0x80,
    // 0x20 give 0x2080C0. A fourth byte is ignored.
    return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
}

// One parameter of the PainterFormats suite; its name also becomes the generated test name.
struct FormatCase {
    const char* name;
    LPixelFormat format;
    bool bottomUp;
    // The bits a bitmap of the screen's depth carries through (alpha is not).
    uint32_t mask;
};

// Lets gtest print a failing parameter by its name instead of dumping its bytes.
void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

// Both row orders for the 32- and 24-bit formats, and one case each for the two 16-bit formats.
// 0x00FFFFFF drops the alpha byte, and 0x7FFF drops the top bit of Argb1555.
const FormatCase kFormatCases[] = {
    {"Bgra32BottomUp", LPixelFormat::Bgra32, true, 0x00FFFFFF},
    {"Bgra32TopDown", LPixelFormat::Bgra32, false, 0x00FFFFFF},
    {"Bgr24BottomUp", LPixelFormat::Bgr24, true, 0xFFFFFF},
    {"Bgr24TopDown", LPixelFormat::Bgr24, false, 0xFFFFFF},
    {"Rgb565TopDown", LPixelFormat::Rgb565, false, 0xFFFF},
    {"Argb1555BottomUp", LPixelFormat::Argb1555, true, 0x7FFF},
};

// The exact inverse of WriteBits: 4, 3 or 2 bytes are read low byte first, so a value written and
// read at the same pixel comes back whole.
uint32_t ReadBits(LImage& image, int32_t x, int32_t y)
{
    unsigned char* p = PixelAt(image, x, y);
    switch (image.GetFormat().GetPixelFormat()) {
    case LPixelFormat::Bgra32:
        return static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 |
               p[0];
    case LPixelFormat::Bgr24:
        return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    default:
        return static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
}

// Stores the value low byte first: 0x123456 in Bgr24 becomes bytes 0x56, 0x34, 0x12. Higher bytes
// than the format holds are dropped.
void WriteBits(LImage& image, int32_t x, int32_t y, uint32_t value)
{
    unsigned char* p = PixelAt(image, x, y);
    int bytes = image.GetFormat().GetPixelFormat() == LPixelFormat::Bgra32  ? 4
                : image.GetFormat().GetPixelFormat() == LPixelFormat::Bgr24 ? 3
                                                                            : 2;
    for (int i = 0; i < bytes; ++i)
        p[i] = static_cast<unsigned char>(value >> (8 * i));
}

class PainterFormats : public testing::TestWithParam<FormatCase>
{
};

// A value goes into every pixel, the painter is made, and the image is zeroed while the painter
// lives. After the painter is gone, each masked value must be back at its own pixel.
TEST_P(PainterFormats, PixelsComeBackInTheirOwnFormatAndOrder)
{
    const FormatCase& c = GetParam();
    LImage image(LImageFormat(c.format, 5, 3, c.bottomUp));
    ASSERT_TRUE(image.IsValid());
    // Every pixel different, so a row or byte order slip shows.
    std::vector<uint32_t> written;
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) {
            // The pixel index runs 1 to 15 and is multiplied by a constant, then masked to the
            // bits the format carries. Pixel (0, 0) gets 0x1F3A5B & mask, and pixel (1, 0) gets
            // twice that.
            uint32_t value = (0x1F3A5Bu * static_cast<uint32_t>(1 + x + 5 * y)) & c.mask;
            WriteBits(image, x, y, value);
            written.push_back(value);
        }
    {
        // The test expects the painter to take the pixels into its bitmap here and to put them
        // back when it goes out of scope at the closing brace.
        LPainter painter(image);
        // Clear the image meanwhile: what comes back came from the bitmap.
        std::memset(image.GetPixels(), 0, image.GetFormat().GetByteSize());
    }
    // i walks `written` in the same row-major order in which the values were pushed.
    size_t i = 0;
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x)
            EXPECT_EQ(ReadBits(image, x, y) & c.mask, written[i++]) << "pixel " << x << "," << y;
}

// The fourth argument names each instance after its case, for example
// Formats/PainterFormats.PixelsComeBackInTheirOwnFormatAndOrder/Bgr24TopDown.
INSTANTIATE_TEST_SUITE_P(Formats, PainterFormats, testing::ValuesIn(kFormatCases),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

// An image's rows lie at its own stride, which need not be GDI's row of a
// multiple of 4 bytes: tighter rows once were written past the store, wider
// ones read askew. Rows come back at the image's stride, the store's bytes
// around them untouched.
TEST(Painter, RowsMoveAtTheImagesOwnStride)
{
    // Each stride is chosen against GDI's 4-byte rows. Five 24-bit pixels take 15 bytes where GDI
    // pads to 16, or sit in 24. Three 16-bit pixels take 6 bytes against 8. Two 32-bit pixels take
    // 8 bytes in 12.
    const struct {
        const char* name;
        LPixelFormat format;
        int32_t width;
        int64_t stride;
        bool bottomUp;
        uint32_t mask;
    } cases[] = {
        {"24-bit rows without padding", LPixelFormat::Bgr24, 5, 15, false, 0xFFFFFF},
        {"24-bit rows without padding, bottom-up", LPixelFormat::Bgr24, 5, 15, true, 0xFFFFFF},
        {"24-bit rows wider than GDI's", LPixelFormat::Bgr24, 5, 24, false, 0xFFFFFF},
        {"16-bit rows without padding", LPixelFormat::Rgb565, 3, 6, true, 0xFFFF},
        {"32-bit rows wider than GDI's", LPixelFormat::Bgra32, 2, 12, false, 0xFFFFFF},
    };
    constexpr int32_t kHeight = 4;
    // The guard bytes after the image's store catch any write past its end.
    constexpr size_t kGuard = 64;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t bytes = static_cast<size_t>(c.stride) * kHeight;
        // Every byte starts as 0xAB, so the row padding and the guard can later be checked for
        // being untouched.
        std::vector<unsigned char> store(bytes + kGuard, 0xAB);
        LImageFormat format(c.format, c.width, kHeight, c.bottomUp);
        // The stride is overridden after construction, so the image's rows lie at the case's
        // stride rather than a computed one.
        format.stride = c.stride;
        // The storage covers only the first `bytes` bytes of `store`; the guard lies beyond what
        // the image knows about.
        LImage image(format, new LExternalImageStorage(store.data(), static_cast<int32_t>(bytes)));
        ASSERT_TRUE(image.IsValid());
        std::vector<uint32_t> written;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < c.width; ++x) {
                uint32_t value = (0x1F3A5Bu * static_cast<uint32_t>(1 + x + c.width * y)) & c.mask;
                WriteBits(image, x, y, value);
                written.push_back(value);
            }
        {
            // Pixels are zeroed through WriteBits while the painter lives, so the padding bytes
            // stay 0xAB and any restored value must come from the bitmap.
            LPainter painter(image);
            for (int32_t y = 0; y < kHeight; ++y)
                for (int32_t x = 0; x < c.width; ++x)
                    WriteBits(image, x, y, 0);
        }
        size_t i = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < c.width; ++x)
                EXPECT_EQ(ReadBits(image, x, y) & c.mask, written[i++]) << "pixel " << x << "," << y;
        // Bytes from `row` up to the stride are padding. For 5 pixels of 24 bits at stride 24,
        // bytes 15 to 23 of every row must still be 0xAB; at stride 15 there are none to check.
        const size_t row = static_cast<size_t>(image.GetFormat().GetRowByteCount());
        for (int32_t r = 0; r < kHeight; ++r)
            for (size_t b = row; b < static_cast<size_t>(c.stride); ++b)
                EXPECT_EQ(store[static_cast<size_t>(r) * static_cast<size_t>(c.stride) + b], 0xAB)
                    << "padding of row " << r;
        // ASSERT stops at the first overwritten guard byte instead of reporting all 64 of them.
        for (size_t b = bytes; b < store.size(); ++b)
            ASSERT_EQ(store[b], 0xAB) << "byte " << b - bytes << " past the store";
    }
}

// A 1-by-1 image: the canvas is expected to report a size of 2 by 2, and a fill must still reach
// the one picture pixel.
TEST(Painter, OnePixelCanvasPaintsItsPixel)
{
    LImage image(LImageFormat(LPixelFormat::Bgra32, 1, 1, false));
    std::memset(image.GetPixels(), 0, 4);
    {
        LPainter painter(image);
        int32_t w = 0;
        int32_t h = 0;
        painter.GetCanvas().GetSize(&w, &h);
        EXPECT_EQ(w, 2);
        EXPECT_EQ(h, 2);
        painter.GetCanvas().FillBackground(Colour(255, 0, 0));
    }
    // Rgb reads red into the high byte, so the red fill reads as 0xFF0000.
    EXPECT_EQ(Rgb(image, 0, 0), 0xFF0000u);
}

TEST(Painter, TheTopRowOfThePictureIsTheTopRowDrawn)
{
    // Run in both row orders, so a flip of the stored rows would paint the bottom picture row
    // instead of the top one.
    for (bool bottomUp : {false, true}) {
        LImage image(LImageFormat(LPixelFormat::Bgr24, 4, 3, bottomUp));
        std::memset(image.GetPixels(), 0xFF, image.GetFormat().GetByteSize());
        {
            LPainter painter(image);
            // The bounds cover only canvas row 0, so only picture row 0 may turn blue.
            RECT top = {0, 0, 4, 1};
            painter.GetCanvas().SetBounds(top);
            painter.GetCanvas().FillBackground(Colour(0, 0, 255));
        }
        // Colour(0, 0, 255) is blue, which Rgb puts in the low byte.
        EXPECT_EQ(Rgb(image, 2, 0), 0x0000FFu) << bottomUp;
        EXPECT_EQ(Rgb(image, 2, 1), 0xFFFFFFu) << bottomUp;
        EXPECT_EQ(Rgb(image, 2, 2), 0xFFFFFFu) << bottomUp;
    }
}

// The counts of live DCs and bitmaps taken before must match those after 50 painters, so each
// painter must release every DC and bitmap it made.
TEST(Painter, LeavesNoGdiObjectBehind)
{
    size_t dcs = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::DC);
    size_t bitmaps = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Bitmap);
    for (int i = 0; i < 50; ++i) {
        LImage image(LImageFormat(LPixelFormat::Bgra32, 3, 3, true));
        // The painter is destroyed at the end of each pass, together with its image.
        LPainter painter(image);
        painter.GetCanvas().FillBackground(Colour(1, 2, 3));
    }
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::DC), dcs);
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Bitmap), bitmaps);
}

// A painter over a picture of 200 x 100 white pixels, a font selected.
class CanvasText : public testing::Test
{
protected:
    // ASSERT in SetUp aborts the test if GDI cannot report metrics for the selected font.
    // lineHeight is GDI's tmHeight, which the tests use as one line of text.
    void SetUp() override
    {
        // The bitmap took the image's pixels when the painter was made.
        painter.GetCanvas().FillBackground(Colour(255, 255, 255));
        painter.GetCanvas().SelectFont(font);
        painter.GetCanvas().SetTextColour(Colour(0, 0, 0));
        TEXTMETRICW metrics;
        ASSERT_TRUE(GetTextMetricsW(Hdc(), &metrics));
        lineHeight = metrics.tmHeight;
    }
    // SelectFont is undone before the fixture is destroyed. The font is declared after the painter
    // and so is destroyed first, while it would otherwise still be selected in the painter's DC.
    void TearDown() override { SelectObject(Hdc(), font.GetPrevious()); }

    HDC Hdc() { return painter.GetCanvas().GetHdc(); }
    LCanvas& Canvas() { return painter.GetCanvas(); }
    // GDI's own width of the text in the selected font: the reference value the canvas
    // measurements are compared against.
    int32_t Extent(const std::u16string& text)
    {
        SIZE size = {0, 0};
        GetTextExtentPoint32W(Hdc(), text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    // Rows of the picture holding a dark pixel.
    std::vector<int32_t> InkRows()
    {
        // Drawing goes into the bitmap, so the pixels are copied back first. A pixel counts as ink
        // when its blue byte is below 0x80; the background is white and the text black. Each row
        // appears at most once, in ascending order.
        painter.CopyPixelsToImage();
        std::vector<int32_t> rows;
        for (int32_t y = 0; y < image.GetFormat().GetHeight(); ++y)
            for (int32_t x = 0; x < image.GetFormat().GetWidth(); ++x)
                if ((Rgb(image, x, y) & 0xFF) < 0x80) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }

    // Members are built in declaration order: the image exists before the painter that is made
    // from it.
    LImage image{LImageFormat(LPixelFormat::Bgr24, 200, 100, false)};
    LPainter painter{image};
    LFont font{-20, false, false, false, u"Arial", false};
    // Set by SetUp from the selected font.
    int32_t lineHeight = 0;
};

// A single line must measure exactly as GDI measures it, for narrow, wide and spaced text. The
// empty text measures 0.
TEST_F(CanvasText, OneLineWidthIsGdisExtent)
{
    for (const char16_t* text : {u"Hello", u"iiiii", u"WMW", u"a b c"})
        EXPECT_EQ(Canvas().MeasureTextWidth(text), Extent(text)) << std::u16string(text).size();
    EXPECT_EQ(Canvas().GetTextWidth(u"Hello"), Extent(u"Hello"));
    EXPECT_EQ(Canvas().MeasureTextWidth(u""), 0);
}

// The italic width must be GDI's extent plus a sixth of tmHeight, rounded up. With tmHeight 34,
// (34 + 5) / 6 gives 6.
TEST_F(CanvasText, ItalicAddsASixthOfTheLineHeight)
{
    LFont italic(-30, false, false, true, u"Arial", false);
    Canvas().SelectFont(italic);
    TEXTMETRICW metrics;
    ASSERT_TRUE(GetTextMetricsW(Hdc(), &metrics));
    for (const char16_t* text : {u"Hello", u"f"})
        EXPECT_EQ(Canvas().MeasureTextWidth(text), Extent(text) + (metrics.tmHeight + 5) / 6);
    // Puts the fixture's previous font back before `italic` is destroyed.
    SelectObject(Hdc(), italic.GetPrevious());
}

// A box 2 units wider than "bbbbbb" holds the text once it is wrapped. At 2 units narrower the
// word cannot break, so the wrapped width overruns the box.
TEST_F(CanvasText, WrappedWidthTellsAWordTooWide)
{
    int32_t word = Extent(u"bbbbbb");
    EXPECT_LE(Canvas().MeasureWrappedWidth(u"aaa bbbbbb", word + 2), word + 2);
    EXPECT_GT(Canvas().MeasureWrappedWidth(u"aaa bbbbbb", word - 2), word - 2);
}

// One case for TakeFittingPiece: the text, the box given as the width of `fits`, and the expected
// piece length in characters.
struct PieceCase {
    const char* name;
    const char16_t* text;
    // The box width as the extent of this text (empty: 1 unit).
    const char16_t* fits;
    uint64_t length;
};

void PrintTo(const PieceCase& c, std::ostream* out) { *out << c.name; }

// The cases are: an empty text gives an empty piece; a text that fits is taken whole; a box of
// "abc" takes 3 characters; and a box of 1 unit still takes 1 character.
const PieceCase kPieceCases[] = {
    {"Empty", u"", u"abc", 0},
    {"WholeWhenItFits", u"abcdef", u"abcdef", 6},
    {"LongestFittingPrefix", u"abcdef", u"abc", 3},
    {"AtLeastOneCharacter", u"abcdef", u"", 1},
};

TEST_F(CanvasText, AFittingPieceMayHoldSeveralWrappedWords)
{
    // The piece ends where its wrapped width first passes the box, which is
    // past the first word: the box is measured wrapped, not as one line.
    const char16_t* text = u"ab cdefghijkl";
    // The box is as wide as "abc", yet "ab" wraps onto its own line, so the piece may run past 3
    // characters.
    int32_t width = Extent(u"abc");
    LString piece;
    uint64_t length = Canvas().TakeFittingPiece(piece, text, width);
    EXPECT_GT(length, 3u);
    std::u16string s(text);
    // Together these prove the length is the maximum: the piece fits wrapped, and one more
    // character does not.
    EXPECT_LE(Canvas().MeasureWrappedWidth(s.substr(0, length).c_str(), width), width);
    EXPECT_GT(Canvas().MeasureWrappedWidth(s.substr(0, length + 1).c_str(), width), width);
}

// Combines the text fixture, with its painter and font, with the PieceCase parameter.
class FittingPieces : public CanvasText, public testing::WithParamInterface<PieceCase>
{
};

TEST_P(FittingPieces, TakeTheLongestPrefixThatWrapsInTheWidth)
{
    const PieceCase& c = GetParam();
    // An empty `fits` stands for a box 1 unit wide.
    int32_t width = *c.fits ? Extent(c.fits) : 1;
    // The piece starts as "old", so the test sees it replaced by the prefix and not appended to.
    LString piece(u"old");
    EXPECT_EQ(Canvas().TakeFittingPiece(piece, c.text, width), c.length);
    EXPECT_EQ(piece.GetLength(), c.length);
    EXPECT_EQ(std::u16string(piece.GetText()), std::u16string(c.text).substr(0, c.length));
}

INSTANTIATE_TEST_SUITE_P(Pieces, FittingPieces, testing::ValuesIn(kPieceCases),
                         [](const testing::TestParamInfo<PieceCase>& info) { return info.param.name; });

TEST_F(CanvasText, AnOverWideWordIsMeasuredAndDrawnInPieces)
{
    // A box 1 unit wider than ten 'm's holds ten per line, so 40 'm's need four lines. The ink
    // must reach below three line heights, into the fourth line.
    std::u16string word(40, u'm');
    int32_t width = Extent(u"mmmmmmmmmm") + 1;
    // Ten characters a line: four lines.
    EXPECT_EQ(Canvas().MeasureTextHeight(word.c_str(), width), 4 * lineHeight);
    Canvas().DrawTextLeft(word.c_str(), 0, 0, width, 100);
    std::vector<int32_t> rows = InkRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_GT(rows.back(), 3 * lineHeight);
}

TEST_F(CanvasText, CentredTextLetsGdiClipTheWord)
{
    std::u16string word(40, u'm');
    int32_t width = Extent(u"mmmmmmmmmm") + 1;
    // The same over-wide word, centred, is not split: all its ink stays within the first line
    // height.
    Canvas().DrawTextCentred(word.c_str(), 0, 0, width, 100);
    std::vector<int32_t> rows = InkRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_LT(rows.back(), lineHeight);
}

TEST_F(CanvasText, RightAlignedTextEndsAtTheBoxEdge)
{
    // The box spans x 0 to 150. Only the first line's rows are scanned for the rightmost dark
    // pixel, which must lie left of 150 and within one 'm' of it.
    Canvas().DrawTextRight(u"mm", 0, 0, 150, 50);
    painter.CopyPixelsToImage();
    int32_t rightmost = -1;
    for (int32_t y = 0; y < lineHeight; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if ((Rgb(image, x, y) & 0xFF) < 0x80 && x > rightmost)
                rightmost = x;
    EXPECT_GT(rightmost, 150 - Extent(u"m"));
    EXPECT_LT(rightmost, 150);
}

TEST_F(CanvasText, NothingIsDrawnForAnEmptyText)
{
    // None of the three alignments may draw anything for an empty text, and its wrapped height is
    // 0.
    Canvas().DrawTextLeft(u"", 0, 0, 100, 100);
    Canvas().DrawTextRight(u"", 0, 0, 100, 100);
    Canvas().DrawTextCentred(u"", 0, 0, 100, 100);
    EXPECT_TRUE(InkRows().empty());
    EXPECT_EQ(Canvas().MeasureTextHeight(u"", 100), 0);
}

// LDrawText asks for the Windows version once a process: the older
// system's copy is seen in a process of its own, whose first call runs on
// Windows 5.1, started by the test after this one.
TEST(DrawTextCopy, DISABLED_OlderSystemMeasuresInAProcessOfItsOwn)
{
    // This must precede every LDrawText call in the process, which is why the test is disabled and
    // run only as a child process by the next test.
    winplat::test::SetWindowsVersion(5, 1);
    LImage image(LImageFormat(LPixelFormat::Bgra32, 1, 1, false));
    LPainter painter(image);
    LFont font(-20, false, false, false, u"Arial", false);
    painter.GetCanvas().SelectFont(font);
    HDC hdc = painter.GetCanvas().GetHdc();
    // A short text (the stack copy) and one past 259 characters (the heap).
    for (size_t length : {5, 400}) {
        std::u16string text(length, u'w');
        text[0] = u'H';
        // The text is copied starting 1 byte into the buffer. With length 5 that copies 12 bytes
        // into bytes 1 to 12 of a 14-byte buffer, the terminator included.
        std::vector<unsigned char> raw((length + 2) * 2);
        std::memcpy(raw.data() + 1, text.c_str(), (length + 1) * 2);
        // A WCHAR pointer at an odd address; it must measure the same as the aligned copy of the
        // same text.
        const WCHAR* odd = reinterpret_cast<const WCHAR*>(raw.data() + 1);
        // A very large rectangle, so DT_CALCRECT is not narrowed by the box. The length of -1
        // below means the text ends at its terminator.
        RECT aligned = {0, 0, 0x7FFF, 0x7FFF};
        RECT copied = aligned;
        int32_t alignedHeight = LDrawText(hdc, text.c_str(), -1, &aligned, DT_CALCRECT | DT_NOPREFIX);
        int32_t copiedHeight = LDrawText(hdc, odd, -1, &copied, DT_CALCRECT | DT_NOPREFIX);
        EXPECT_GT(aligned.right, 0);
        // The length is streamed so a failure shows whether the short or the long text differed.
        EXPECT_EQ(copied.right, aligned.right) << length;
        EXPECT_EQ(copiedHeight, alignedHeight) << length;
    }
    SelectObject(hdc, font.GetPrevious());
}

TEST(DrawTextCopy, OlderSystemsMeasureATextAtAnOddAddressAsAnAlignedOne)
{
    // Runs the disabled test alone in a child process; the child's own output carries its
    // failures, and exit status 0 means it passed.
    pid_t child = vtest::StartChildTest("DrawTextCopy.DISABLED_OlderSystemMeasuresInAProcessOfItsOwn", "", 0);
    ASSERT_GT(child, 0);
    EXPECT_EQ(vtest::WaitForChild(child), 0) << "the child's failures are above";
}

TEST(Canvas, GradientTriangleRunsFromTheFirstColour)
{
    // The image starts white, so any pixel the triangle does not touch stays 0xFFFFFF.
    LImage image(LImageFormat(LPixelFormat::Bgr24, 40, 40, false));
    std::memset(image.GetPixels(), 0xFF, image.GetFormat().GetByteSize());
    {
        LPainter painter(image);
        painter.GetCanvas().GradientTriangle(0, 0, 39, 0, 0, 39, Colour(255, 0, 0), Colour(0, 0, 255));
    }
    uint32_t corner = Rgb(image, 1, 1);
    // Near the first vertex, red is almost full and blue almost none; the thresholds allow for
    // interpolation at pixel (1, 1).
    EXPECT_GT(corner >> 16, 0xE0u);
    EXPECT_LT(corner & 0xFF, 0x20u);
    uint32_t far = Rgb(image, 30, 1);
    // Pixel (30, 1) is nearer the second vertex, so it carries more blue than the corner does.
    EXPECT_GT(far & 0xFF, corner & 0xFF);
    // Outside the triangle nothing changes.
    EXPECT_EQ(Rgb(image, 38, 38), 0xFFFFFFu);
}

TEST(Scaling, WindowExtentFollowsTheSurface)
{
    // A 100-by-50 surface; the viewport extent is expected to stay at that size.
    LImage image(LImageFormat(LPixelFormat::Bgra32, 100, 50, true));
    LPainter painter(image);
    LCanvas& canvas = painter.GetCanvas();
    float x = -1;
    float y = -1;
    // Scaling to 200 by 25 logical units sets the window extent to 200 by 25 over a 100-by-50
    // viewport. GetScale then gives window over viewport: 200 / 100 = 2 and 25 / 50 = 0.5.
    painter.SetScale(canvas, 200, 25, &x, &y, 0);
    SIZE window = {0, 0};
    SIZE viewport = {0, 0};
    GetWindowExtEx(canvas.GetHdc(), &window);
    GetViewportExtEx(canvas.GetHdc(), &viewport);
    EXPECT_EQ(window.cx, 200);
    EXPECT_EQ(window.cy, 25);
    EXPECT_EQ(viewport.cx, 100);
    EXPECT_EQ(viewport.cy, 50);
    painter.GetScale(canvas, &x, &y);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 0.5f);
    // Mode 1 keeps the ratio already in effect.
    painter.SetScaleF(canvas, 1.5f, 2.0f, &x, &y, 1);
    GetWindowExtEx(canvas.GetHdc(), &window);
    // Mode 1 multiplies the current extent: 200 × 1.5 = 300 and 25 × 2 = 50.
    EXPECT_EQ(window.cx, 300);
    EXPECT_EQ(window.cy, 50);
    painter.SetScaleF(canvas, 1.5f, 2.0f, &x, &y, 0);
    GetWindowExtEx(canvas.GetHdc(), &window);
    // Mode 0 multiplies the surface size instead: 100 × 1.5 = 150 and 50 × 2 = 100.
    EXPECT_EQ(window.cx, 150);
    EXPECT_EQ(window.cy, 100);
}

TEST(OffScreen, FlushWithoutCreateCopiesNothing)
{
    // Filled with 0x55 so that any copy from an uncreated memory DC would show.
    LImage image(LImageFormat(LPixelFormat::Bgr24, 4, 4, false));
    std::memset(image.GetPixels(), 0x55, image.GetFormat().GetByteSize());
    {
        LPainter painter(image);
        MemoryDC offScreen;
        // Flush on a MemoryDC that was never created leaves the image as it was.
        offScreen.Flush();
    }
    EXPECT_EQ(Rgb(image, 1, 1), 0x555555u);
}

TEST(OffScreen, DrawsInTheParentsColours)
{
    LImage image(LImageFormat(LPixelFormat::Bgr24, 6, 4, false));
    std::memset(image.GetPixels(), 0xFF, image.GetFormat().GetByteSize());
    // The DC count before the painter must match the count after both the painter and the memory
    // DC are gone.
    size_t dcs = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::DC);
    {
        LPainter painter(image);
        MemoryDC offScreen;
        // A nonzero return means success; the bounds take the parent's 6-by-4 size.
        EXPECT_NE(offScreen.Create(painter.GetCanvas()), 0);
        EXPECT_EQ(offScreen.GetBounds().right, 6);
        EXPECT_EQ(offScreen.GetBounds().bottom, 4);
        // The bitmap is made for the parent's DC: its depth, not the
        // monochrome depth of a fresh memory DC.
        BITMAP parentBitmap;
        BITMAP ownBitmap;
        std::memset(&parentBitmap, 0, sizeof parentBitmap);
        std::memset(&ownBitmap, 0, sizeof ownBitmap);
        // GetCurrentObject finds the bitmap selected in each DC, and GetObjectW fills its
        // description.
        ASSERT_NE(GetObjectW(GetCurrentObject(painter.GetCanvas().GetHdc(), OBJ_BITMAP), sizeof parentBitmap,
                             &parentBitmap),
                  0);
        ASSERT_NE(GetObjectW(GetCurrentObject(offScreen.GetHdc(), OBJ_BITMAP), sizeof ownBitmap, &ownBitmap), 0);
        EXPECT_EQ(ownBitmap.bmBitsPixel, parentBitmap.bmBitsPixel);
        // More than 1 bit per pixel rules out a monochrome bitmap.
        EXPECT_GT(ownBitmap.bmBitsPixel, 1);
        EXPECT_EQ(ownBitmap.bmWidth, 6);
        offScreen.FillBackground(Colour(0x20, 0x80, 0xC0));
        offScreen.Flush();
        // Flush is expected to give up the memory DC, so its handle reads null afterwards.
        EXPECT_EQ(offScreen.GetHdc(), nullptr);
    }
    // Both opposite corners carry the fill, so the whole 6-by-4 surface reached the parent.
    EXPECT_EQ(Rgb(image, 0, 0), 0x2080C0u);
    EXPECT_EQ(Rgb(image, 5, 3), 0x2080C0u);
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::DC), dcs);
}

}  // namespace
