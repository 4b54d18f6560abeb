// GDI's native glyph outline records over any bytes: the check must stay
// within the data, and a walk must hand out only points the records hold.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "pdf/PdfGlyphOutline.h"

namespace {

// Every coordinate is a 16.16 value divided by 3.
constexpr double kLimit = 32768.0 / 3 + 1e-9;

void Check(double v)
{
    if (!std::isfinite(v) || std::fabs(v) > kLimit)
        __builtin_trap();
}

void Check(std::initializer_list<double> values)
{
    for (double v : values)
        Check(v);
}

class CheckingSink : public PdfGlyphOutlineSink
{
public:
    void MoveTo(double x, double y) override
    {
        Check({x, y});
        ++moves;
    }
    void LineTo(double x, double y) override { Check({x, y}); }
    void QuadraticTo(double x0, double y0, double cx, double cy, double x2, double y2) override
    {
        Check({x0, y0, cx, cy, x2, y2});
    }
    void CubicTo(double x1, double y1, double x2, double y2, double x3, double y3) override
    {
        Check({x1, y1, x2, y2, x3, y3});
    }
    uint64_t moves = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PdfGlyphOutline outline(data, size);
    const bool wellFormed = outline.IsWellFormed();
    CheckingSink sink;
    const bool walked = outline.Walk(sink, 3.0);
    // A walk happens exactly for well-formed records, with one move a
    // contour of at least 16 bytes.
    if (walked != wellFormed || sink.moves > size / PdfGlyphOutline::kHeaderSize)
        __builtin_trap();
    return 0;
}
