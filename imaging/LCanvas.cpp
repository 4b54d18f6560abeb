// LCanvas: size, font and colour selection, background and gradient fills.
#include "imaging/LCanvas.h"

#include "imaging/LBrush.h"
#include "imaging/LFont.h"
#include "winplat/gdi.h"
#include "winplat/user.h"

void LCanvas::GetSize(int32_t* width, int32_t* height) const
{
    // Bounds of 0,0 to 99,49 in a DC with no window give 100 x 50; a window's client area replaces
    // the bounds, so a client 300 wide reports 301.
    int32_t w = bounds.right - bounds.left;
    int32_t h = bounds.bottom - bounds.top;
    HWND window = hdc ? WindowFromDC(hdc) : nullptr;
    RECT client = {0, 0, 0, 0};
    if (window && GetClientRect(window, &client)) {
        w = client.right - client.left;
        h = client.bottom - client.top;
    }
    if (width)
        *width = w + 1;
    if (height)
        *height = h + 1;
}

// SelectObject's return is the previously selected object, or null when the selection fails, and
// the font keeps it.
void LCanvas::SelectFont(LFont& font) { font.SetPrevious(SelectObject(hdc, font.GetHandle())); }

void LCanvas::SetTextColour(const Colour& colour) { SetTextColor(hdc, colour.GetColorRef()); }

void LCanvas::FillBackground(const Colour& colour)
{
    // The temporary brush is destroyed at the end of this call, which deletes its GDI handle after
    // the fill.
    LBrush brush(colour);
    FillRect(hdc, &bounds, brush.GetHandle());
}

void LCanvas::GradientTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                               const Colour& first, const Colour& second)
{
    // Channels are 16-bit, the 8-bit value in the high byte; alpha 0.
    auto vertex = [](int32_t x, int32_t y, const Colour& colour) {
        TRIVERTEX v;
        v.x = x;
        v.y = y;
        // The 8-bit channel goes into the high byte of the 16-bit value: 255 becomes 0xFF00.
        v.Red = static_cast<COLOR16>(colour.GetRed() * 256);
        v.Green = static_cast<COLOR16>(colour.GetGreen() * 256);
        v.Blue = static_cast<COLOR16>(colour.GetBlue() * 256);
        v.Alpha = 0;
        return v;
    };
    TRIVERTEX vertices[3] = {vertex(x1, y1, first), vertex(x2, y2, second), vertex(x3, y3, second)};
    // A single triangle over vertices 0, 1 and 2, in the order they were built.
    GRADIENT_TRIANGLE triangle = {0, 1, 2};
    GradientFill(hdc, vertices, 3, &triangle, 1, GRADIENT_FILL_TRIANGLE);
}

void LCanvas::FillGradientHorizontal(const Colour& from, const Colour& to, void* unused)
{
    (void)from;
    (void)to;
    (void)unused;
}

void LCanvas::FillGradientVertical(const Colour& from, const Colour& to, void* unused)
{
    (void)from;
    (void)to;
    (void)unused;
}
