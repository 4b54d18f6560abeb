// GDI+ string formats, font families and text outlines.
#include <gtest/gtest.h>

#include <algorithm>

#include "gdiplus_fixture.h"
#include "winplat/gdi_font.h"

using namespace Gdiplus;

namespace {

using GdiplusText = GdiplusTest;

}  // namespace

// StringFormat(0, 0) starts with near alignment and character trimming, and Clone carries all four
// settings across.
TEST_F(GdiplusText, StringFormatKeepsItsLayout)
{
    StringFormat format(0, 0);
    EXPECT_EQ(format.GetAlignment(), StringAlignmentNear);
    EXPECT_EQ(format.GetTrimming(), StringTrimmingCharacter);
    ASSERT_EQ(format.SetAlignment(StringAlignmentCenter), Ok);
    ASSERT_EQ(format.SetLineAlignment(StringAlignmentFar), Ok);
    ASSERT_EQ(format.SetTrimming(StringTrimmingEllipsisCharacter), Ok);
    ASSERT_EQ(format.SetFormatFlags(StringFormatFlagsNoWrap | StringFormatFlagsNoClip), Ok);
    StringFormat* copy = format.Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetAlignment(), StringAlignmentCenter);
    EXPECT_EQ(copy->GetLineAlignment(), StringAlignmentFar);
    EXPECT_EQ(copy->GetTrimming(), StringTrimmingEllipsisCharacter);
    // 0x5000 is NoWrap (0x1000) ORed with NoClip (0x4000).
    EXPECT_EQ(copy->GetFormatFlags(), 0x5000);
    delete copy;
    // StringAlignment runs from Near (0) to Far (2), so 3 is out of range, and StringTrimming ends
    // at EllipsisPath (5), so 6 is too.
    EXPECT_EQ(format.SetAlignment(static_cast<StringAlignment>(3)), InvalidParameter);
    EXPECT_EQ(format.SetTrimming(static_cast<StringTrimming>(6)), InvalidParameter);
}

TEST_F(GdiplusText, FontFamilyKeepsItsName)
{
    FontFamily family(u"Times New Roman");
    ASSERT_EQ(family.GetLastStatus(), Ok);
    // LF_FACESIZE holds 31 characters plus the terminator.
    WCHAR name[LF_FACESIZE];
    ASSERT_EQ(family.GetFamilyName(name), Ok);
    EXPECT_EQ(std::u16string(name), u"Times New Roman");

    // An empty name is a bad argument, while a name of more than 31 characters is a lookup that
    // finds no face.
    FontFamily empty(u"");
    EXPECT_EQ(empty.GetLastStatus(), InvalidParameter);
    FontFamily tooLong(u"A face name far longer than thirty-one characters");
    EXPECT_EQ(tooLong.GetLastStatus(), FontFamilyNotFound);
    EXPECT_FALSE(tooLong.IsAvailable());
}

TEST_F(GdiplusText, TextOutlinesAreClosedFiguresOfTheFacesGlyphs)
{
    GraphicsPath path;
    FontFamily family(u"Arial");
    StringFormat format;
    // A length of -1 makes AddString measure up to the terminator, and at emSize 100 one em is 100
    // units.
    ASSERT_EQ(path.AddString(u"Io", -1, &family, FontStyleRegular, 100, PointF(10, 20), &format), Ok);
    PathContent content = ReadPath(path);
    ASSERT_FALSE(content.points.empty());
    // "I" is one closed figure of lines; "o" two of curves.
    int figures = 0, closes = 0;
    bool curves = false;
    for (size_t i = 0; i < content.types.size(); ++i) {
        // A figure begins at each point whose type bits are Start, whatever flags sit above them;
        // the close flag counts the figures that end closed.
        figures += (content.types[i] & PathPointTypePathTypeMask) == PathPointTypeStart;
        closes += (content.types[i] & PathPointTypeCloseSubpath) != 0;
        curves |= (content.types[i] & PathPointTypePathTypeMask) == PathPointTypeBezier;
    }
    EXPECT_EQ(figures, 3);
    EXPECT_EQ(closes, 3);
    EXPECT_TRUE(curves);
    // Glyphs stand on a baseline one cell ascent (0.905 em for Arial) below
    // the origin, right of the origin.
    REAL top = 1e9f, bottom = -1e9f, left = 1e9f;
    // Starting from sentinels far outside the glyphs, each point narrows top and left and pushes
    // bottom down.
    for (const PointF& p : content.points) {
        top = std::min(top, p.Y), bottom = std::max(bottom, p.Y), left = std::min(left, p.X);
    }
    // With an ascent of 0.905 em at 100 units, the baseline lies at 20 + 90.5 = 110.5.
    EXPECT_NEAR(bottom, 20 + 90.5, 2.0);
    // 1409 / 2048 × 100 ≈ 68.8, and the top here is that of "I".
    EXPECT_NEAR(bottom - top, 68.8, 1.0);  // the cap height of "I" (1409 of 2048)
    // The outline starts right of the origin's x of 10.
    EXPECT_GT(left, 10);

    // A null family is refused.
    EXPECT_EQ(path.AddString(u"abc", -1, nullptr, FontStyleBold, 12, PointF(0, 0), &format), InvalidParameter);
}

TEST_F(GdiplusText, AFontFromAGdiFontKeepsItsFaceSizeAndStyle)
{
    LOGFONTW logical = {};
    // A negative lfHeight gives the em height, so the GDI+ font reports size 24.
    logical.lfHeight = -24;
    logical.lfWeight = FW_BOLD;
    logical.lfUnderline = 1;
    std::u16string name = u"Times New Roman";
    // The copy writes no terminator; the zeroed LOGFONTW supplies it because the name is shorter
    // than LF_FACESIZE.
    std::copy(name.begin(), name.end(), logical.lfFaceName);
    HFONT handle = CreateFontIndirectW(&logical);
    HDC screen = GetDC(nullptr);
    {
        Font font(screen, handle);
        ASSERT_EQ(font.GetLastStatus(), Ok);
        EXPECT_FLOAT_EQ(font.GetSize(), 24.0f);
        // FW_BOLD and lfUnderline become the bold and underline style bits.
        EXPECT_EQ(font.GetStyle(), FontStyleBold | FontStyleUnderline);
        FontFamily family;
        ASSERT_EQ(font.GetFamily(&family), Ok);
        WCHAR read[LF_FACESIZE] = {};
        family.GetFamilyName(read);
        EXPECT_EQ(std::u16string(read), name);
    }
    // The Font and FontFamily end with the block, so no Font stays live, and the DC and HFONT are
    // released only after that.
    EXPECT_EQ(winplat::test::CountLiveGdiplusObjects(winplat::test::GdiplusObjectKind::Font), 0u);
    ReleaseDC(nullptr, screen);
    DeleteObject(handle);
}
