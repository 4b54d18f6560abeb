// GDI+ string formats, font families and text outlines.
#include <gtest/gtest.h>

#include "gdiplus_fixture.h"

using namespace Gdiplus;

namespace {

using GdiplusText = GdiplusTest;

}  // namespace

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
    EXPECT_EQ(copy->GetFormatFlags(), 0x5000);
    delete copy;
    EXPECT_EQ(format.SetAlignment(static_cast<StringAlignment>(3)), InvalidParameter);
    EXPECT_EQ(format.SetTrimming(static_cast<StringTrimming>(6)), InvalidParameter);
}

TEST_F(GdiplusText, FontFamilyKeepsItsName)
{
    FontFamily family(u"Times New Roman");
    ASSERT_EQ(family.GetLastStatus(), Ok);
    WCHAR name[LF_FACESIZE];
    ASSERT_EQ(family.GetFamilyName(name), Ok);
    EXPECT_EQ(std::u16string(name), u"Times New Roman");

    FontFamily empty(u"");
    EXPECT_EQ(empty.GetLastStatus(), InvalidParameter);
    FontFamily tooLong(u"A face name far longer than thirty-one characters");
    EXPECT_EQ(tooLong.GetLastStatus(), FontFamilyNotFound);
    EXPECT_FALSE(tooLong.IsAvailable());
}

TEST_F(GdiplusText, TextOutlinesAreNotOfferedYet)
{
    GraphicsPath path;
    FontFamily family(u"Arial");
    StringFormat format;
    EXPECT_EQ(path.AddString(u"abc", -1, &family, FontStyleBold, 12, PointF(0, 0), &format), NotImplemented);
    EXPECT_EQ(path.GetPointCount(), 0);
    EXPECT_EQ(path.AddString(u"abc", -1, nullptr, FontStyleBold, 12, PointF(0, 0), &format), InvalidParameter);
}
