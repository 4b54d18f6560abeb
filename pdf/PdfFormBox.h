#pragma once
// PdfFormBox: a form XObject's object number (-1 until it is written) and
// its size in user units.
#include <cstdint>

class PdfFormBox
{
public:
    int32_t GetObjectNumber() const { return objectNumber_; }
    void SetObjectNumber(int32_t number) { objectNumber_ = number; }
    double GetHeight() const { return height_; }
    void SetHeight(double height) { height_ = height; }
    double GetWidth() const { return width_; }
    void SetWidth(double width) { width_ = width; }

private:
    int32_t objectNumber_ = -1;
    double height_ = 0;
    double width_ = 0;
};
