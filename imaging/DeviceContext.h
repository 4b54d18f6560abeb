#pragma once
// DeviceContext: the base of LPainter, the pixel size of a drawing surface
// and the scaling of a canvas's window and viewport extents to it. The
// mapping mode of the DC is not changed.
#include <cstdint>

class LCanvas;

class DeviceContext
{
public:
    DeviceContext() = default;
    virtual ~DeviceContext() = default;

    // Window extent (width x factorX, height x factorY), times the current
    // window/viewport ratio for mode 1 or 3; viewport extent (width,
    // height). The old ratios come back in scaleX, scaleY (may be null).
    virtual void SetScaleF(LCanvas& canvas, float factorX, float factorY, float* scaleX, float* scaleY, int32_t mode);
    // The same with the window extent (extentX, extentY).
    virtual void SetScale(LCanvas& canvas, int32_t extentX, int32_t extentY, float* scaleX, float* scaleY,
                          int32_t mode);
    // Window extent / viewport extent each way (0 for a viewport of 0).
    virtual void GetScale(LCanvas& canvas, float* scaleX, float* scaleY);

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }

protected:
    int32_t width = 0;
    int32_t height = 0;
};
