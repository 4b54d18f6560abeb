// PdfDocument: rectangles in fixed colours, and truncation to an integer.
#include <cmath>

#include "pdf/PdfDocument.h"

void PdfDocument::FillRectangleBlack(int32_t x, int32_t y, int32_t width, int32_t height)
{
    FillRectangle(0, 0, 0, x, y, width, height);
}

void PdfDocument::FillRectangleGray(int32_t x, int32_t y, int32_t width, int32_t height)
{
    FillRectangle(0.5, 0.5, 0.5, x, y, width, height);
}

void PdfDocument::StrokeRectangle(int32_t x, int32_t y, int32_t width, int32_t height)
{
    if (!IsFileOpen())
        return;
    BeginPathIfNeeded();
    if (!pathOpen)
        return;  // no page to draw on
    WriteStrokeColour(0, 0, 0);
    double flippedY = y;
    FlipYToPage(flippedY);
    WriteStrokedRectangle(x, flippedY - height, width, height);
}

void PdfDocument::SetStrokeColourWhite()
{
    if (!IsFileOpen())
        return;
    BeginPathIfNeeded();
    if (pathOpen)
        WriteStrokeColour(1, 1, 1);
}

int32_t PdfDocument::TruncateToInt(double value)
{
    // Outside int32 (or not a number) the conversion would be undefined.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
