#pragma once
// Fitting a source size into a box while keeping its aspect ratio.
#include <cstdint>

// The largest size of the source's aspect ratio inside the box, rounded to
// whole pixels and at least 1 x 1; 0 x 0 when any input is 0.
void FitAspect(int32_t sourceWidth, int32_t sourceHeight, int32_t boxWidth, int32_t boxHeight, int32_t& width,
               int32_t& height);
// The same on doubles, without rounding and without the minimum.
void FitAspectF(double sourceWidth, double sourceHeight, double boxWidth, double boxHeight, double& width,
                double& height);
