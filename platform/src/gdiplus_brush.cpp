// Brushes of every kind: copies, deletion, type; and solid fills.
#include "gdiplus_brush_object.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace winplat {
namespace gdiplus {

// NewObject receives Kind::Brush along with the color. A null result means the allocation failed,
// and both GdipCreateSolidFill and GdipCloneBrush turn that null into OutOfMemory.
SolidFillObject* NewSolidFill(ARGB color) { return NewObject<SolidFillObject>(Kind::Brush, color); }

// A solid fill's copy needs nothing but its color, and a null from NewSolidFill reaches
// GdipCloneBrush unchanged.
GpBrush* SolidFillObject::Clone() const { return NewSolidFill(color); }

}  // namespace gdiplus
}  // namespace winplat

namespace {

// Both solid-fill accessors run through this one check, which tests CheckRunning first and then
// both pointers. GdipSetSolidFillColor has no output pointer, so it passes the brush in both
// places.
Status CheckSolid(const GpSolidFill* brush, const void* out)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    return brush && out ? Ok : InvalidParameter;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipCloneBrush(GpBrush* brush, GpBrush** clone)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    // The dynamic_cast in AsBrushObject turns a null brush into a null object, so the single test
    // below rejects it.
    BrushObject* object = AsBrushObject(brush);
    if (!object || !clone)
        return InvalidParameter;
    *clone = object->Clone();
    // The clone is written before the test, so a failed copy leaves the caller holding null.
    return *clone ? Ok : OutOfMemory;
}

// Deletion skips CheckRunning; only a null brush is refused.
Status WINAPI GdipDeleteBrush(GpBrush* brush)
{
    if (!brush)
        return InvalidParameter;
    delete brush;
    return Ok;
}

Status WINAPI GdipGetBrushType(GpBrush* brush, BrushType* type)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    BrushObject* object = AsBrushObject(brush);
    if (!object || !type)
        return InvalidParameter;
    *type = object->Type();
    return Ok;
}

Status WINAPI GdipCreateSolidFill(ARGB color, GpSolidFill** brush)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!brush)
        return InvalidParameter;
    *brush = NewSolidFill(color);
    return *brush ? Ok : OutOfMemory;
}

Status WINAPI GdipSetSolidFillColor(GpSolidFill* brush, ARGB color)
{
    if (Status s = CheckSolid(brush, brush); s != Ok)
        return s;
    static_cast<SolidFillObject*>(brush)->color = color;
    return Ok;
}

Status WINAPI GdipGetSolidFillColor(GpSolidFill* brush, ARGB* color)
{
    if (Status s = CheckSolid(brush, color); s != Ok)
        return s;
    *color = static_cast<SolidFillObject*>(brush)->color;
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
