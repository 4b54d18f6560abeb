/*
 * Fits a source size into a box by comparing the source's width-to-height ratio with the box's: a
 * source at least as wide as the box fills the box's width, a taller one fills its height, and the
 * other side follows from the ratio. The integer form rounds that side through RoundedSide, and
 * the double form keeps it exact.
 */
#include "imaging/LFitAspect.h"

namespace {

// truncate(x + 0.5), at least 1; kept inside int32 so that the conversion
// is defined for any input.
int32_t RoundedSide(double x)
{
    const double rounded = x + 0.5;
    // The negated test also catches NaN, so a NaN or tiny side comes out as 1 rather than 0.
    if (!(rounded >= 1))
        return 1;
    return rounded >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(rounded);
}

}  // namespace

void FitAspect(int32_t sourceWidth, int32_t sourceHeight, int32_t boxWidth, int32_t boxHeight, int32_t& width,
               int32_t& height)
{
    if (sourceWidth == 0 || sourceHeight == 0 || boxWidth == 0 || boxHeight == 0) {
        width = height = 0;
        return;
    }
    const double ratio = double(sourceWidth) / sourceHeight;
    const double boxRatio = double(boxWidth) / boxHeight;
    // Example: a 1920 x 1080 source in an 800 x 800 box has a ratio of 1.777 against 1, so width
    // is 800 and height is RoundedSide(450.0) = 450.
    if (ratio >= boxRatio) {
        width = boxWidth;
        height = RoundedSide(boxWidth / ratio);
    } else {
        height = boxHeight;
        width = RoundedSide(boxHeight * ratio);
    }
}

void FitAspectF(double sourceWidth, double sourceHeight, double boxWidth, double boxHeight, double& width,
                double& height)
{
    if (sourceWidth == 0 || sourceHeight == 0 || boxWidth == 0 || boxHeight == 0) {
        width = height = 0;
        return;
    }
    const double ratio = sourceWidth / sourceHeight;
    if (ratio >= boxWidth / boxHeight) {
        width = boxWidth;
        height = boxWidth / ratio;
    } else {
        height = boxHeight;
        width = boxHeight * ratio;
    }
}
