// The dasher of geometric lines: how many dashes a figure becomes, from the
// style and the pen's measure.
#include <gtest/gtest.h>

#include <vector>

#include "host/unidrv/UnidrvDashes.h"

namespace {

struct DashCase {
    const char* name;
    float dash, gap;  // world units
    double scale;     // world units a device pixel
    size_t dashes;    // of a 995-pixel line
};

// A style finer than a pixel (1e-4 pt dashes) once made a million dashes a
// line, and gigabytes a page: it draws the line solid.
TEST(UnidrvDashes, AStyleFinerThanAPixelDrawsSolidAndCoarserOnesDash)
{
    const DashCase cases[] = {
        {"TenthOfAPixel", 0.05f, 0.05f, 1, 1},
        {"TenThousandthOfAPointAtFourPixelsAPoint", 1e-4f, 1e-4f, 0.25, 1},
        {"TenPixels", 5, 5, 1, 100},
        {"TenPixelsMeasuredInPoints", 1.25f, 1.25f, 0.25, 100},
    };
    for (const DashCase& c : cases) {
        SCOPED_TRACE(c.name);
        FLOAT_LONG style[2];
        style[0].e = c.dash;
        style[1].e = c.gap;
        LINEATTRS attrs{};
        attrs.fl = LA_GEOMETRIC;
        attrs.pstyle = style;
        attrs.cstyle = 2;
        UnidrvDashes dasher;
        ASSERT_TRUE(dasher.Start(&attrs));
        dasher.SetMeasure(c.scale, 0, 0, c.scale);
        std::vector<POINTFIX> line = {{0, 0}, {995 * 16, 0}};
        std::vector<UnidrvDashes::Dash> dashes;
        dasher.Cut(line, false, &dashes);
        EXPECT_EQ(dashes.size(), c.dashes);
    }
}

}  // namespace
