#pragma once
// A test that runs with GDI+ started, and checks at its end that every GDI+
// object it made was deleted.
#include <gtest/gtest.h>

#include <vector>

#include "winplat/gdiplus.h"
#include "winplat/testing.h"

class GdiplusTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override
    {
        using winplat::test::GdiplusObjectKind;
        for (GdiplusObjectKind kind : {GdiplusObjectKind::Path, GdiplusObjectKind::Matrix, GdiplusObjectKind::Pen,
                                       GdiplusObjectKind::Brush, GdiplusObjectKind::StringFormat,
                                       GdiplusObjectKind::FontFamily, GdiplusObjectKind::Font,
                                       GdiplusObjectKind::Image})
            EXPECT_EQ(winplat::test::CountLiveGdiplusObjects(kind), 0u) << "kind " << static_cast<int>(kind);
        Gdiplus::GdiplusShutdown(token_);
    }

private:
    ULONG_PTR token_ = 0;
};

// A path's points and types, read back through the C++ class.
struct PathContent {
    std::vector<Gdiplus::PointF> points;
    std::vector<BYTE> types;
};

inline PathContent ReadPath(const Gdiplus::GraphicsPath& path)
{
    PathContent content;
    INT count = path.GetPointCount();
    content.points.resize(count);
    content.types.resize(count);
    if (count > 0) {
        path.GetPathPoints(content.points.data(), count);
        path.GetPathTypes(content.types.data(), count);
    }
    return content;
}
