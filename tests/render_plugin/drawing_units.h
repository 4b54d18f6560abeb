#pragma once
// Device units of the drawing tests: a point in whole pixels as the engine's
// 28.4 fixed point, and the transform scale of a 12-point font at 288 dpi.
#include "winplat/ddi_base.h"

namespace vtest {

inline POINTFIX Fix(LONG x, LONG y) { return POINTFIX{LTOFX(x), LTOFX(y)}; }

// 48 device units an em of 2048.
inline constexpr FLOATL kTwelvePoints = 48.0f / 2048;

}  // namespace vtest
