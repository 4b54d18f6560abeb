/*
 * Value types for GDI+ callers: a Color packs one ARGB word and unpacks each channel by shifting
 * it down and truncating to a byte, while the size, point and rectangle classes hold float (REAL)
 * or integer (INT) geometry in public fields that no member checks. Rectangles are half-open, so
 * Contains takes the left and top edges but not the right and bottom ones. Equals compares fields
 * exactly, so float values that differ only by rounding are not equal.
 */
#pragma once
// GDI+ value types: colours and float and integer geometry.
#include "winplat/gdiplus_base.h"

namespace Gdiplus {

// 0xAARRGGBB: alpha in the top byte, blue in the low one.
typedef DWORD ARGB;

class Color
{
public:
    // Each shift pairs with the mask of the same channel. For 0x80FF4020 the channels come out as
    // alpha 0x80, red 0xFF, green 0x40 and blue 0x20.
    enum {
        AlphaShift = 24,
        RedShift = 16,
        GreenShift = 8,
        BlueShift = 0
    };
    enum : ARGB {
        AlphaMask = 0xff000000,
        RedMask = 0x00ff0000,
        GreenMask = 0x0000ff00,
        BlueMask = 0x000000ff
    };

    // Opaque black.
    Color() : Argb(0xff000000) {}
    // The value is kept as given, so an alpha byte of 0 makes a fully transparent colour. Being
    // implicit, this constructor lets an ARGB stand wherever a Color is expected.
    Color(ARGB argb) : Argb(argb) {}
    // Without an alpha argument the colour is opaque (alpha 255).
    Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}

    // The cast to BYTE drops every higher byte, so no mask is needed after the shift.
    BYTE GetAlpha() const { return static_cast<BYTE>(Argb >> AlphaShift); }
    BYTE GetA() const { return GetAlpha(); }
    BYTE GetRed() const { return static_cast<BYTE>(Argb >> RedShift); }
    BYTE GetR() const { return GetRed(); }
    BYTE GetGreen() const { return static_cast<BYTE>(Argb >> GreenShift); }
    BYTE GetG() const { return GetGreen(); }
    BYTE GetBlue() const { return static_cast<BYTE>(Argb >> BlueShift); }
    BYTE GetB() const { return GetBlue(); }
    ARGB GetValue() const { return Argb; }
    void SetValue(ARGB argb) { Argb = argb; }

    // COLORREF keeps red in the low byte; the colour made from one is opaque.
    void SetFromCOLORREF(COLORREF rgb) { Argb = MakeARGB(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }
    // The alpha byte is lost, so a round trip through SetFromCOLORREF always gives back an opaque
    // colour.
    COLORREF ToCOLORREF() const { return RGB(GetRed(), GetGreen(), GetBlue()); }

    // Each byte is widened to ARGB before shifting, so alpha 0xFF shifted by 24 fits the unsigned
    // word. MakeARGB(255, 1, 2, 3) gives 0xFF010203.
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        return (static_cast<ARGB>(a) << AlphaShift) | (static_cast<ARGB>(r) << RedShift) |
               (static_cast<ARGB>(g) << GreenShift) | (static_cast<ARGB>(b) << BlueShift);
    }

protected:
    ARGB Argb;
};
// With no other data member, an array of Color can be read as an array of ARGB values.
static_assert(sizeof(Color) == sizeof(ARGB), "a Color is one ARGB value");

class SizeF
{
public:
    SizeF() : Width(0), Height(0) {}
    SizeF(REAL width, REAL height) : Width(width), Height(height) {}
    bool Equals(const SizeF& other) const { return Width == other.Width && Height == other.Height; }
    // Only a 0 by 0 size counts: SizeF(0, 5) is not Empty.
    bool Empty() const { return Width == 0 && Height == 0; }

    REAL Width;
    REAL Height;
};

class Size
{
public:
    Size() : Width(0), Height(0) {}
    Size(INT width, INT height) : Width(width), Height(height) {}
    bool Equals(const Size& other) const { return Width == other.Width && Height == other.Height; }

    INT Width;
    INT Height;
};

class PointF
{
public:
    PointF() : X(0), Y(0) {}
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    PointF operator+(const PointF& other) const { return PointF(X + other.X, Y + other.Y); }
    PointF operator-(const PointF& other) const { return PointF(X - other.X, Y - other.Y); }
    bool Equals(const PointF& other) const { return X == other.X && Y == other.Y; }

    REAL X;
    REAL Y;
};

class Point
{
public:
    Point() : X(0), Y(0) {}
    Point(INT x, INT y) : X(x), Y(y) {}
    Point operator+(const Point& other) const { return Point(X + other.X, Y + other.Y); }
    Point operator-(const Point& other) const { return Point(X - other.X, Y - other.Y); }
    bool Equals(const Point& other) const { return X == other.X && Y == other.Y; }

    INT X;
    INT Y;
};

class RectF
{
public:
    RectF() : X(0), Y(0), Width(0), Height(0) {}
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    RectF(const PointF& location, const SizeF& size)
        : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height)
    {
    }

    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    // Right and bottom lie one past the rectangle, the edges that Contains excludes.
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    void GetLocation(PointF* point) const { *point = PointF(X, Y); }
    void GetSize(SizeF* size) const { *size = SizeF(Width, Height); }
    // A zero or negative width or height empties the area: RectF(0, 0, 5, 0) counts as empty.
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    bool Equals(const RectF& other) const
    {
        return X == other.X && Y == other.Y && Width == other.Width && Height == other.Height;
    }
    // For RectF(0, 0, 10, 10), (0, 0) and (9.5, 9.5) are inside but (10, 0) is not. A rectangle
    // whose width or height is not positive contains no point.
    bool Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    bool Contains(const PointF& point) const { return Contains(point.X, point.Y); }
    void Offset(REAL dx, REAL dy)
    {
        X += dx;
        Y += dy;
    }
    // Each side moves out by dx or dy. (10, 10, 20, 20) inflated by 2 and 3 becomes (8, 7, 24,
    // 26), and negative amounts shrink it.
    void Inflate(REAL dx, REAL dy)
    {
        X -= dx;
        Y -= dy;
        Width += 2 * dx;
        Height += 2 * dy;
    }

    REAL X;
    REAL Y;
    REAL Width;
    REAL Height;
};

class Rect
{
public:
    Rect() : X(0), Y(0), Width(0), Height(0) {}
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}

    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    bool IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    bool Equals(const Rect& other) const
    {
        return X == other.X && Y == other.Y && Width == other.Width && Height == other.Height;
    }
    // The same half-open rule as RectF: Rect(0, 0, 4, 4) contains (3, 3) but not (4, 3).
    bool Contains(INT x, INT y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }

    INT X;
    INT Y;
    INT Width;
    INT Height;
};

// The Gp names are aliases of the same classes, not separate types.
typedef PointF GpPointF;
typedef Point GpPoint;
typedef RectF GpRectF;
typedef Rect GpRect;
typedef SizeF GpSizeF;

}  // namespace Gdiplus
