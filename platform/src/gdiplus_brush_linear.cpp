// Linear gradient brushes.
#include <cmath>

#include "gdiplus_blend.h"
#include "gdiplus_brush_object.h"
#include "gdiplus_matrix_object.h"
#include "gdiplus_path_object.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace {

// Holds a line gradient's endpoints, rectangle, two end colors, transform and blends. Clone copies
// the plain fields by assignment; only blends.CopyFrom can fail, and then the half-built copy is
// deleted so the caller gets null rather than a brush with a partial blend.
class LineGradientObject final : public GpLineGradient, public BrushObject
{
public:
    // Tile is only the default; NewLineGradient always overwrites blends.wrap with the checked
    // mode.
    LineGradientObject() : blends(WrapModeTile) {}
    BrushType Type() const override { return BrushTypeLinearGradient; }
    GpBrush* Clone() const override
    {
        LineGradientObject* copy = NewObject<LineGradientObject>(Kind::Brush);
        if (!copy)
            return nullptr;
        copy->start = start;
        copy->end = end;
        copy->rect = rect;
        copy->colors[0] = colors[0];
        copy->colors[1] = colors[1];
        copy->transform = transform;
        if (!copy->blends.CopyFrom(blends)) {
            delete copy;
            return nullptr;
        }
        return copy;
    }

    PointF start, end;
    RectF rect;
    ARGB colors[2] = {};
    Affine transform;
    GradientBlends blends;
};

// Line gradients take every valid wrap mode except WrapModeClamp. Creation and GdipSetLineWrapMode
// share this rule, so a brush can never be switched to Clamp later.
bool IsLinearWrap(WrapMode mode) { return IsValidWrapMode(mode) && mode != WrapModeClamp; }

// The caller must pass a non-null brush. It is cleared before any check, so each failure returns
// with *brush null. The wrap mode is checked before allocating, so a bad mode costs no allocation.
Status NewLineGradient(const PointF& start, const PointF& end, const RectF& rect, ARGB color1, ARGB color2,
                       WrapMode wrapMode, GpLineGradient** brush)
{
    *brush = nullptr;
    if (!IsLinearWrap(wrapMode))
        return InvalidParameter;
    LineGradientObject* created = NewObject<LineGradientObject>(Kind::Brush);
    if (!created)
        return OutOfMemory;
    created->start = start;
    created->end = end;
    created->rect = rect;
    created->colors[0] = color1;
    created->colors[1] = color2;
    created->blends.wrap = wrapMode;
    *brush = created;
    return Ok;
}

// The line-gradient form of OnGradient. Every setter and getter below passes its work in as a
// lambda on the LineGradientObject, and the lambda's Status becomes the result.
template <typename Use>
Status OnLine(GpLineGradient* brush, Use use)
{
    return OnGradient<LineGradientObject>(brush, use);
}

// this transform combined with another, after the checks.
Status Transform(GpLineGradient* brush, const Affine& other, MatrixOrder order)
{
    // ApplyToAffine merges other into g.transform, and the order decides which side it goes on.
    // Its status is returned as is.
    return OnLine(brush, [&](LineGradientObject& g) { return ApplyToAffine(g.transform, other, order); });
}

// The single-field getters hand ReadGradient a lambda that picks the field to copy into out.
template <typename T, typename Field>
Status ReadLine(GpLineGradient* brush, T* out, Field field)
{
    return ReadGradient<LineGradientObject>(brush, out, field);
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                                  WrapMode wrapMode, GpLineGradient** brush)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    // Null pointers are refused before anything is written, so *brush is only cleared once it is
    // known to be writable.
    if (!point1 || !point2 || !brush)
        return InvalidParameter;
    *brush = nullptr;
    // Two equal points give the gradient no direction.
    if (SamePoint(*point1, *point2))
        return InvalidParameter;
    // The gradient's rectangle spans the two points; along an axis it is as
    // deep as it is long, centred on the line.
    REAL left = std::fmin(point1->X, point2->X), top = std::fmin(point1->Y, point2->Y);
    REAL width = std::fabs(point2->X - point1->X), height = std::fabs(point2->Y - point1->Y);
    // For example, (10,20) to (10,60) gives width 0 and height 40. Width becomes 40 and left
    // becomes 10 - 20 = -10, so the rect is (-10,20,40,40). A diagonal line keeps its plain
    // bounding box.
    if (width == 0) {
        width = height;
        left -= height / 2;
    } else if (height == 0) {
        height = width;
        top -= width / 2;
    }
    // The wrap mode is checked only now, inside NewLineGradient, after the geometry.
    return NewLineGradient(*point1, *point2, RectF(left, top, width, height), color1, color2, wrapMode, brush);
}

Status WINAPI GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2, LinearGradientMode mode,
                                          WrapMode wrapMode, GpLineGradient** brush)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!rect || !brush)
        return InvalidParameter;
    *brush = nullptr;
    // A rectangle with no area has no corners to run a gradient between.
    if (rect->IsEmptyArea())
        return InvalidParameter;
    PointF topLeft(rect->X, rect->Y), topRight(rect->GetRight(), rect->Y);
    PointF bottomLeft(rect->X, rect->GetBottom()), bottomRight(rect->GetRight(), rect->GetBottom());
    // Only the endpoints depend on the mode; the whole rectangle is always the gradient's rect.
    // With (0,0,100,50), ForwardDiagonal runs (0,0) to (100,50) and BackwardDiagonal runs (100,0)
    // to (0,50).
    switch (mode) {
    case LinearGradientModeHorizontal:
        return NewLineGradient(topLeft, topRight, *rect, color1, color2, wrapMode, brush);
    case LinearGradientModeVertical:
        return NewLineGradient(topLeft, bottomLeft, *rect, color1, color2, wrapMode, brush);
    case LinearGradientModeForwardDiagonal:
        return NewLineGradient(topLeft, bottomRight, *rect, color1, color2, wrapMode, brush);
    case LinearGradientModeBackwardDiagonal:
        return NewLineGradient(topRight, bottomLeft, *rect, color1, color2, wrapMode, brush);
    }
    // Any other mode value lands here with *brush still null.
    return InvalidParameter;
}

Status WINAPI GdipSetLineColors(GpLineGradient* brush, ARGB color1, ARGB color2)
{
    return OnLine(brush, [&](LineGradientObject& g) {
        // Index 0 is the start color and index 1 the end color, matching NewLineGradient.
        g.colors[0] = color1;
        g.colors[1] = color2;
        return Ok;
    });
}

Status WINAPI GdipGetLineColors(GpLineGradient* brush, ARGB* colors)
{
    return OnLine(brush, [&](LineGradientObject& g) {
        // colors must have room for two entries; both are written.
        if (!colors)
            return InvalidParameter;
        colors[0] = g.colors[0];
        colors[1] = g.colors[1];
        return Ok;
    });
}

Status WINAPI GdipGetLineRect(GpLineGradient* brush, GpRectF* rect)
{
    return ReadLine(brush, rect, [](const LineGradientObject& g) { return g.rect; });
}

Status WINAPI GdipSetLineBlend(GpLineGradient* brush, const REAL* blend, const REAL* positions, INT count)
{
    // Checking the factors and positions is left to GradientBlends::SetBlend.
    return OnLine(brush, [&](LineGradientObject& g) { return g.blends.SetBlend(blend, positions, count); });
}

Status WINAPI GdipGetLineBlendCount(GpLineGradient* brush, INT* count)
{
    return ReadLine(brush, count, [](const LineGradientObject& g) { return g.blends.BlendCount(); });
}

Status WINAPI GdipGetLineBlend(GpLineGradient* brush, REAL* blend, REAL* positions, INT count)
{
    // count is the size of the caller's arrays; GetBlend decides whether it is enough.
    return OnLine(brush, [&](LineGradientObject& g) { return g.blends.GetBlend(blend, positions, count); });
}

Status WINAPI GdipSetLinePresetBlend(GpLineGradient* brush, const ARGB* blend, const REAL* positions, INT count)
{
    return OnLine(brush, [&](LineGradientObject& g) { return g.blends.SetPreset(blend, positions, count); });
}

Status WINAPI GdipGetLinePresetBlendCount(GpLineGradient* brush, INT* count)
{
    return ReadLine(brush, count, [](const LineGradientObject& g) { return g.blends.PresetCount(); });
}

Status WINAPI GdipGetLinePresetBlend(GpLineGradient* brush, ARGB* blend, REAL* positions, INT count)
{
    return OnLine(brush, [&](LineGradientObject& g) { return g.blends.GetPreset(blend, positions, count); });
}

Status WINAPI GdipSetLineWrapMode(GpLineGradient* brush, WrapMode wrapMode)
{
    return OnLine(brush, [&](LineGradientObject& g) {
        // The wrap mode is checked inside the lambda, so a bad brush is reported before a bad
        // mode.
        if (!IsLinearWrap(wrapMode))
            return InvalidParameter;
        g.blends.wrap = wrapMode;
        return Ok;
    });
}

Status WINAPI GdipGetLineWrapMode(GpLineGradient* brush, WrapMode* wrapMode)
{
    return ReadLine(brush, wrapMode, [](const LineGradientObject& g) { return g.blends.wrap; });
}

Status WINAPI GdipSetLineTransform(GpLineGradient* brush, const GpMatrix* matrix)
{
    return OnLine(brush, [&](LineGradientObject& g) {
        if (!matrix)
            return InvalidParameter;
        // The affine value is copied into the brush, so later changes to the matrix do not reach
        // it.
        g.transform = matrix->affine;
        return Ok;
    });
}

Status WINAPI GdipGetLineTransform(GpLineGradient* brush, GpMatrix* matrix)
{
    return OnLine(brush, [&](LineGradientObject& g) {
        if (!matrix)
            return InvalidParameter;
        matrix->affine = g.transform;
        return Ok;
    });
}

Status WINAPI GdipResetLineTransform(GpLineGradient* brush)
{
    return OnLine(brush, [&](LineGradientObject& g) {
        // Reset stores a default-constructed Affine over the current one.
        g.transform = Affine();
        return Ok;
    });
}

Status WINAPI GdipMultiplyLineTransform(GpLineGradient* brush, const GpMatrix* matrix, MatrixOrder order)
{
    return OnLine(brush, [&](LineGradientObject& g) {
        if (!matrix)
            return InvalidParameter;
        // Same merge as Transform, but there is a matrix pointer to check first.
        return ApplyToAffine(g.transform, matrix->affine, order);
    });
}

Status WINAPI GdipTranslateLineTransform(GpLineGradient* brush, REAL dx, REAL dy, MatrixOrder order)
{
    // Translation, Scaling and Rotation each build an Affine that Transform merges with the
    // brush's transform in the given order.
    return Transform(brush, Translation(dx, dy), order);
}

Status WINAPI GdipScaleLineTransform(GpLineGradient* brush, REAL sx, REAL sy, MatrixOrder order)
{
    return Transform(brush, Scaling(sx, sy), order);
}

Status WINAPI GdipRotateLineTransform(GpLineGradient* brush, REAL angle, MatrixOrder order)
{
    return Transform(brush, Rotation(angle), order);
}

}  // namespace DllExports
}  // namespace Gdiplus
