// The solid form of LBrush in both its forms, the destruction of every
// form (GDI+ brush and GDI brush both gone), and the small holders: the
// colour array and the COM holder.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

#include "imaging/ColourArray.h"
#include "imaging/LBrush.h"
#include "imaging/LComHolder.h"
#include "imaging/LGdiplusSession.h"
#include "imaging/LinearGradientDualBrush.h"
#include "imaging/PathGradientDualBrush.h"
#include "tests/foundation/failing_allocation.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"
#include "winplat/testing.h"

namespace {

using winplat::test::GdiplusObjectKind;

// Each test keeps a GDI+ session alive through this member for its whole run, so every brush below
// is made and destroyed inside one session.
class SolidBrush : public testing::Test
{
protected:
    LGdiplusSession gdiplus;
};

// One colour case: the Colour given to LBrush, the COLORREF GDI should report (0x00BBGGRR, red in
// the low byte) and the GDI+ ARGB value (0xAARRGGBB, alpha 0xFF); for example Mixed (0x12, 0x34,
// 0x56) gives 0x00563412 and 0xFF123456.
struct SolidCase {
    const char* name;
    Colour colour;
    COLORREF colorRef;
    Gdiplus::ARGB argb;
};

// Lets gtest show a failing case by its name instead of its raw bytes.
void PrintTo(const SolidCase& c, std::ostream* out) { *out << c.name; }

const SolidCase kSolidCases[] = {
    {"Red", Colour(255, 0, 0), 0x000000FF, 0xFFFF0000},
    {"Green", Colour(0, 255, 0), 0x0000FF00, 0xFF00FF00},
    {"Blue", Colour(0, 0, 255), 0x00FF0000, 0xFF0000FF},
    {"Mixed", Colour(0x12, 0x34, 0x56), 0x00563412, 0xFF123456},
    {"Black", Colour(0, 0, 0), 0x00000000, 0xFF000000},
};

class SolidColours : public SolidBrush, public testing::WithParamInterface<SolidCase>
{
};

TEST_P(SolidColours, BothFormsCarryTheColour)
{
    const SolidCase& c = GetParam();
    LBrush brush(c.colour);
    ASSERT_NE(brush.GetHandle(), nullptr);
    LOGBRUSH logBrush;
    std::memset(&logBrush, 0, sizeof logBrush);
    // GetObjectW returns the number of bytes it wrote, so a full LOGBRUSH proves the handle is a
    // brush; the memset leaves any field it skips at zero rather than garbage.
    ASSERT_EQ(GetObjectW(brush.GetHandle(), sizeof logBrush, &logBrush), static_cast<int>(sizeof logBrush));
    EXPECT_EQ(logBrush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(logBrush.lbColor, c.colorRef);
    // The cast relies on the solid constructor making a Gdiplus::SolidBrush as its GDI+ form.
    auto* solid = static_cast<Gdiplus::SolidBrush*>(brush.GetGdiplusBrush());
    ASSERT_NE(solid, nullptr);
    Gdiplus::Color colour;
    ASSERT_EQ(solid->GetColor(&colour), Gdiplus::Ok);
    // GetValue packs alpha too, so the comparison also checks that the brush is opaque.
    EXPECT_EQ(colour.GetValue(), c.argb);
}

// The lambda names each instance after its case, as in
// Colours/SolidColours.BothFormsCarryTheColour/Mixed.
INSTANTIATE_TEST_SUITE_P(Colours, SolidColours, testing::ValuesIn(kSolidCases),
                         [](const testing::TestParamInfo<SolidCase>& info) { return info.param.name; });

TEST_F(SolidBrush, DestroyingAnyFormLeavesNoObjectBehind)
{
    // Live counts taken before the loop are the baseline; any GDI or GDI+ brush left over by any
    // of the four forms raises the count at the end.
    size_t brushes = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Brush);
    size_t gdiplusBrushes = winplat::test::CountLiveGdiplusObjects(GdiplusObjectKind::Brush);
    const AlphaColour red(Colour(255, 0, 0), 255);
    // A hundred passes make a leak of one object per pass show as a difference of a hundred.
    for (int i = 0; i < 100; ++i) {
        LBrush empty;
        LBrush solid(Colour(1, 2, 3));
        LinearGradientDualBrush linear(LPointF(0, 0), LPointF(10, 0), red, red, 0);
        PathGradientDualBrush radial(LPointF(5, 5), LPointF(0, 0), 5, 5, red, red);
        EXPECT_EQ(empty.GetHandle(), nullptr);
        EXPECT_EQ(empty.GetGdiplusBrush(), nullptr);
    }
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Brush), brushes);
    EXPECT_EQ(winplat::test::CountLiveGdiplusObjects(GdiplusObjectKind::Brush), gdiplusBrushes);
}

TEST_F(SolidBrush, ThroughABaseIsDestroyedWhole)
{
    size_t brushes = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Brush);
    LBrush* brush = new LBrush(Colour(9, 9, 9));
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Brush), brushes + 1);
    delete brush;
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Brush), brushes);
    // This count is checked against zero, not a baseline: no GDI+ brush may be alive here at all.
    EXPECT_EQ(winplat::test::CountLiveGdiplusObjects(GdiplusObjectKind::Brush), 0u);
}

TEST(ColourArrayHolder, AllocatesOpaqueBlack)
{
    ColourArray colours;
    ASSERT_TRUE(colours.Allocate(3));
    // A freshly allocated Gdiplus::Color array holds opaque black, 0xFF000000, in every element.
    for (uint64_t i = 0; i < 3; ++i)
        EXPECT_EQ(colours.At(i)->GetValue(), 0xFF000000u) << i;
    EXPECT_EQ(colours.Get(), colours.At(0));
}

TEST(ColourArrayHolder, AFailedAllocationLeavesNullNotTheFreedArray)
{
    ColourArray colours;
    ASSERT_TRUE(colours.Allocate(4));
    {
        // Allocations fail only while this object is in scope, so the later Allocate(2) runs
        // normally.
        vtest::FailingAllocations failing;
        EXPECT_FALSE(colours.Allocate(8));
    }
    // After the failed reallocation the holder points at nothing, not at the old four-element
    // array.
    EXPECT_EQ(colours.Get(), nullptr);
    // The holder is usable again and frees once.
    EXPECT_TRUE(colours.Allocate(2));
}

TEST(ColourArrayHolder, StoreReplacesAndFreeEmpties)
{
    ColourArray colours;
    // Store takes ownership of a new[] array; storing another replaces it, and the new array's
    // first element is default black.
    colours.Store(new Gdiplus::Color[2]);
    colours.At(1)->SetValue(0x11223344);
    EXPECT_EQ(colours.At(1)->GetValue(), 0x11223344u);
    colours.Store(new Gdiplus::Color[1]);
    EXPECT_EQ(colours.At(0)->GetValue(), 0xFF000000u);
    colours.Free();
    EXPECT_EQ(colours.Get(), nullptr);
}

// An interface that counts its releases.
struct CountedObject {
    // Release returns the new count, as a COM Release returns a reference count.
    int releases = 0;
    ULONG Release() { return static_cast<ULONG>(++releases); }
};

TEST(ComHolder, ReleasesOnceWhateverTheOrder)
{
    CountedObject first;
    CountedObject second;
    {
        // The holder starts empty, so the first ReleaseAndGetAddress has nothing to release.
        LComHolder<CountedObject> holder;
        *holder.ReleaseAndGetAddress() = &first;
        EXPECT_EQ(holder.Get(), &first);
        // Handing the address out again releases what was held.
        *holder.ReleaseAndGetAddress() = &second;
        EXPECT_EQ(first.releases, 1);
        // Release lets go of the held object and leaves the holder null.
        holder.Release();
        EXPECT_EQ(holder.Get(), nullptr);
        EXPECT_EQ(second.releases, 1);
    }
    // The counts are unchanged after scope exit: the destructor of an emptied holder releases
    // nothing more.
    EXPECT_EQ(first.releases, 1);
    EXPECT_EQ(second.releases, 1);
}

}  // namespace
