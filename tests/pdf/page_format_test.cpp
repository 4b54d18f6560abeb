// Page format codes: the size and resolution of every code, the paper
// behind it, the codes outside the table, and the rounding of millimetres
// into units.
#include <gtest/gtest.h>

#include <cstdint>

#include "pdf/PdfPageFormat.h"

namespace {

struct Format {
    int32_t code;
    int32_t dpi;
    double widthMm;
    double heightMm;
    int32_t width;
    int32_t height;
};

const Format kFormats[] = {
    {0, 72, 210, 297, 595, 842},          // A4
    {1, 72, 216, 279, 612, 791},          // Letter
    {2, 72, 216, 356, 612, 1009},         // Legal
    {3, 150, 216, 279, 1276, 1648},       // Letter
    {4, 150, 279, 216, 1648, 1276},       // Letter landscape
    {5, 600, 216, 279, 5102, 6591},       // Letter
    {6, 600, 279, 216, 6591, 5102},       // Letter landscape
    {7, 72, 125, 176, 354, 499},          // B6
    {8, 72, 127.54, 178.54, 362, 506},    // the manual size
    {9, 96, 210, 297, 794, 1123},         // A4
    {10, 96, 216, 279, 816, 1054},        // Letter
    {11, 96, 216, 356, 816, 1346},        // Legal
    {12, 72, 297, 210, 842, 595},         // A4 landscape
    {13, 72, 279, 216, 791, 612},         // Letter landscape
    {14, 72, 356, 216, 1009, 612},        // Legal landscape
    {15, 72, 75, 105, 213, 298},          // A7
};

TEST(PageFormat, EveryCodeGivesItsPaperResolutionAndSize)
{
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.code);
        double widthMm = -1, heightMm = -1;
        EXPECT_TRUE(GetPageFormatPaperSize(f.code, &widthMm, &heightMm));
        EXPECT_EQ(widthMm, f.widthMm);
        EXPECT_EQ(heightMm, f.heightMm);
        int32_t width = -1, height = -1, dpi = -1;
        EXPECT_TRUE(GetPageFormat(f.code, &width, &height, &dpi));
        EXPECT_EQ(dpi, f.dpi);
        EXPECT_EQ(width, f.width);
        EXPECT_EQ(height, f.height);
    }
}

TEST(PageFormat, CodesOutsideTheTableGiveNothing)
{
    for (int32_t code : {-1, 16, 17, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(code);
        int32_t width = -1, height = -1, dpi = -1;
        EXPECT_FALSE(GetPageFormat(code, &width, &height, &dpi));
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        EXPECT_EQ(dpi, 0);
        double widthMm = -1, heightMm = -1;
        EXPECT_FALSE(GetPageFormatPaperSize(code, &widthMm, &heightMm));
        EXPECT_EQ(widthMm, 0);
        EXPECT_EQ(heightMm, 0);
    }
}

TEST(PageFormat, MillimetresRoundHalfAwayFromZero)
{
    struct Case {
        int64_t dpi;
        double mm;
        uint64_t units;
    };
    const Case cases[] = {
        {72, 216, 612},    // 612.28
        {72, 279, 791},    // 790.87
        {96, 297, 1123},   // 1122.52
        {1, 12.7, 1},      // exactly one half
        {1, 63.5, 3},      // exactly two and a half
        {5, 12.7, 3},      // exactly two and a half, from another resolution
        {1, 12.6, 0},      // just below one half
        {0, 210, 0},       // no resolution
        {72, 0, 0},
        {72, -10, 0},      // no size below zero
        {288, 1189, 13482},  // A0 height at the device resolution
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mm);
        EXPECT_EQ(MillimetresToUnits(c.dpi, c.mm), c.units) << "at " << c.dpi << " dpi";
    }
}

}  // namespace
