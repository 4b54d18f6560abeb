#include "imaging/LPixelIterator.h"

#include "imaging/LPixelReaders.h"

namespace {

// One orientation's steps in units of the pixel step b and the stride s, and
// where its first pixel lies in the area (in pixels and rows).
struct Steps {
    int inRowPixels, inRowRows;          // stepInRow = inRowPixels * b + inRowRows * s
    int betweenPixels, betweenRows;      // stepBetweenRows likewise
    bool lastColumnFirst, lastRowFirst;  // the first pixel's corner
    bool rowsRunDown;                    // output rows run along picture columns
};

const Steps kSteps[8] = {
    {1, 0, 0, 1, false, false, false},    // Normal
    {0, 1, -1, 0, true, false, true},     // Rotate90Ccw
    {-1, 0, 0, -1, true, true, false},    // Rotate180
    {0, -1, 1, 0, false, true, true},     // Rotate90Cw
    {0, 1, 1, 0, false, false, true},     // Transpose
    {1, 0, 0, -1, false, true, false},    // FlipVertical
    {0, -1, -1, 0, true, true, true},     // Transverse
    {-1, 0, 0, 1, true, false, false},    // FlipHorizontal
};

}  // namespace

LPixelIterator::LPixelIterator(const LImage& image, LImageOrientation orientation) : reader(LReadPixelNone)
{
    const LImageFormat& format = image.GetFormat();
    SetUp(image, 0, 0, format.width, format.height, orientation);
}

LPixelIterator::LPixelIterator(const LImage& image, int32_t x, int32_t y, int32_t width, int32_t height,
                               LImageOrientation orientation)
    : reader(LReadPixelNone)
{
    SetUp(image, x, y, width, height, orientation);
}

void LPixelIterator::SetUp(const LImage& image, int32_t x, int32_t y, int32_t c, int32_t d,
                           LImageOrientation orientation)
{
    const LImageFormat& format = image.GetFormat();
    if (!image.IsValid() || !format.FitsInt32())
        return;
    // The rectangle must be normal, not empty and inside the image (in 64
    // bits, so that x + width cannot wrap).
    if (c <= 0 || d <= 0 || x < 0 || y < 0 || int64_t(x) + c > format.width || int64_t(y) + d > format.height)
        return;
    const int64_t b = LPixelFormatBytesPerPixel(format.format);
    const int64_t s = format.stride;
    // Every offset of the walk, one step past its end included, lies within
    // d * s + c * b bytes of its start; and the pixel count is an int32.
    if (int64_t(c) * d > INT32_MAX || d * s + c * b > INT32_MAX)
        return;
    if (format.bottomUp) {
        orientation = LOrientationForBottomUp(orientation);
        y = format.height - y - d;  // the rectangle's first memory row
    }
    int32_t code = static_cast<int32_t>(orientation);
    const Steps& steps = kSteps[code >= 0 && code < 8 ? code : 0];

    stepInRow = static_cast<int32_t>(steps.inRowPixels * b + steps.inRowRows * s);
    stepBetweenRows = static_cast<int32_t>(steps.betweenPixels * b + steps.betweenRows * s);
    perRow = steps.rowsRunDown ? d : c;
    rowWrap = stepBetweenRows - perRow * stepInRow;
    total = c * d;
    const int64_t first = (steps.lastColumnFirst ? (c - 1) * b : 0) + (steps.lastRowFirst ? (d - 1) * s : 0);
    start = image.GetPixels() + (x * b + y * s) + first;
    reader = LPixelReaderFor(format.format);
}

void LPixelIterator::SetPosition(int32_t newColumn, int32_t row)
{
    const int32_t rows = perRow > 0 ? total / perRow : 0;
    if (newColumn < 0 || newColumn >= perRow || row < 0 || row >= rows) {
        index = total;
        return;
    }
    column = newColumn;
    offset = newColumn * stepInRow + row * stepBetweenRows;
    index = newColumn + row * perRow;
}

int32_t LPixelIterator::ReadRun(uint32_t values[], int32_t count)
{
    int32_t read = 0;
    while (IsValid() && read < count) {
        values[read++] = Read().GetValue();
        Next();
    }
    return read;
}
