// Pens: width, caps, joins, dash pattern, alignment, colour and brush.
#include <cmath>

#include "gdiplus_brush_object.h"
#include "gdiplus_pen_object.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace {

// Two separate ranges of the enumeration are accepted: the plain caps Flat through Triangle and
// the anchor caps NoAnchor through ArrowAnchor. Any value outside both ranges is rejected.
bool IsValidLineCap(LineCap cap)
{
    return (cap >= LineCapFlat && cap <= LineCapTriangle) || (cap >= LineCapNoAnchor && cap <= LineCapArrowAnchor);
}
bool IsValidDashCap(DashCap cap) { return cap == DashCapFlat || cap == DashCapRound || cap == DashCapTriangle; }
// UnitDisplay is excluded on its own, although it falls inside the World to Millimeter range.
bool IsValidUnit(Unit unit) { return unit >= UnitWorld && unit <= UnitMillimeter && unit != UnitDisplay; }

// The start-up check comes first, so a call made while GDI+ is not running reports that status
// even when the pen is null.
Status CheckPen(const GpPen* pen)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    return pen ? Ok : InvalidParameter;
}

// The pen and an out-pointer (or input array) the call needs.
Status CheckPen(const GpPen* pen, const void* out)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    return out ? Ok : InvalidParameter;
}

// The pattern each named style stands for, in multiples of the width.
bool SetNamedPattern(GpPen* pen, DashStyle style)
{
    // Each pattern lists on and off lengths in turn, starting with a dash. They are multiples of
    // the width, so at width 2 the Dash pattern gives a 6-unit dash and then a 2-unit gap.
    static const REAL kDash[] = {3, 1};
    static const REAL kDot[] = {1, 1};
    static const REAL kDashDot[] = {3, 1, 1, 1};
    static const REAL kDashDotDot[] = {3, 1, 1, 1, 1, 1};
    switch (style) {
    case DashStyleSolid:
        // Solid is stored as an empty array, so GdipGetPenDashCount then reports 0.
        pen->dashes.Clear();
        return true;
    case DashStyleDash:
        // Assign returns false when it cannot allocate. The caller turns that into OutOfMemory and
        // leaves dashStyle unchanged.
        return pen->dashes.Assign(kDash, 2);
    case DashStyleDot:
        return pen->dashes.Assign(kDot, 2);
    case DashStyleDashDot:
        return pen->dashes.Assign(kDashDot, 4);
    case DashStyleDashDotDot:
        return pen->dashes.Assign(kDashDotDot, 6);
    default:
        // Custom keeps whatever array the pen already holds. For example, setting Custom after
        // Dash keeps {3, 1}.
        return true;  // Custom keeps its pattern
    }
}

// Both create entries use this helper. It clears *pen before validating, so the caller sees null
// on every failure after the null check. Only NaN and infinite widths are rejected; zero and
// negative widths are stored.
Status NewPen(REAL width, Unit unit, GpPen** pen)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!pen)
        return InvalidParameter;
    *pen = nullptr;
    if (!IsValidUnit(unit) || !std::isfinite(width))
        return InvalidParameter;
    *pen = NewObject<GpPen>(Kind::Pen);
    // A null result from NewObject is reported as OutOfMemory.
    if (!*pen)
        return OutOfMemory;
    (*pen)->width = width;
    (*pen)->unit = unit;
    return Ok;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipCreatePen1(ARGB color, REAL width, Unit unit, GpPen** pen)
{
    if (Status s = NewPen(width, unit, pen); s != Ok)
        return s;
    (*pen)->color = color;
    return Ok;
}

Status WINAPI GdipCreatePen2(GpBrush* brush, REAL width, Unit unit, GpPen** pen)
{
    // The running state is checked before the brush, so not-running wins over a null brush. A null
    // brush still clears *pen when the out-pointer is given.
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!brush) {
        if (pen)
            *pen = nullptr;
        return InvalidParameter;
    }
    if (Status s = NewPen(width, unit, pen); s != Ok)
        return s;
    // A solid brush becomes a plain colour and any other brush is cloned. On failure the new pen
    // is deleted, so the caller never receives a pen without its fill.
    Status status = GdipSetPenBrushFill(*pen, brush);
    if (status != Ok) {
        delete *pen;
        *pen = nullptr;
    }
    return status;
}

// Values are copied one field at a time because GpPen cannot be copy-constructed. The brush is
// copied with its own Clone, so each pen owns a separate brush.
Status WINAPI GdipClonePen(GpPen* pen, GpPen** clone)
{
    if (Status s = CheckPen(pen, clone); s != Ok)
        return s;
    *clone = nullptr;
    GpPen* copy = NewObject<GpPen>(Kind::Pen);
    if (!copy)
        return OutOfMemory;
    copy->width = pen->width;
    copy->unit = pen->unit;
    copy->startCap = pen->startCap;
    copy->endCap = pen->endCap;
    copy->dashCap = pen->dashCap;
    copy->lineJoin = pen->lineJoin;
    copy->miterLimit = pen->miterLimit;
    copy->alignment = pen->alignment;
    copy->dashStyle = pen->dashStyle;
    copy->dashOffset = pen->dashOffset;
    copy->color = pen->color;
    // The dash array is copied first; if that fails, the brush is not cloned. Deleting copy also
    // frees a cloned brush, because the destructor deletes it.
    bool copied = copy->dashes.CopyFrom(pen->dashes);
    if (copied && pen->brush) {
        copy->brush = AsBrushObject(pen->brush)->Clone();
        copied = copy->brush != nullptr;
    }
    if (!copied) {
        delete copy;
        return OutOfMemory;
    }
    *clone = copy;
    return Ok;
}

Status WINAPI GdipDeletePen(GpPen* pen)
{
    // There is no running-state check here; only a null pen is rejected.
    if (!pen)
        return InvalidParameter;
    delete pen;
    return Ok;
}

Status WINAPI GdipSetPenWidth(GpPen* pen, REAL width)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    // Zero and negative widths are stored; only NaN and infinite widths are rejected.
    if (!std::isfinite(width))
        return InvalidParameter;
    pen->width = width;
    return Ok;
}

Status WINAPI GdipGetPenWidth(GpPen* pen, REAL* width)
{
    return ReadField(pen, width, &GpPen::width);
}

Status WINAPI GdipGetPenUnit(GpPen* pen, Unit* unit)
{
    return ReadField(pen, unit, &GpPen::unit);
}

Status WINAPI GdipSetPenLineCap197819(GpPen* pen, LineCap startCap, LineCap endCap, DashCap dashCap)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    // All three caps are validated before any is written, so one bad argument leaves every cap
    // unchanged.
    if (!IsValidLineCap(startCap) || !IsValidLineCap(endCap) || !IsValidDashCap(dashCap))
        return InvalidParameter;
    pen->startCap = startCap;
    pen->endCap = endCap;
    pen->dashCap = dashCap;
    return Ok;
}

Status WINAPI GdipSetPenStartCap(GpPen* pen, LineCap startCap)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    // The single-cap setters pass the other two current caps back in, so validation stays in one
    // place. CheckPen must run first because pen->endCap is read before the call.
    return GdipSetPenLineCap197819(pen, startCap, pen->endCap, pen->dashCap);
}

Status WINAPI GdipSetPenEndCap(GpPen* pen, LineCap endCap)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    return GdipSetPenLineCap197819(pen, pen->startCap, endCap, pen->dashCap);
}

Status WINAPI GdipSetPenDashCap197819(GpPen* pen, DashCap dashCap)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    return GdipSetPenLineCap197819(pen, pen->startCap, pen->endCap, dashCap);
}

Status WINAPI GdipGetPenStartCap(GpPen* pen, LineCap* startCap)
{
    return ReadField(pen, startCap, &GpPen::startCap);
}

Status WINAPI GdipGetPenEndCap(GpPen* pen, LineCap* endCap)
{
    return ReadField(pen, endCap, &GpPen::endCap);
}

Status WINAPI GdipGetPenDashCap197819(GpPen* pen, DashCap* dashCap)
{
    return ReadField(pen, dashCap, &GpPen::dashCap);
}

Status WINAPI GdipSetPenLineJoin(GpPen* pen, LineJoin lineJoin)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    // Only values from Miter through MiterClipped are accepted.
    if (lineJoin < LineJoinMiter || lineJoin > LineJoinMiterClipped)
        return InvalidParameter;
    pen->lineJoin = lineJoin;
    return Ok;
}

Status WINAPI GdipGetPenLineJoin(GpPen* pen, LineJoin* lineJoin)
{
    return ReadField(pen, lineJoin, &GpPen::lineJoin);
}

Status WINAPI GdipSetPenMiterLimit(GpPen* pen, REAL miterLimit)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    if (std::isnan(miterLimit))
        return InvalidParameter;
    // NaN is rejected and +infinity is kept. Values below 1 are clamped, so 0.5 is stored as 1.
    pen->miterLimit = miterLimit < 1 ? 1 : miterLimit;
    return Ok;
}

Status WINAPI GdipGetPenMiterLimit(GpPen* pen, REAL* miterLimit)
{
    return ReadField(pen, miterLimit, &GpPen::miterLimit);
}

Status WINAPI GdipSetPenMode(GpPen* pen, PenAlignment penMode)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    // Only Center and Inset are accepted; any other alignment is rejected.
    if (penMode != PenAlignmentCenter && penMode != PenAlignmentInset)
        return InvalidParameter;
    pen->alignment = penMode;
    return Ok;
}

Status WINAPI GdipGetPenMode(GpPen* pen, PenAlignment* penMode)
{
    return ReadField(pen, penMode, &GpPen::alignment);
}

Status WINAPI GdipSetPenColor(GpPen* pen, ARGB argb)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    // Setting a colour discards any brush. A null brush is what marks the pen as a solid-colour
    // pen.
    delete pen->brush;
    pen->brush = nullptr;
    pen->color = argb;
    return Ok;
}

Status WINAPI GdipGetPenColor(GpPen* pen, ARGB* argb)
{
    if (Status s = CheckPen(pen, argb); s != Ok)
        return s;
    // While a brush fill is set the stored colour is not reported, and argb is left untouched.
    if (pen->brush)
        return WrongState;
    *argb = pen->color;
    return Ok;
}

Status WINAPI GdipSetPenBrushFill(GpPen* pen, GpBrush* brush)
{
    if (Status s = CheckPen(pen, brush); s != Ok)
        return s;
    BrushObject* object = AsBrushObject(brush);
    if (!object)
        return InvalidParameter;
    // A solid brush collapses to its colour, so brush stays null for solid fills and
    // GdipGetPenColor keeps working. Other brushes are cloned before the old brush is deleted, so
    // OutOfMemory leaves the previous fill in place.
    if (object->Type() == BrushTypeSolidColor)
        return GdipSetPenColor(pen, static_cast<SolidFillObject*>(object)->color);
    GpBrush* copy = object->Clone();
    if (!copy)
        return OutOfMemory;
    delete pen->brush;
    pen->brush = copy;
    return Ok;
}

Status WINAPI GdipGetPenBrushFill(GpPen* pen, GpBrush** brush)
{
    if (Status s = CheckPen(pen, brush); s != Ok)
        return s;
    *brush = pen->brush ? AsBrushObject(pen->brush)->Clone() : NewSolidFill(pen->color);
    return *brush ? Ok : OutOfMemory;
}

Status WINAPI GdipGetPenFillType(GpPen* pen, PenType* type)
{
    if (Status s = CheckPen(pen, type); s != Ok)
        return s;
    *type = pen->brush ? static_cast<PenType>(AsBrushObject(pen->brush)->Type()) : PenTypeSolidColor;
    return Ok;
}

Status WINAPI GdipSetPenDashStyle(GpPen* pen, DashStyle dashStyle)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    if (dashStyle < DashStyleSolid || dashStyle > DashStyleCustom)
        return InvalidParameter;
    // The pattern is replaced before dashStyle is written, so OutOfMemory leaves the style as it
    // was.
    if (!SetNamedPattern(pen, dashStyle))
        return OutOfMemory;
    pen->dashStyle = dashStyle;
    return Ok;
}

Status WINAPI GdipGetPenDashStyle(GpPen* pen, DashStyle* dashStyle)
{
    return ReadField(pen, dashStyle, &GpPen::dashStyle);
}

Status WINAPI GdipSetPenDashOffset(GpPen* pen, REAL offset)
{
    if (Status s = CheckPen(pen); s != Ok)
        return s;
    if (!std::isfinite(offset))
        return InvalidParameter;
    pen->dashOffset = offset;
    return Ok;
}

Status WINAPI GdipGetPenDashOffset(GpPen* pen, REAL* offset)
{
    return ReadField(pen, offset, &GpPen::dashOffset);
}

Status WINAPI GdipSetPenDashArray(GpPen* pen, const REAL* dash, INT count)
{
    if (Status s = CheckPen(pen, dash); s != Ok)
        return s;
    if (count <= 0)
        return InvalidParameter;
    // The whole array is checked before anything is replaced, so one bad entry keeps the old
    // pattern; for example, {2, 0} is rejected. Any successful set makes the style Custom.
    for (INT i = 0; i < count; ++i) {
        // Writing the test as !(x > 0) also rejects NaN, which fails every comparison.
        if (!(dash[i] > 0) || !std::isfinite(dash[i]))
            return InvalidParameter;
    }
    if (!pen->dashes.Assign(dash, static_cast<size_t>(count)))
        return OutOfMemory;
    pen->dashStyle = DashStyleCustom;
    return Ok;
}

Status WINAPI GdipGetPenDashCount(GpPen* pen, INT* count)
{
    if (Status s = CheckPen(pen, count); s != Ok)
        return s;
    *count = static_cast<INT>(pen->dashes.Size());
    return Ok;
}

Status WINAPI GdipGetPenDashArray(GpPen* pen, REAL* dash, INT count)
{
    if (Status s = CheckPen(pen, dash); s != Ok)
        return s;
    // The dash pointer must be non-null even when count is 0. An empty pattern with count 0
    // succeeds and writes nothing.
    if (count < 0)
        return InvalidParameter;
    // Count must be at least the pattern length. A larger count is accepted, and entries past the
    // pattern are left untouched.
    if (static_cast<size_t>(count) < pen->dashes.Size())
        return InsufficientBuffer;
    for (size_t i = 0; i < pen->dashes.Size(); ++i)
        dash[i] = pen->dashes[i];
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
