/*
 * Wraps a native pen handle owned by each object. The constructors create it with widths in
 * UnitWorld, the destructor deletes it, copying is disabled, and Clone makes a separate native
 * copy. Setters forward to their flat call and return the status after SetStatus. Value getters
 * seed a local with a default, let the flat call overwrite it and return it, so a failed call
 * yields that default. GetBrush wraps the pen's brush in a new Brush the caller owns. GraphicsPath
 * is a friend so its widen, bounds and outline calls can reach nativePen.
 */
#pragma once
// Gdiplus::Pen: width, caps, joins, dash pattern, alignment and the colour
// or brush a path is stroked with. Widths are in world units; dash lengths
// and the dash offset in multiples of the width.
#include <new>

#include "winplat/gdiplus_brush.h"
#include "winplat/gdiplus_flat.h"

namespace Gdiplus {

class Pen : public GdiplusObjectStatus
{
public:
    Pen(const Color& color, REAL width = 1.0f)
    {
        lastResult = DllExports::GdipCreatePen1(color.GetValue(), width, UnitWorld, &nativePen);
    }
    Pen(const Brush* brush, REAL width = 1.0f)
    {
        // A null brush is passed on as a null native brush rather than dereferenced.
        lastResult = DllExports::GdipCreatePen2(brush ? brush->nativeBrush : nullptr, width, UnitWorld, &nativePen);
    }
    virtual ~Pen() { DllExports::GdipDeletePen(nativePen); }
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;

    // A copy, or null when it cannot be made.
    Pen* Clone() const
    {
        GpPen* clone = nullptr;
        Status status = DllExports::GdipClonePen(nativePen, &clone);
        return AdoptClone(status, clone, DllExports::GdipDeletePen,
                          [](GpPen* native) { return new (std::nothrow) Pen(native, Ok); });
    }

    Status SetWidth(REAL width) { return SetStatus(DllExports::GdipSetPenWidth(nativePen, width)); }
    REAL GetWidth() const
    {
        REAL width = 1.0f;
        SetStatus(DllExports::GdipGetPenWidth(nativePen, &width));
        return width;
    }
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap)
    {
        // Sets the start cap, end cap and dash cap in a single call, unlike the three separate
        // setters below.
        return SetStatus(DllExports::GdipSetPenLineCap197819(nativePen, startCap, endCap, dashCap));
    }
    Status SetStartCap(LineCap startCap) { return SetStatus(DllExports::GdipSetPenStartCap(nativePen, startCap)); }
    Status SetEndCap(LineCap endCap) { return SetStatus(DllExports::GdipSetPenEndCap(nativePen, endCap)); }
    Status SetDashCap(DashCap dashCap) { return SetStatus(DllExports::GdipSetPenDashCap197819(nativePen, dashCap)); }
    LineCap GetStartCap() const
    {
        LineCap cap = LineCapFlat;
        SetStatus(DllExports::GdipGetPenStartCap(nativePen, &cap));
        return cap;
    }
    LineCap GetEndCap() const
    {
        LineCap cap = LineCapFlat;
        SetStatus(DllExports::GdipGetPenEndCap(nativePen, &cap));
        return cap;
    }
    DashCap GetDashCap() const
    {
        DashCap cap = DashCapFlat;
        SetStatus(DllExports::GdipGetPenDashCap197819(nativePen, &cap));
        return cap;
    }
    Status SetLineJoin(LineJoin lineJoin) { return SetStatus(DllExports::GdipSetPenLineJoin(nativePen, lineJoin)); }
    LineJoin GetLineJoin() const
    {
        LineJoin join = LineJoinMiter;
        SetStatus(DllExports::GdipGetPenLineJoin(nativePen, &join));
        return join;
    }
    Status SetMiterLimit(REAL miterLimit)
    {
        return SetStatus(DllExports::GdipSetPenMiterLimit(nativePen, miterLimit));
    }
    REAL GetMiterLimit() const
    {
        // 10 is what comes back when the query does not write a limit.
        REAL limit = 10.0f;
        SetStatus(DllExports::GdipGetPenMiterLimit(nativePen, &limit));
        return limit;
    }
    // The flat API calls the alignment the pen mode; PenAlignmentCenter is the getter's fallback.
    Status SetAlignment(PenAlignment alignment) { return SetStatus(DllExports::GdipSetPenMode(nativePen, alignment)); }
    PenAlignment GetAlignment() const
    {
        PenAlignment alignment = PenAlignmentCenter;
        SetStatus(DllExports::GdipGetPenMode(nativePen, &alignment));
        return alignment;
    }
    Status SetColor(const Color& color) { return SetStatus(DllExports::GdipSetPenColor(nativePen, color.GetValue())); }
    Status GetColor(Color* color) const
    {
        if (!color)
            return SetStatus(InvalidParameter);
        // The caller's colour is changed only when the read succeeds; on failure it keeps its
        // earlier value.
        ARGB argb = 0;
        Status status = SetStatus(DllExports::GdipGetPenColor(nativePen, &argb));
        if (status == Ok)
            color->SetValue(argb);
        return status;
    }
    Status SetBrush(const Brush* brush)
    {
        return SetStatus(DllExports::GdipSetPenBrushFill(nativePen, brush ? brush->nativeBrush : nullptr));
    }
    // A copy of the pen's brush in the class of its type, for the caller to
    // delete; null on failure.
    Brush* GetBrush() const
    {
        GpBrush* brush = nullptr;
        if (SetStatus(DllExports::GdipGetPenBrushFill(nativePen, &brush)) != Ok)
            return nullptr;
        // A null from Brush::Wrap is recorded as OutOfMemory and passed back to the caller.
        Brush* result = Brush::Wrap(brush);
        if (!result)
            SetStatus(OutOfMemory);
        return result;
    }
    PenType GetPenType() const
    {
        PenType type = PenTypeUnknown;
        SetStatus(DllExports::GdipGetPenFillType(nativePen, &type));
        return type;
    }
    Status SetDashStyle(DashStyle dashStyle)
    {
        return SetStatus(DllExports::GdipSetPenDashStyle(nativePen, dashStyle));
    }
    DashStyle GetDashStyle() const
    {
        DashStyle style = DashStyleSolid;
        SetStatus(DllExports::GdipGetPenDashStyle(nativePen, &style));
        return style;
    }
    Status SetDashOffset(REAL dashOffset)
    {
        return SetStatus(DllExports::GdipSetPenDashOffset(nativePen, dashOffset));
    }
    REAL GetDashOffset() const
    {
        REAL offset = 0;
        SetStatus(DllExports::GdipGetPenDashOffset(nativePen, &offset));
        return offset;
    }
    // Entries are in multiples of the pen width: with width 2, the pattern {3, 1} draws dashes 6
    // units long and gaps 2 units long.
    Status SetDashPattern(const REAL* dashArray, INT count)
    {
        return SetStatus(DllExports::GdipSetPenDashArray(nativePen, dashArray, count));
    }
    INT GetDashPatternCount() const
    {
        INT count = 0;
        SetStatus(DllExports::GdipGetPenDashCount(nativePen, &count));
        return count;
    }
    // Size dashArray from GetDashPatternCount first; count is passed on as the array's length.
    Status GetDashPattern(REAL* dashArray, INT count) const
    {
        return SetStatus(DllExports::GdipGetPenDashArray(nativePen, dashArray, count));
    }

protected:
    // Adopts an existing native pen with a given status, as Clone's lambda does; the destructor
    // will delete it.
    Pen(GpPen* native, Status status) : GdiplusObjectStatus(status), nativePen(native) {}

    GpPen* nativePen = nullptr;

    friend class GraphicsPath;
};

}  // namespace Gdiplus
