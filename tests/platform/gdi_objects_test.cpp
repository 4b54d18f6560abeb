// GDI objects: handles, selection, deletion and the live counts.
#include <gtest/gtest.h>

#include "gdi_font_support.h"
#include "winplat/testing.h"

using namespace gdi_test;
using winplat::test::CountLiveGdiObjects;
using winplat::test::GdiObjectKind;

// Covers the whole life of a handle. While selected, an object cannot be deleted. Once selected
// out, it deletes exactly once. After that, SelectObject and GetObjectW refuse the handle, and a
// newly created font gets a different one.
TEST(GdiObjects, ASelectedObjectIsNotDeletedAndHandlesAreNeverReused)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    LOGFONTW logical = Logical(u"Arial");
    HFONT font = CreateFontIndirectW(&logical);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ oldFont = SelectObject(dc, font);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    // A fresh DC already holds a default font, brush and bitmap; these are what get selected back
    // before the test's own objects can be deleted.
    ASSERT_NE(oldFont, nullptr);
    ASSERT_NE(oldBrush, nullptr);
    ASSERT_NE(oldBitmap, nullptr);
    for (HGDIOBJ selected : {static_cast<HGDIOBJ>(font), static_cast<HGDIOBJ>(brush), static_cast<HGDIOBJ>(bitmap)})
        EXPECT_FALSE(DeleteObject(selected));
    // A bitmap selected into one DC is refused by another.
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);
    DeleteDC(other);

    // Each SelectObject returns the object it displaces, so putting the defaults back hands over
    // the test's objects, which are then free.
    EXPECT_EQ(SelectObject(dc, oldFont), font);
    EXPECT_EQ(SelectObject(dc, oldBrush), brush);
    EXPECT_EQ(SelectObject(dc, oldBitmap), bitmap);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_FALSE(DeleteObject(font));  // already gone
    EXPECT_EQ(SelectObject(dc, font), nullptr);
    LOGFONTW read = {};
    EXPECT_EQ(GetObjectW(font, sizeof(read), &read), 0);

    // A new font never takes a deleted one's handle.
    HFONT next = CreateFontIndirectW(&logical);
    EXPECT_NE(next, font);
    EXPECT_TRUE(DeleteObject(next));
    EXPECT_TRUE(DeleteDC(dc));
    // A second DeleteDC on the same handle fails like a second DeleteObject.
    EXPECT_FALSE(DeleteDC(dc));
}

// The font is never selected out, yet once its DC is deleted it is no longer held and deletes
// normally.
TEST(GdiObjects, DeletingADcReleasesWhatItHeld)
{
    HDC dc = CreateCompatibleDC(nullptr);
    LOGFONTW logical = Logical(u"Arial");
    HFONT font = CreateFontIndirectW(&logical);
    SelectObject(dc, font);
    EXPECT_FALSE(DeleteObject(font));
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(font));
}

// Stock objects come back as the same handle on every call. DeleteObject on them reports success
// but leaves them readable, and they never enter the live brush count.
TEST(GdiObjects, StockObjectsOutliveDeletionAndAreNotCounted)
{
    const size_t brushes = CountLiveGdiObjects(GdiObjectKind::Brush);
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    EXPECT_TRUE(DeleteObject(white));
    LOGBRUSH record = {};
    EXPECT_EQ(GetObjectW(white, sizeof(record), &record), static_cast<INT>(sizeof(record)));
    // The white stock brush reads back as RGB(255, 255, 255).
    EXPECT_EQ(record.lbColor, 0xFFFFFFu);
    EXPECT_EQ(CountLiveGdiObjects(GdiObjectKind::Brush), brushes);
    EXPECT_NE(GetStockObject(NULL_PEN), nullptr);
    EXPECT_NE(GetStockObject(NULL_BRUSH), nullptr);
}

// Alternates two families at heights from -10 to -16. Text is measured on every hundredth pass, so
// a hundred fonts are actually realized. The counts taken before the loop must be unchanged after
// it.
TEST(GdiObjects, TenThousandFontRunsLeaveTheLiveCountsFlat)
{
    HDC screen = GetDC(nullptr);
    const size_t fonts = CountLiveGdiObjects(GdiObjectKind::Font);
    const size_t dcs = CountLiveGdiObjects(GdiObjectKind::DC);
    for (int i = 0; i < 10000; ++i) {
        LOGFONTW logical = Logical(i % 2 ? u"Arial" : u"Times New Roman", -(10 + i % 7));
        HFONT font = CreateFontIndirectW(&logical);
        HDC memory = CreateCompatibleDC(screen);
        HGDIOBJ previous = SelectObject(memory, font);
        SIZE size = {};
        if (i % 100 == 0)
            ASSERT_TRUE(GetTextExtentPoint32W(memory, u"Hi", 2, &size));
        SelectObject(memory, previous);
        DeleteDC(memory);
        ASSERT_TRUE(DeleteObject(font));
    }
    EXPECT_EQ(CountLiveGdiObjects(GdiObjectKind::Font), fonts);
    EXPECT_EQ(CountLiveGdiObjects(GdiObjectKind::DC), dcs);
    ReleaseDC(nullptr, screen);
    // The screen DC from GetDC is itself a live DC, so releasing it drops the count taken at the
    // start by one.
    EXPECT_EQ(CountLiveGdiObjects(GdiObjectKind::DC), dcs - 1);
}

TEST(GdiObjects, GetObjectDescribesFontsAndBitmaps)
{
    LOGFONTW logical = Logical(u"Courier New", -13, FW_BOLD, 1);
    // The name field is filled to its last slot with no terminator. The stored name keeps at most
    // 31 characters plus a terminator, so the 'x' is dropped.
    logical.lfFaceName[LF_FACESIZE - 1] = u'x';  // no terminator: cut to 31
    HFONT font = CreateFontIndirectW(&logical);
    LOGFONTW read = {};
    // A size query with no buffer reports the same 92 bytes, sizeof(LOGFONTW), as a full read.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), 92);
    EXPECT_EQ(GetObjectW(font, sizeof(read), &read), 92);
    EXPECT_EQ(read.lfHeight, -13);
    EXPECT_EQ(read.lfWeight, FW_BOLD);
    EXPECT_EQ(read.lfFaceName[LF_FACESIZE - 1], 0);
    EXPECT_EQ(std::u16string(read.lfFaceName), u"Courier New");
    DeleteObject(font);

    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 7, 3);
    BITMAP description = {};
    // A bitmap compatible with the screen DC reads back as a BITMAP with its own width and height
    // at 32 bits per pixel.
    EXPECT_EQ(GetObjectW(bitmap, sizeof(description), &description), static_cast<INT>(sizeof(BITMAP)));
    EXPECT_EQ(description.bmWidth, 7);
    EXPECT_EQ(description.bmHeight, 3);
    EXPECT_EQ(description.bmBitsPixel, 32);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
}
