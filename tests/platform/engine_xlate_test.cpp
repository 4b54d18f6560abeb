// Colour translations and realised brushes of the graphics engine: what
// XLATEOBJ_iXlate gives for trivial, table, palette and bit-field
// translations; the palettes a driver reads back; and how a pattern or
// hatch brush reaches the device's DrvRealizeBrush once, with its block
// freed with the brush.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "winplat/engine.h"
#include "winplat/engine_build.h"
#include "winplat/testing.h"

namespace {

using namespace winplat::engine;

// Each parameter builds a fresh translation through make. It carries the expected flXlate flags
// and the index pairs to check.
struct XlateCase {
    const char* name;
    XLATEOBJ* (*make)();
    ULONG flags;
    std::vector<std::pair<ULONG, ULONG>> values;  // source index -> destination index
};

// RGBQUAD is ordered blue, green, red, reserved. Entry 2 has a non-zero reserved byte, which the
// translations below drop.
const RGBQUAD kColours[3] = {{0x10, 0x20, 0x30, 0}, {0xFF, 0x00, 0x00, 0}, {0x00, 0x00, 0xFF, 0x77}};

// The table and palette cases show that an index past the end translates to 0. The bit-field cases
// scale each field to 8 bits by repeating its top bits: the 5-bit 0x10 becomes 0x80 | 0x04 = 0x84,
// and the 6-bit 1 becomes 4. The 10-bit fields keep their top 8 bits: 0x200 becomes 0x80. Source
// bits outside every mask, such as 0x8000 in 5-5-5, are dropped.
const XlateCase kXlateCases[] = {
    {"trivial", [] { return CreateTrivialXlateObj(); }, XO_TRIVIAL, {{0, 0}, {0x123456, 0x123456}}},
    {"table", [] {
         const ULONG table[2] = {0xAABBCC, 0x010203};
         return CreateTableXlateObj(table, 2);
     }, XO_TABLE, {{0, 0xAABBCC}, {1, 0x010203}, {2, 0}}},
    {"palette to BGR", [] { return CreatePaletteXlateObj(kColours, 3); }, XO_TABLE,
     {{0, 0x302010}, {1, 0x0000FF}, {2, 0xFF0000}, {3, 0}}},
    {"palette to RGB", [] { return CreatePaletteXlateObj(kColours, 3, PAL_RGB); }, XO_TABLE,
     {{0, 0x102030}, {1, 0xFF0000}, {2, 0x0000FF}}},
    {"5-5-5 fields", [] { return CreateBitfieldsXlateObj(0x7C00, 0x03E0, 0x001F); }, 0,
     {{0x7FFF, 0xFFFFFF}, {0x4000, 0x840000}, {0x0001, 0x000008}, {0x8000, 0}}},
    {"5-6-5 fields", [] { return CreateBitfieldsXlateObj(0xF800, 0x07E0, 0x001F); }, 0,
     {{0xF800, 0xFF0000}, {0x07E0, 0x00FF00}, {0x0020, 0x000400}}},
    {"8-bit fields of RGB", [] { return CreateBitfieldsXlateObj(0xFF, 0xFF00, 0xFF0000); }, 0,
     {{0x112233, 0x332211}}},
    {"10-bit fields keep their top bits", [] { return CreateBitfieldsXlateObj(0x3FF00000, 0xFFC00, 0x3FF); }, 0,
     {{0x3FFFFFFF, 0xFFFFFF}, {0x20000000, 0x800000}}},
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const XlateCase& c, std::ostream* os) { *os << c.name; }

class Xlate : public testing::TestWithParam<XlateCase>
{
};

TEST_P(Xlate, TranslatesEachIndex)
{
    XLATEOBJ* xlate = GetParam().make();
    ASSERT_TRUE(xlate);
    EXPECT_EQ(xlate->flXlate, GetParam().flags);
    for (const auto& value : GetParam().values)
        EXPECT_EQ(XLATEOBJ_iXlate(xlate, value.first), value.second) << std::hex << value.first;
    // A count of exactly 1 shows that no object from another case is still alive.
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Xlate), 1u);
    EXPECT_TRUE(DeleteXlateObj(xlate));
    // Deleting an object a second time returns FALSE.
    EXPECT_FALSE(DeleteXlateObj(xlate));
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Xlate), 0u);
}

// Test names may hold only letters, digits and underscores, so every other character becomes '_'.
// For example, "5-5-5 fields" becomes 5_5_5_fields.
INSTANTIATE_TEST_SUITE_P(Kinds, Xlate, testing::ValuesIn(kXlateCases),
                         [](const testing::TestParamInfo<XlateCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Refused: a null table, a count of 0 or of 65537, a palette translated to PAL_INDEXED, a zero
// mask, two masks sharing bits, and a mask made of more than one run of set bits.
TEST(EngineXlate, BuildersRefuseWhatNoTranslationCanBe)
{
    const ULONG one = 1;
    EXPECT_EQ(CreateTableXlateObj(nullptr, 1), nullptr);
    EXPECT_EQ(CreateTableXlateObj(&one, 0), nullptr);
    EXPECT_EQ(CreateTableXlateObj(&one, 65537), nullptr);
    EXPECT_EQ(CreatePaletteXlateObj(kColours, 3, PAL_INDEXED), nullptr);
    EXPECT_EQ(CreateBitfieldsXlateObj(0, 0xFF00, 0xFF), nullptr);
    EXPECT_EQ(CreateBitfieldsXlateObj(0xFF00, 0xFF00, 0xFF), nullptr);    // overlapping
    EXPECT_EQ(CreateBitfieldsXlateObj(0xF0F000, 0xF00, 0xFF), nullptr);   // not one run
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Xlate), 0u);
}

TEST(EngineXlate, DriversReadTheTableThePaletteAndTheMasks)
{
    XLATEOBJ* palette = CreatePaletteXlateObj(kColours, 3);
    XLATEOBJ* fields = CreateBitfieldsXlateObj(0xF800, 0x07E0, 0x001F);
    ASSERT_TRUE(palette && fields);
    ASSERT_EQ(palette->cEntries, 3u);
    // A table translation exposes its table through XLATEOBJ_piVector. A bit-field translation has
    // none.
    EXPECT_EQ(XLATEOBJ_piVector(palette), palette->pulXlate);
    EXPECT_EQ(XLATEOBJ_piVector(fields), nullptr);
    ULONG entries[4] = {};
    // A null buffer asks only for the number of entries. With a count of 2, only two are copied,
    // so entries[2] keeps its 0.
    EXPECT_EQ(XLATEOBJ_cGetPalette(palette, XO_SRCPALETTE, 0, nullptr), 3u);
    EXPECT_EQ(XLATEOBJ_cGetPalette(palette, XO_SRCPALETTE, 2, entries), 2u);
    EXPECT_EQ(entries[1], 0x0000FFu);
    EXPECT_EQ(entries[2], 0u);
    // A palette translation has no masks to return, so asking it for bit fields returns 0.
    EXPECT_EQ(XLATEOBJ_cGetPalette(palette, XO_SRCBITFIELDS, 3, entries), 0u);
    EXPECT_EQ(XLATEOBJ_cGetPalette(fields, XO_SRCBITFIELDS, 3, entries), 3u);
    EXPECT_EQ(entries[0], 0xF800u);
    EXPECT_EQ(entries[2], 0x001Fu);
    // A driver's copy of the public fields reads as they say; a copy of a
    // translation of fields says nothing.
    XLATEOBJ copy = *palette;
    EXPECT_EQ(XLATEOBJ_iXlate(&copy, 0), 0x302010u);
    XLATEOBJ fieldsCopy = *fields;
    // Both a copy of a bit-field translation and a null object translate to 0xFFFFFFFF.
    EXPECT_EQ(XLATEOBJ_iXlate(&fieldsCopy, 0xF800), 0xFFFFFFFFu);
    EXPECT_EQ(XLATEOBJ_iXlate(nullptr, 5), 0xFFFFFFFFu);
    DeleteXlateObj(palette);
    DeleteXlateObj(fields);
}

// --- Realised brushes -----------------------------------------------------------

struct RealizeCall {
    BRUSHOBJ* brush;
    SURFOBJ* target;
    SURFOBJ* pattern;
    XLATEOBJ* xlate;
    ULONG hatch;
    std::vector<BYTE> rows;  // the pattern's first byte of each row
};
// Shared between RecordRealize and the tests. SetUp resets both, so each test starts with no calls
// and no refusal.
std::vector<RealizeCall> g_calls;
bool g_refuse = false;

// Plays the driver's realiser. It records its arguments and the first byte of each pattern row;
// walking from pvScan0 by lDelta works for either row order. Then it either refuses, or allocates
// 16 bytes through BRUSHOBJ_pvAllocRbrush and fills them with 0x5A, so the test can recognise the
// block.
BOOL RecordRealize(BRUSHOBJ* pbo, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ*, XLATEOBJ* xlate, ULONG hatch)
{
    RealizeCall call{pbo, target, pattern, xlate, hatch, {}};
    for (LONG y = 0; y < pattern->sizlBitmap.cy; ++y)
        call.rows.push_back(static_cast<BYTE*>(pattern->pvScan0)[y * pattern->lDelta]);
    g_calls.push_back(call);
    if (g_refuse)
        return FALSE;
    BYTE* block = static_cast<BYTE*>(BRUSHOBJ_pvAllocRbrush(pbo, 16));
    if (block)
        memset(block, 0x5A, 16);
    return block != nullptr;
}

class RealizedBrush : public testing::Test
{
protected:
    void SetUp() override
    {
        g_calls.clear();
        g_refuse = false;
        // The fixture's own address serves as dhpdev.
        device = CreateDevice(reinterpret_cast<DHPDEV>(this));
        target = CreateBandSurface(device, SIZEL{8, 8}, BMF_24BPP, BMF_TOPDOWN, nullptr, 0);
        ASSERT_TRUE(target);
    }
    void TearDown() override
    {
        // The surface is released before the device it belongs to.
        DeleteBandSurface(target);
        DeleteDevice(device);
    }
    HDEV device = nullptr;
    SURFOBJ* target = nullptr;
};

TEST_F(RealizedBrush, AHatchIsRealisedOnceThroughTheDevicesFunction)
{
    ASSERT_TRUE(SetDeviceBrushRealizer(device, &RecordRealize));
    BRUSHOBJ* hatch = CreateHatchBrushObj(HS_CROSS, RGB(255, 0, 0), RGB(0, 0, 255), target);
    ASSERT_TRUE(hatch);
    // A hatch has no single colour, so both iSolidColor and BRUSHOBJ_ulGetBrushColor return
    // 0xFFFFFFFF.
    EXPECT_EQ(hatch->iSolidColor, 0xFFFFFFFFu);
    EXPECT_EQ(BRUSHOBJ_ulGetBrushColor(hatch), 0xFFFFFFFFu);
    PVOID realised = BRUSHOBJ_pvGetRbrush(hatch);
    ASSERT_NE(realised, nullptr);
    EXPECT_EQ(static_cast<BYTE*>(realised)[15], 0x5A);
    EXPECT_EQ(hatch->pvRbrush, realised);
    // The realised block is cached in pvRbrush: asking again returns it without another call to
    // the realiser.
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(hatch), realised);
    ASSERT_EQ(g_calls.size(), 1u);
    const RealizeCall& call = g_calls[0];
    EXPECT_EQ(call.brush, hatch);
    EXPECT_EQ(call.target, target);
    EXPECT_EQ(call.hatch, static_cast<ULONG>(HS_CROSS));
    EXPECT_EQ(call.pattern->iBitmapFormat, static_cast<ULONG>(BMF_1BPP));
    // The cross hatch's first row is solid and every other row has only its leftmost pixel set.
    EXPECT_EQ(call.rows, (std::vector<BYTE>{0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}));
    // Index 1 (the lines) is the foreground, 0 the background.
    EXPECT_EQ(XLATEOBJ_iXlate(call.xlate, 1), 0xFF0000u);
    EXPECT_EQ(XLATEOBJ_iXlate(call.xlate, 0), 0x0000FFu);
    // The count is taken before the delete, because the target and the fixture's surfaces are
    // still live.
    const size_t surfaces = winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Surface);
    EXPECT_TRUE(DeleteBrushObj(hatch));
    // The hatch's own pattern and translation go with it.
    EXPECT_LT(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Surface), surfaces);
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Xlate), 0u);
}

TEST_F(RealizedBrush, APatternBrushHandsOverItsBitmapAndTranslation)
{
    ASSERT_TRUE(SetDeviceBrushRealizer(device, &RecordRealize));
    SURFOBJ* pattern = CreateBandSurface(device, SIZEL{2, 2}, BMF_8BPP, BMF_TOPDOWN, nullptr, 0);
    XLATEOBJ* xlate = CreateTrivialXlateObj();
    // The caller keeps its pattern and translation, and deletes them after the brush.
    BRUSHOBJ* brush = CreatePatternBrushObj(pattern, xlate, target);
    ASSERT_TRUE(brush);
    EXPECT_NE(BRUSHOBJ_pvGetRbrush(brush), nullptr);
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].pattern, pattern);
    EXPECT_EQ(g_calls[0].xlate, xlate);
    // A pattern brush reaches the realiser with HS_DDI_MAX as its hatch.
    EXPECT_EQ(g_calls[0].hatch, static_cast<ULONG>(HS_DDI_MAX));
    DeleteBrushObj(brush);
    DeleteXlateObj(xlate);
    DeleteBandSurface(pattern);
}

// With no realiser, a solid brush, no target, or no pattern, the realiser is never called. A
// refusal leaves pvRbrush null, and the next request asks the realiser again.
TEST_F(RealizedBrush, NothingIsRealisedWithoutAPatternADeviceFunctionOrTheDriversConsent)
{
    BRUSHOBJ* solid = CreateSolidBrushObj(RGB(1, 2, 3));
    BRUSHOBJ* hatch = CreateHatchBrushObj(HS_VERTICAL, 0, 0xFFFFFF, target);
    BRUSHOBJ* targetless = CreateHatchBrushObj(HS_VERTICAL, 0, 0xFFFFFF, nullptr);
    BRUSHOBJ* bare = CreatePatternBrushObj();
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(hatch), nullptr);  // no realiser yet
    ASSERT_TRUE(SetDeviceBrushRealizer(device, &RecordRealize));
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(solid), nullptr);
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(targetless), nullptr);
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(bare), nullptr);
    EXPECT_TRUE(g_calls.empty());
    g_refuse = true;
    EXPECT_EQ(BRUSHOBJ_pvGetRbrush(hatch), nullptr);
    EXPECT_EQ(hatch->pvRbrush, nullptr);
    g_refuse = false;
    EXPECT_NE(BRUSHOBJ_pvGetRbrush(hatch), nullptr);
    EXPECT_EQ(g_calls.size(), 2u);
    // HS_DDI_MAX is not accepted as a hatch style.
    EXPECT_EQ(CreateHatchBrushObj(HS_DDI_MAX, 0, 0, target), nullptr);
    EXPECT_EQ(BRUSHOBJ_pvAllocRbrush(nullptr, 4), nullptr);
    EXPECT_EQ(BRUSHOBJ_pvAllocRbrush(solid, 0), nullptr);
    BRUSHOBJ foreign = *hatch;
    // Allocating through a copy of a brush fails; only the engine's own brush object is accepted.
    EXPECT_EQ(BRUSHOBJ_pvAllocRbrush(&foreign, 4), nullptr);
    for (BRUSHOBJ* b : {solid, hatch, targetless, bare})
        EXPECT_TRUE(DeleteBrushObj(b));
    EXPECT_EQ(winplat::test::CountLiveEngineObjects(winplat::test::EngineObjectKind::Brush), 0u);
}

TEST_F(RealizedBrush, AlphaBlendTakesAnIndexedSourceThroughItsTranslation)
{
    SURFOBJ* source = CreateBandSurface(device, SIZEL{2, 1}, BMF_4BPP, BMF_TOPDOWN, nullptr, 0);
    ASSERT_TRUE(source);
    // Pixel 0 is the high nibble, so the two pixels use indices 1 and 2.
    static_cast<BYTE*>(source->pvScan0)[0] = 0x12;  // indices 1 and 2
    XLATEOBJ* xlate = CreatePaletteXlateObj(kColours, 3);
    RECTL dest{0, 0, 2, 1}, src{0, 0, 2, 1};
    // A constant alpha of 255 with no per-pixel alpha copies the translated colours unchanged.
    BLENDOBJ blend{{AC_SRC_OVER, 0, 255, 0}};
    ASSERT_TRUE(EngAlphaBlend(target, source, nullptr, xlate, &dest, &src, &blend));
    const BYTE* row = static_cast<BYTE*>(target->pvScan0);
    // Target pixels are stored blue, green, red. Index 1 translates to 0x0000FF and index 2 to
    // 0xFF0000.
    EXPECT_EQ(row[0] | (row[1] << 8) | (row[2] << 16), 0x0000FF);
    EXPECT_EQ(row[3] | (row[4] << 8) | (row[5] << 16), 0xFF0000);
    // Per-pixel alpha still needs 32 bits.
    blend.BlendFunction.AlphaFormat = AC_SRC_ALPHA;
    EXPECT_FALSE(EngAlphaBlend(target, source, nullptr, xlate, &dest, &src, &blend));
    DeleteXlateObj(xlate);
    DeleteBandSurface(source);
}

}  // namespace
