/*
 * Wraps native GDI+ brushes in C++ classes whose calls record failures through
 * GdiplusObjectStatus. The public constructors create the native brush and assign its creation
 * status straight to lastResult, while every other member passes the flat function's result
 * through SetStatus. GradientBrush gives linear and path gradients one set of blend, preset-blend
 * and wrap-mode members by calling its flat functions through a table struct. Clone goes through
 * CloneAs, which copies the native brush and adopts the copy into a new wrapper of the named
 * class. Brush::Wrap instead chooses the wrapper class from the type the native brush reports.
 */
#pragma once
// Gdiplus brushes: Brush (the base), SolidBrush, LinearGradientBrush and
// PathGradientBrush. Each object owns one native brush; Clone makes an
// independent copy of the same class.
#include <new>

#include "winplat/gdiplus_flat.h"
#include "winplat/gdiplus_matrix.h"

namespace Gdiplus {

class GraphicsPath;

// Colours handed to the flat API as ARGB values: a temporary array the
// wrappers fill from (or copy back to) Color arrays.
class GdiplusArgbArray
{
public:
    // A count of zero or less allocates nothing, and the nothrow new answers null instead of
    // throwing, so callers test Get() for null before use; the members below reject count <= 0
    // first, so null then means out of memory.
    explicit GdiplusArgbArray(INT count) : values(count > 0 ? new (std::nothrow) ARGB[count] : nullptr) {}
    ~GdiplusArgbArray() { delete[] values; }
    // Copying is deleted so the buffer has one owner and is freed exactly once.
    GdiplusArgbArray(const GdiplusArgbArray&) = delete;
    GdiplusArgbArray& operator=(const GdiplusArgbArray&) = delete;

    ARGB* Get() const { return values; }
    // Precondition: values is non-null and count is no larger than the count the array was built
    // with.
    void Fill(const Color* colors, INT count)
    {
        for (INT i = 0; i < count; ++i)
            values[i] = colors[i].GetValue();
    }
    void CopyTo(Color* colors, INT count) const
    {
        for (INT i = 0; i < count; ++i)
            colors[i].SetValue(values[i]);
    }

private:
    ARGB* values;
};

class Brush : public GdiplusObjectStatus
{
public:
    // Runs for every brush, also one whose construction left nativeBrush null; the base contract
    // allows this deletion even after the last GdiplusShutdown.
    virtual ~Brush() { DllExports::GdipDeleteBrush(nativeBrush); }
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;

    // A copy of the same class, or null when it cannot be made.
    virtual Brush* Clone() const { return CloneAs<Brush>(); }
    BrushType GetType() const
    {
        // -1 names no BrushType member, so a failed query that leaves type unwritten answers a
        // value no caller mistakes for a real type.
        BrushType type = static_cast<BrushType>(-1);
        SetStatus(DllExports::GdipGetBrushType(nativeBrush, &type));
        return type;
    }

protected:
    // Leaves nativeBrush null and the status Ok; subclass constructors then assign lastResult and
    // call SetNativeBrush.
    Brush() = default;
    // Adopts an existing native brush, as Wrap and CloneAs do; the wrapper then owns and deletes
    // it.
    Brush(GpBrush* native, Status status) : GdiplusObjectStatus(status), nativeBrush(native) {}
    void SetNativeBrush(GpBrush* native) { nativeBrush = native; }

    // Wraps a native brush in the C++ class of its type; deletes it and
    // answers null when the wrapper cannot be allocated.
    static Brush* Wrap(GpBrush* native);

    // T needs a (GpBrush*, Status) constructor that Brush can reach, which is why each subclass
    // befriends Brush. The lambda passes Ok because AdoptClone has already recorded the clone's
    // status on this object; a failed clone answers null.
    template <typename T>
    T* CloneAs() const
    {
        GpBrush* clone = nullptr;
        Status status = DllExports::GdipCloneBrush(nativeBrush, &clone);
        return AdoptClone(status, clone, DllExports::GdipDeleteBrush,
                          [](GpBrush* native) { return new (std::nothrow) T(native, Ok); });
    }

    GpBrush* nativeBrush = nullptr;

    // Grants Pen access to nativeBrush and the protected members.
    friend class Pen;
};

class SolidBrush : public Brush
{
public:
    // Assigning lastResult directly keeps the creation status, Ok included, for GetLastStatus;
    // brush starts null, so a failed creation that writes nothing leaves the object without a
    // native brush.
    SolidBrush(const Color& color)
    {
        GpSolidFill* brush = nullptr;
        lastResult = DllExports::GdipCreateSolidFill(color.GetValue(), &brush);
        SetNativeBrush(brush);
    }
    SolidBrush* Clone() const override { return CloneAs<SolidBrush>(); }
    Status GetColor(Color* color) const
    {
        if (!color)
            return SetStatus(InvalidParameter);
        ARGB argb = 0;
        // color is written only on Ok, so on failure the caller's Color keeps its old value.
        Status status = SetStatus(DllExports::GdipGetSolidFillColor(Native(), &argb));
        if (status == Ok)
            color->SetValue(argb);
        return status;
    }
    Status SetColor(const Color& color)
    {
        return SetStatus(DllExports::GdipSetSolidFillColor(Native(), color.GetValue()));
    }

protected:
    // The adopting constructor used by Wrap and CloneAs, reachable through the friend declaration
    // below.
    SolidBrush(GpBrush* native, Status status) : Brush(native, status) {}
    // The cast holds because this class's native brush is a solid fill, created here, cloned from
    // one, or adopted by Wrap after its type reported solid colour.
    GpSolidFill* Native() const { return static_cast<GpSolidFill*>(nativeBrush); }

    friend class Brush;
};

// Blend and preset-blend members shared by the two gradient classes; Flat
// names the flat functions of one gradient kind.
template <typename Native, typename Flat>
class GradientBrush : public Brush
{
public:
    // The factor and position arrays of count entries go straight through; checking them is left
    // to the flat function.
    Status SetBlend(const REAL* blendFactors, const REAL* blendPositions, INT count)
    {
        return SetStatus(Flat::SetBlend(Get(), blendFactors, blendPositions, count));
    }
    // Answers 0 when the query fails; the status is kept for GetLastStatus.
    INT GetBlendCount() const
    {
        INT count = 0;
        SetStatus(Flat::GetBlendCount(Get(), &count));
        return count;
    }
    Status GetBlend(REAL* blendFactors, REAL* blendPositions, INT count) const
    {
        return SetStatus(Flat::GetBlend(Get(), blendFactors, blendPositions, count));
    }
    // The flat API takes ARGB values, so the colours are converted into a temporary buffer that is
    // freed on return; null colours or a non-positive count are refused before allocating.
    Status SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, INT count)
    {
        if (!presetColors || count <= 0)
            return SetStatus(InvalidParameter);
        GdiplusArgbArray argb(count);
        if (!argb.Get())
            return SetStatus(OutOfMemory);
        argb.Fill(presetColors, count);
        return SetStatus(Flat::SetPresetBlend(Get(), argb.Get(), blendPositions, count));
    }
    INT GetInterpolationColorCount() const
    {
        INT count = 0;
        SetStatus(Flat::GetPresetBlendCount(Get(), &count));
        return count;
    }
    Status GetInterpolationColors(Color* presetColors, REAL* blendPositions, INT count) const
    {
        if (!presetColors || count <= 0)
            return SetStatus(InvalidParameter);
        GdiplusArgbArray argb(count);
        if (!argb.Get())
            return SetStatus(OutOfMemory);
        // presetColors is filled only on Ok, so a failed call leaves the caller's array untouched.
        Status status = SetStatus(Flat::GetPresetBlend(Get(), argb.Get(), blendPositions, count));
        if (status == Ok)
            argb.CopyTo(presetColors, count);
        return status;
    }
    Status SetWrapMode(WrapMode wrapMode) { return SetStatus(Flat::SetWrapMode(Get(), wrapMode)); }
    WrapMode GetWrapMode() const
    {
        // WrapModeTile is what a failed query answers.
        WrapMode mode = WrapModeTile;
        SetStatus(Flat::GetWrapMode(Get(), &mode));
        return mode;
    }

protected:
    GradientBrush() = default;
    GradientBrush(GpBrush* native, Status status) : Brush(native, status) {}
    Native* Get() const { return static_cast<Native*>(nativeBrush); }
};

// Binds the linear-gradient flat functions at compile time; GradientBrush calls each as
// Flat::Name(Get(), ...), so each first parameter must take a GpLineGradient pointer.
struct GdiplusLineGradientFlat {
    static constexpr auto SetBlend = DllExports::GdipSetLineBlend;
    static constexpr auto GetBlendCount = DllExports::GdipGetLineBlendCount;
    static constexpr auto GetBlend = DllExports::GdipGetLineBlend;
    static constexpr auto SetPresetBlend = DllExports::GdipSetLinePresetBlend;
    static constexpr auto GetPresetBlendCount = DllExports::GdipGetLinePresetBlendCount;
    static constexpr auto GetPresetBlend = DllExports::GdipGetLinePresetBlend;
    static constexpr auto SetWrapMode = DllExports::GdipSetLineWrapMode;
    static constexpr auto GetWrapMode = DllExports::GdipGetLineWrapMode;
};

struct GdiplusPathGradientFlat {
    static constexpr auto SetBlend = DllExports::GdipSetPathGradientBlend;
    static constexpr auto GetBlendCount = DllExports::GdipGetPathGradientBlendCount;
    static constexpr auto GetBlend = DllExports::GdipGetPathGradientBlend;
    static constexpr auto SetPresetBlend = DllExports::GdipSetPathGradientPresetBlend;
    static constexpr auto GetPresetBlendCount = DllExports::GdipGetPathGradientPresetBlendCount;
    static constexpr auto GetPresetBlend = DllExports::GdipGetPathGradientPresetBlend;
    static constexpr auto SetWrapMode = DllExports::GdipSetPathGradientWrapMode;
    static constexpr auto GetWrapMode = DllExports::GdipGetPathGradientWrapMode;
};

// A gradient along the line from point1 to point2 (or across a rectangle),
// tiled beyond its ends.
class LinearGradientBrush : public GradientBrush<GpLineGradient, GdiplusLineGradientFlat>
{
public:
    // Both constructors fix the wrap mode to WrapModeTile; SetWrapMode changes it later.
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2)
    {
        GpLineGradient* brush = nullptr;
        lastResult = DllExports::GdipCreateLineBrush(&point1, &point2, color1.GetValue(), color2.GetValue(),
                                                     WrapModeTile, &brush);
        SetNativeBrush(brush);
    }
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode)
    {
        GpLineGradient* brush = nullptr;
        lastResult = DllExports::GdipCreateLineBrushFromRect(&rect, color1.GetValue(), color2.GetValue(), mode,
                                                             WrapModeTile, &brush);
        SetNativeBrush(brush);
    }
    LinearGradientBrush* Clone() const override { return CloneAs<LinearGradientBrush>(); }

    Status SetLinearColors(const Color& color1, const Color& color2)
    {
        return SetStatus(DllExports::GdipSetLineColors(Get(), color1.GetValue(), color2.GetValue()));
    }
    // colors: room for two.
    Status GetLinearColors(Color* colors) const
    {
        if (!colors)
            return SetStatus(InvalidParameter);
        // Zero-initialised so nothing unset is read; both colours are copied only on Ok.
        ARGB argb[2] = {};
        Status status = SetStatus(DllExports::GdipGetLineColors(Get(), argb));
        if (status == Ok) {
            colors[0].SetValue(argb[0]);
            colors[1].SetValue(argb[1]);
        }
        return status;
    }
    Status GetRectangle(RectF* rect) const { return SetStatus(DllExports::GdipGetLineRect(Get(), rect)); }

    Status SetTransform(const Matrix* matrix)
    {
        // A null matrix is passed on as a null native matrix, and the flat function decides the
        // result.
        return SetStatus(DllExports::GdipSetLineTransform(Get(), matrix ? matrix->nativeMatrix : nullptr));
    }
    Status GetTransform(Matrix* matrix) const
    {
        return SetStatus(DllExports::GdipGetLineTransform(Get(), matrix ? matrix->nativeMatrix : nullptr));
    }
    Status ResetTransform() { return SetStatus(DllExports::GdipResetLineTransform(Get())); }
    // With MatrixOrderPrepend the given matrix is applied before the current transform.
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(
            DllExports::GdipMultiplyLineTransform(Get(), matrix ? matrix->nativeMatrix : nullptr, order));
    }
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(DllExports::GdipTranslateLineTransform(Get(), dx, dy, order));
    }
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(DllExports::GdipScaleLineTransform(Get(), sx, sy, order));
    }
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(DllExports::GdipRotateLineTransform(Get(), angle, order));
    }

protected:
    LinearGradientBrush(GpBrush* native, Status status) : GradientBrush(native, status) {}

    friend class Brush;
};

// A gradient from a centre point out to a boundary (points or a path),
// clamped outside the boundary unless told otherwise.
class PathGradientBrush : public GradientBrush<GpPathGradient, GdiplusPathGradientFlat>
{
public:
    // points and count go through unchecked here; the clamp default leaves the area outside the
    // boundary unpainted by tiling.
    PathGradientBrush(const PointF* points, INT count, WrapMode wrapMode = WrapModeClamp)
    {
        GpPathGradient* brush = nullptr;
        lastResult = DllExports::GdipCreatePathGradient(points, count, wrapMode, &brush);
        SetNativeBrush(brush);
    }
    // Defined in gdiplus_path.h, where GraphicsPath is complete.
    PathGradientBrush(const GraphicsPath* path);
    PathGradientBrush* Clone() const override { return CloneAs<PathGradientBrush>(); }

    Status GetCenterColor(Color* color) const
    {
        if (!color)
            return SetStatus(InvalidParameter);
        ARGB argb = 0;
        Status status = SetStatus(DllExports::GdipGetPathGradientCenterColor(Get(), &argb));
        if (status == Ok)
            color->SetValue(argb);
        return status;
    }
    Status SetCenterColor(const Color& color)
    {
        return SetStatus(DllExports::GdipSetPathGradientCenterColor(Get(), color.GetValue()));
    }
    Status GetCenterPoint(PointF* point) const
    {
        return SetStatus(DllExports::GdipGetPathGradientCenterPoint(Get(), point));
    }
    Status SetCenterPoint(const PointF& point)
    {
        return SetStatus(DllExports::GdipSetPathGradientCenterPoint(Get(), &point));
    }
    INT GetPointCount() const
    {
        INT count = 0;
        SetStatus(DllExports::GdipGetPathGradientPointCount(Get(), &count));
        return count;
    }
    INT GetSurroundColorCount() const
    {
        INT count = 0;
        SetStatus(DllExports::GdipGetPathGradientSurroundColorCount(Get(), &count));
        return count;
    }
    // *count in: the colours given; out: the colours set.
    Status SetSurroundColors(const Color* colors, INT* count)
    {
        // *count is read to size the buffer before the call, and the flat function writes the
        // number of colours it set back through the same pointer.
        if (!colors || !count || *count <= 0)
            return SetStatus(InvalidParameter);
        GdiplusArgbArray argb(*count);
        if (!argb.Get())
            return SetStatus(OutOfMemory);
        argb.Fill(colors, *count);
        return SetStatus(DllExports::GdipSetPathGradientSurroundColorsWithCount(Get(), argb.Get(), count));
    }
    // *count in: room in colors; out: the colours copied.
    Status GetSurroundColors(Color* colors, INT* count) const
    {
        if (!colors || !count || *count <= 0)
            return SetStatus(InvalidParameter);
        GdiplusArgbArray argb(*count);
        if (!argb.Get())
            return SetStatus(OutOfMemory);
        // CopyTo uses *count as the flat function left it, so only the colours it reported are
        // copied into colors.
        Status status = SetStatus(DllExports::GdipGetPathGradientSurroundColorsWithCount(Get(), argb.Get(), count));
        if (status == Ok)
            argb.CopyTo(colors, *count);
        return status;
    }
    Status GetRectangle(RectF* rect) const { return SetStatus(DllExports::GdipGetPathGradientRect(Get(), rect)); }

protected:
    PathGradientBrush(GpBrush* native, Status status) : GradientBrush(native, status) {}

    friend class Brush;
};

// If the type query fails, no wrapper is made. Types without a class of their own, such as hatch
// or texture fills, get a plain Brush. A null answer means the native brush has already been
// deleted, so the caller must not delete it again.
inline Brush* Brush::Wrap(GpBrush* native)
{
    BrushType type = BrushTypeSolidColor;
    Brush* result = nullptr;
    if (DllExports::GdipGetBrushType(native, &type) == Ok) {
        switch (type) {
        case BrushTypeSolidColor:
            result = new (std::nothrow) SolidBrush(native, Ok);
            break;
        case BrushTypeLinearGradient:
            result = new (std::nothrow) LinearGradientBrush(native, Ok);
            break;
        case BrushTypePathGradient:
            result = new (std::nothrow) PathGradientBrush(native, Ok);
            break;
        default:
            result = new (std::nothrow) Brush(native, Ok);
            break;
        }
    }
    // Covers both a failed type query and a failed allocation, so the native brush never leaks.
    if (!result)
        DllExports::GdipDeleteBrush(native);
    return result;
}

}  // namespace Gdiplus
