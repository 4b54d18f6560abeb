// LBrush: the solid form and the destruction of every form.
#include "imaging/LBrush.h"

#include <new>

#include "winplat/gdi.h"

Gdiplus::ARGB LBrush::ToOpaqueArgb(const Colour& colour)
{
    // Red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
    return 0xFF000000u | static_cast<Gdiplus::ARGB>(colour.GetRed()) << 16 |
           static_cast<Gdiplus::ARGB>(colour.GetGreen()) << 8 | static_cast<Gdiplus::ARGB>(colour.GetBlue());
}

LBrush::LBrush(const Colour& colour)
    : handle(CreateSolidBrush(colour.GetColorRef())),
      solidBrush(new (std::nothrow) Gdiplus::SolidBrush(Gdiplus::Color(ToOpaqueArgb(colour))))
{
    gdiplusBrush = solidBrush.Get();
}

LBrush::~LBrush()
{
    // The pointer is cleared before the SolidBrush is freed, so the base pointer is not left on a
    // freed brush.
    gdiplusBrush = nullptr;
    solidBrush.Clear();
    if (handle)
        DeleteObject(handle);
}
