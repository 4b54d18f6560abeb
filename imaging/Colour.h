#pragma once
// Colour: one colour as the hooks hand it to the PDF writer, packed as a
// Windows COLORREF: red | green << 8 | blue << 16 (the top byte is 0 for
// every colour the system makes). DDI solid-brush colours arrive packed so.
//
// A plain value with inline members only: the imaging library (colour
// dialogs and settings) uses it too, and the PDF writer above it.
#include <cstdint>

#include "winplat/types.h"

class Colour
{
public:
    // Black.
    Colour() = default;
    Colour(BYTE red, BYTE green, BYTE blue)
        : value(static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16)
    {
    }
    // From a packed value, kept as it is.
    explicit Colour(uint32_t packed) : value(packed) {}
    Colour(const Colour&) = default;
    Colour& operator=(const Colour&) = default;

    void SetValue(uint32_t packed) { value = packed; }
    // Bits 0-7, 8-15 and 16-23.
    BYTE GetRed() const { return static_cast<BYTE>(value & 0xFF); }
    BYTE GetGreen() const { return static_cast<BYTE>((value >> 8) & 0xFF); }
    BYTE GetBlue() const { return static_cast<BYTE>((value >> 16) & 0xFF); }
    // The packed value.
    uint32_t GetColorRef() const { return value; }

private:
    uint32_t value = 0;
};
