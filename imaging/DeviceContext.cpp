// DeviceContext: window and viewport extents scaled to the drawing surface.
#include "imaging/DeviceContext.h"

#include "imaging/LCanvas.h"
#include "winplat/gdi.h"

namespace {

// Modes 1 and 3 keep the scale already in effect.
bool KeepsScale(int32_t mode) { return mode == 1 || mode == 3; }

// Converts a double to int32_t without an out-of-range conversion: NaN, the only value unequal to
// itself, becomes 0, values beyond the range clamp (3e9 gives INT32_MAX), and the rest drop their
// fraction toward zero.
int32_t Truncate(double value)
{
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

}  // namespace

void DeviceContext::GetScale(LCanvas& canvas, float* scaleX, float* scaleY)
{
    SIZE window = {0, 0};
    SIZE viewport = {0, 0};
    // If either call fails, that extent stays zero, so the ratio comes out as 0.
    GetWindowExtEx(canvas.GetHdc(), &window);
    GetViewportExtEx(canvas.GetHdc(), &viewport);
    // Window extent over viewport extent: a window of 200 over a viewport of 100 gives 2.0, and a
    // zero viewport gives 0 instead of a division.
    float x = viewport.cx != 0 ? static_cast<float>(window.cx) / static_cast<float>(viewport.cx) : 0.0f;
    float y = viewport.cy != 0 ? static_cast<float>(window.cy) / static_cast<float>(viewport.cy) : 0.0f;
    if (scaleX)
        *scaleX = x;
    if (scaleY)
        *scaleY = y;
}

void DeviceContext::SetScaleF(LCanvas& canvas, float factorX, float factorY, float* scaleX, float* scaleY,
                              int32_t mode)
{
    float x = 0;
    float y = 0;
    GetScale(canvas, &x, &y);
    // For example, width 100 with factorX 1.5 gives 150, and in mode 1 or 3 with an old ratio of 2
    // it becomes 300.
    double extentX = static_cast<double>(width) * factorX;
    double extentY = static_cast<double>(height) * factorY;
    if (KeepsScale(mode)) {
        extentX *= x;
        extentY *= y;
    }
    SetWindowExtEx(canvas.GetHdc(), Truncate(extentX), Truncate(extentY), nullptr);
    // The viewport is reset to the surface's pixel size, so the new ratio is the window extent
    // over width and height.
    SetViewportExtEx(canvas.GetHdc(), width, height, nullptr);
    if (scaleX)
        *scaleX = x;
    if (scaleY)
        *scaleY = y;
}

void DeviceContext::SetScale(LCanvas& canvas, int32_t extentX, int32_t extentY, float* scaleX, float* scaleY,
                             int32_t mode)
{
    float x = 0;
    float y = 0;
    GetScale(canvas, &x, &y);
    // This is the same as SetScaleF, except that the window extent starts from the given numbers
    // instead of the surface size.
    double windowX = extentX;
    double windowY = extentY;
    if (KeepsScale(mode)) {
        windowX *= x;
        windowY *= y;
    }
    SetWindowExtEx(canvas.GetHdc(), Truncate(windowX), Truncate(windowY), nullptr);
    SetViewportExtEx(canvas.GetHdc(), width, height, nullptr);
    if (scaleX)
        *scaleX = x;
    if (scaleY)
        *scaleY = y;
}
