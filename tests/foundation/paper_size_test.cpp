// The paper-size table: its rows, the lookups by id and by short name with
// their fallbacks, device sizes, the walk over the sizes a user picks from,
// and the orientation names.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/LPaperSizeIterator.h"
#include "foundation/LPaperSizeTable.h"

namespace {

// Keeps only the low 8 bits of each character, which is enough for the table's ASCII names; a null
// pointer gives "".
std::string Narrow(const WCHAR* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

struct Row {
    int32_t id;
    const char* shortName;
    const char* displayName;
    double widthMm;
    double heightMm;
    int32_t family;
};

// Row i carries id i, with the bounds "invalid" at 0 and "max" at 23; both have no size and family
// 0.
const Row kExpected[] = {
    {0, "invalid", "Invalid", 0, 0, 0},
    {1, "a0", "A0", 841, 1189, 1},
    {2, "a1", "A1", 594, 841, 1},
    {3, "a2", "A2", 420, 594, 1},
    {4, "a3", "A3", 297, 420, 1},
    {5, "a4", "A4", 210, 297, 1},
    {6, "a5", "A5", 148, 210, 1},
    {7, "a6", "A6", 105, 148, 1},
    {8, "a7", "A7", 75, 105, 1},
    {9, "b0", "B0", 1000, 1414, 2},
    {10, "b1", "B1", 707, 1000, 2},
    {11, "b2", "B2", 500, 707, 2},
    {12, "b3", "B3", 353, 500, 2},
    {13, "b4", "B4", 250, 353, 2},
    {14, "b5", "B5", 176, 250, 2},
    {15, "b6", "B6", 125, 176, 2},
    {16, "b7", "B7", 88, 125, 2},
    {17, "usstatement", "Statement", 140, 216, 3},
    {18, "usletter", "Letter", 216, 279, 3},
    {19, "uslegal", "Legal", 216, 356, 3},
    {20, "usledger", "Ledger", 279, 432, 3},
    {21, "ustabloid", "Tabloid", 279, 432, 3},
    {22, "wendrakmanual", "Manual", 127.54, 178.54, 4},
    {23, "max", "Max", 0, 0, 0},
};
// A row added to the table fails this assertion until it is given an expectation here.
static_assert(sizeof kExpected / sizeof kExpected[0] == LPaperSizeTable::kRowCount, "one expectation a row");

TEST(PaperSizeTable, EveryRowHoldsItsIdSizeFamilyAndNames)
{
    const LPaperSize* rows = LPaperSizeTable::GetRows();
    for (const Row& e : kExpected) {
        SCOPED_TRACE(e.shortName);
        // The rows are read by id as an index, so the table must stay ordered by id.
        const LPaperSize& row = rows[e.id];
        EXPECT_EQ(row.id, e.id);
        EXPECT_EQ(row.widthMm, e.widthMm);
        EXPECT_EQ(row.heightMm, e.heightMm);
        EXPECT_EQ(row.family, e.family);
        EXPECT_EQ(Narrow(row.shortName), e.shortName);
        EXPECT_EQ(Narrow(row.displayName), e.displayName);

        // Lookups by id see the sizes proper, never the bounds.
        bool has_row = e.id >= 1 && e.id <= 22;
        // For a size proper, Find returns a pointer into the same array that GetRows exposes.
        EXPECT_EQ(LPaperSizeTable::Find(e.id), has_row ? &row : nullptr);
        EXPECT_EQ(Narrow(LPaperSizeTable::GetShortName(e.id)), has_row ? e.shortName : "custom");
        EXPECT_EQ(Narrow(LPaperSizeTable::GetDisplayName(e.id)), has_row ? e.displayName : "");
        double width = -1, height = -1;
        LPaperSizeTable::GetSizeMm(e.id, width, height);
        EXPECT_EQ(width, has_row ? e.widthMm : 0);
        EXPECT_EQ(height, has_row ? e.heightMm : 0);
        LPaperSizeTable::GetSizeInches(e.id, width, height);
        // Inches are millimetres divided by 25.4; Letter gives 216 / 25.4 = 8.504 wide.
        EXPECT_EQ(width, has_row ? e.widthMm / 25.4 : 0);
        EXPECT_EQ(height, has_row ? e.heightMm / 25.4 : 0);
        // Every name but the bounds' leads back to its row.
        EXPECT_EQ(LPaperSizeTable::FindByShortName(row.shortName), has_row ? e.id : 0);
    }
}

TEST(PaperSizeTable, IdsWithoutARowFallBack)
{
    // Ids are 64-bit. The last one has 5, A4's id, in its low 32 bits, and still finds no row, so
    // the id is never cut to 32 bits.
    const int64_t ids[] = {-1, 0, 23, 24, 99, INT64_MIN, INT64_MAX, (int64_t{1} << 32) | 5};
    for (int64_t id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(LPaperSizeTable::Find(id), nullptr);
        double width = -1, height = -1;
        LPaperSizeTable::GetSizeMm(id, width, height);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        uint64_t units_wide = 7, units_high = 7;
        // Output values of 7 are overwritten with 0, so a missing size never leaves the caller's
        // old values.
        LPaperSizeTable::GetDeviceSize(id, 288, units_wide, units_high);
        EXPECT_EQ(units_wide, 0u);
        EXPECT_EQ(units_high, 0u);
        EXPECT_EQ(Narrow(LPaperSizeTable::GetShortName(id)), "custom");
        EXPECT_EQ(Narrow(LPaperSizeTable::GetDisplayName(id)), "");
    }
}

// Device units are millimetres / 25.4 * units per inch, truncated; for Letter at 288, 216 / 25.4 *
// 288 = 2449.13 gives 2449.
TEST(PaperSizeTable, DeviceSizesTruncate)
{
    struct Case {
        int64_t id;
        uint64_t unitsPerInch;
        uint64_t width;
        uint64_t height;
    } cases[] = {
        {18, 288, 2449, 3163},    // Letter: 2449.13 x 3163.46
        {5, 72, 595, 841},        // A4 in points: 595.28 x 841.89
        {1, 288, 9535, 13481},    // A0: 9535.75 would round up
        {22, 288, 1446, 2024},    // the manual size: 1446.12 x 2024.39
        {9, 600, 23622, 33401},   // B0: 33401.57
        {5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        uint64_t width = 0, height = 0;
        LPaperSizeTable::GetDeviceSize(c.id, c.unitsPerInch, width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
}

TEST(PaperSizeTable, ShortNamesMatchExactly)
{
    struct Case {
        const WCHAR* name;
        int32_t id;
    } cases[] = {
        {u"a4", 5},
        {u"A4", 0},  // letter case counts
        {u"a4 ", 0},
        {u"usletter", 18},
        {u"ustabloid", 21},
        {u"custom", 24},
        {u"Custom", 0},
        {u"wendrakmanual", 22},  // although the walk never reaches it
        {u"invalid", 0},
        {u"max", 0},
        {u"", 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        EXPECT_EQ(LPaperSizeTable::FindByShortName(c.name), c.id);
    }
}

TEST(PaperSizeIterator, WalksIdsOneToTwentyOneAndStops)
{
    // A new iterator is already at the first size, A0 (id 1), so no Next is needed before reading.
    LPaperSizeIterator it;
    ASSERT_TRUE(it.IsValid());
    EXPECT_EQ(it.GetId(), 1);
    EXPECT_EQ(it.GetFamily(), 1);
    for (int32_t id = 1; id <= 21; ++id) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(it.IsValid());
        const LPaperSize* row = LPaperSizeTable::Find(id);
        EXPECT_EQ(it.GetEntry(), row);
        EXPECT_EQ(it.GetId(), id);
        EXPECT_EQ(it.GetFamily(), row->family);
        EXPECT_EQ(it.GetWidthMm(), row->widthMm);
        EXPECT_EQ(it.GetHeightMm(), row->heightMm);
        // The names are compared as pointers: the iterator hands out the table's own strings.
        EXPECT_EQ(it.GetShortName(), row->shortName);
        EXPECT_EQ(it.GetDisplayName(), row->displayName);
        it.Next();
    }
    // 21 steps from A0 end the walk: the manual size is not visited.
    EXPECT_FALSE(it.IsValid());
    EXPECT_EQ(it.GetEntry(), nullptr);
    EXPECT_EQ(it.GetId(), 0);
    EXPECT_EQ(it.GetFamily(), 0);
    EXPECT_EQ(it.GetWidthMm(), 0);
    EXPECT_EQ(Narrow(it.GetShortName()), "custom");
    EXPECT_EQ(Narrow(it.GetDisplayName()), "");
    // Next at the end keeps the iterator invalid.
    it.Next();
    EXPECT_FALSE(it.IsValid());
}

TEST(PaperSizeTable, OrientationNames)
{
    struct Case {
        int orientation;
        const char* name;
    } cases[] = {{0, "Portrait"}, {1, "Landscape"}, {2, ""}, {-1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Narrow(LGetOrientationName(c.orientation)), c.name) << c.orientation;
}

}  // namespace
