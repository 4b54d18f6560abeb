// Path gradient brushes.
#include <cmath>

#include "gdiplus_blend.h"
#include "gdiplus_brush_object.h"
#include "gdiplus_flatten.h"
#include "gdiplus_path_object.h"

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace {

// kWhite is the default center color and the first surround color, which Finish pushes onto every
// new brush.
constexpr ARGB kWhite = 0xffffffff;

// Clamp is the default here, and GdipCreatePathGradientFromPath keeps it. Clone assigns the plain
// fields and then copies the three vectors. If any copy fails, the copy is deleted and null
// returned.
class PathGradientObject final : public GpPathGradient, public BrushObject
{
public:
    PathGradientObject() : blends(WrapModeClamp) {}
    BrushType Type() const override { return BrushTypePathGradient; }
    GpBrush* Clone() const override
    {
        PathGradientObject* copy = NewObject<PathGradientObject>(Kind::Brush);
        if (!copy)
            return nullptr;
        copy->pointCount = pointCount;
        copy->rect = rect;
        copy->centerPoint = centerPoint;
        copy->centerColor = centerColor;
        if (!copy->boundary.CopyFrom(boundary) || !copy->surround.CopyFrom(surround) ||
            !copy->blends.CopyFrom(blends)) {
            delete copy;
            return nullptr;
        }
        return copy;
    }

    // pointCount is the count the caller supplied (point array or path data). After flattening it
    // can differ from boundary.Size(), and it caps how many surround colors may be set.
    INT pointCount = 0;                 // points the boundary was given with
    GpVector<PointF> boundary;          // flattened
    RectF rect;
    PointF centerPoint;
    ARGB centerColor = kWhite;
    GpVector<ARGB> surround;
    GradientBlends blends;
};

// The area centroid of the boundary polygon; the mean of its points when it
// has no area.
PointF Centroid(const GpVector<PointF>& p)
{
    // area sums the cross products, which is twice the signed area; cx and cy follow the usual
    // polygon centroid sums. For the square (0,0),(2,0),(2,2),(0,2): area = 8, cx = cy = 24,
    // giving 24 / (3 * 8) = (1,1).
    double area = 0, cx = 0, cy = 0, mx = 0, my = 0;
    size_t n = p.Size();
    for (size_t i = 0; i < n; ++i) {
        const PointF& a = p[i];
        // The modulo pairs the last point with the first, which closes the polygon.
        const PointF& b = p[(i + 1) % n];
        double cross = double(a.X) * b.Y - double(b.X) * a.Y;
        area += cross;
        cx += (double(a.X) + b.X) * cross;
        cy += (double(a.Y) + b.Y) * cross;
        mx += a.X;
        my += a.Y;
    }
    // Collinear points sum to zero area, so the plain average of the points is used instead. It
    // still needs n above zero.
    if (area == 0)
        return PointF(static_cast<REAL>(mx / n), static_cast<REAL>(my / n));
    return PointF(static_cast<REAL>(cx / (3 * area)), static_cast<REAL>(cy / (3 * area)));
}

// Finish owns created: it deletes the object on failure or hands it to *brush on success. It
// pushes kWhite so the surround count starts at 1, then derives the rect and center from the
// boundary.
Status Finish(PathGradientObject* created, INT pointCount, WrapMode wrapMode, GpPathGradient** brush)
{
    if (!created->surround.Push(kWhite)) {
        delete created;
        return OutOfMemory;
    }
    const GpVector<PointF>& p = created->boundary;
    // Reading p[0] needs a non-empty boundary; GdipCreatePathGradient guarantees at least two
    // points. For (0,0),(4,1),(2,3) the rect comes out as (0,0,4,3).
    REAL left = p[0].X, right = left, top = p[0].Y, bottom = top;
    for (size_t i = 1; i < p.Size(); ++i) {
        left = std::fmin(left, p[i].X);
        right = std::fmax(right, p[i].X);
        top = std::fmin(top, p[i].Y);
        bottom = std::fmax(bottom, p[i].Y);
    }
    created->rect = RectF(left, top, right - left, bottom - top);
    created->centerPoint = Centroid(p);
    created->pointCount = pointCount;
    created->blends.wrap = wrapMode;
    *brush = created;
    return Ok;
}

template <typename Use>
Status OnPath(GpPathGradient* brush, Use use)
{
    return OnGradient<PathGradientObject>(brush, use);
}

template <typename T, typename Field>
Status ReadPath(GpPathGradient* brush, T* out, Field field)
{
    return ReadGradient<PathGradientObject>(brush, out, field);
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipCreatePathGradient(const GpPointF* points, INT count, WrapMode wrapMode, GpPathGradient** brush)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!points || !brush)
        return InvalidParameter;
    *brush = nullptr;
    // Unlike line gradients, path gradients accept WrapModeClamp.
    if (count < 2 || !IsValidWrapMode(wrapMode))
        return InvalidParameter;
    PathGradientObject* created = NewObject<PathGradientObject>(Kind::Brush);
    if (!created)
        return OutOfMemory;
    // If Assign fails, the object is freed here, since Finish is never reached.
    if (!created->boundary.Assign(points, static_cast<size_t>(count))) {
        delete created;
        return OutOfMemory;
    }
    return Finish(created, count, wrapMode, brush);
}

Status WINAPI GdipCreatePathGradientFromPath(const GpPath* path, GpPathGradient** brush)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!path || !brush)
        return InvalidParameter;
    *brush = nullptr;
    // This counts the path's own points, before flattening.
    if (path->data.Size() < 2)
        return InvalidParameter;
    PathPoints flat;
    // FlattenPoints gets no matrix and the default flatness. It runs before allocation, so its
    // failure leaves nothing to free.
    if (Status s = FlattenPoints(path->data, nullptr, FlatnessDefault, flat); s != Ok)
        return s;
    PathGradientObject* created = NewObject<PathGradientObject>(Kind::Brush);
    if (!created)
        return OutOfMemory;
    // Swap exchanges the freshly flattened points into the brush instead of copying them.
    created->boundary.Swap(flat.points);
    // pointCount records the path's point count, not the flattened count, and the wrap is always
    // Clamp.
    return Finish(created, static_cast<INT>(path->data.Size()), WrapModeClamp, brush);
}

Status WINAPI GdipGetPathGradientCenterColor(GpPathGradient* brush, ARGB* color)
{
    return ReadPath(brush, color, [](const PathGradientObject& g) { return g.centerColor; });
}

Status WINAPI GdipSetPathGradientCenterColor(GpPathGradient* brush, ARGB color)
{
    return OnPath(brush, [&](PathGradientObject& g) {
        g.centerColor = color;
        return Ok;
    });
}

Status WINAPI GdipGetPathGradientCenterPoint(GpPathGradient* brush, GpPointF* point)
{
    return ReadPath(brush, point, [](const PathGradientObject& g) { return g.centerPoint; });
}

Status WINAPI GdipSetPathGradientCenterPoint(GpPathGradient* brush, const GpPointF* point)
{
    return OnPath(brush, [&](PathGradientObject& g) {
        if (!point)
            return InvalidParameter;
        g.centerPoint = *point;
        return Ok;
    });
}

Status WINAPI GdipGetPathGradientPointCount(GpPathGradient* brush, INT* count)
{
    return ReadPath(brush, count, [](const PathGradientObject& g) { return g.pointCount; });
}

Status WINAPI GdipGetPathGradientSurroundColorCount(GpPathGradient* brush, INT* count)
{
    // This counts the stored surround colors, which is 1 for a brand-new brush.
    return ReadPath(brush, count, [](const PathGradientObject& g) { return static_cast<INT>(g.surround.Size()); });
}

Status WINAPI GdipSetPathGradientSurroundColorsWithCount(GpPathGradient* brush, const ARGB* colors, INT* count)
{
    return OnPath(brush, [&](PathGradientObject& g) {
        // The accepted range is 1 to pointCount; with pointCount 4, a count of 5 is refused.
        // Colors are gathered in a temporary and swapped in, so a failed allocation keeps the old
        // colors.
        if (!colors || !count || *count < 1 || *count > g.pointCount)
            return InvalidParameter;
        GpVector<ARGB> set;
        if (!set.Assign(colors, static_cast<size_t>(*count)))
            return OutOfMemory;
        g.surround.Swap(set);
        return Ok;
    });
}

Status WINAPI GdipGetPathGradientSurroundColorsWithCount(GpPathGradient* brush, ARGB* colors, INT* count)
{
    return OnPath(brush, [&](PathGradientObject& g) {
        // On entry *count is the buffer's capacity; on success it becomes the number written.
        if (!colors || !count || *count < 0)
            return InvalidParameter;
        // For example, a capacity of 3 with one stored color copies one and sets *count to 1,
        // while a capacity of 0 gives InsufficientBuffer.
        if (static_cast<size_t>(*count) < g.surround.Size())
            return InsufficientBuffer;
        for (size_t i = 0; i < g.surround.Size(); ++i)
            colors[i] = g.surround[i];
        *count = static_cast<INT>(g.surround.Size());
        return Ok;
    });
}

Status WINAPI GdipGetPathGradientRect(GpPathGradient* brush, GpRectF* rect)
{
    return ReadPath(brush, rect, [](const PathGradientObject& g) { return g.rect; });
}

Status WINAPI GdipSetPathGradientBlend(GpPathGradient* brush, const REAL* blend, const REAL* positions, INT count)
{
    // Checking the blend factors is left to GradientBlends::SetBlend.
    return OnPath(brush, [&](PathGradientObject& g) { return g.blends.SetBlend(blend, positions, count); });
}

Status WINAPI GdipGetPathGradientBlendCount(GpPathGradient* brush, INT* count)
{
    return ReadPath(brush, count, [](const PathGradientObject& g) { return g.blends.BlendCount(); });
}

Status WINAPI GdipGetPathGradientBlend(GpPathGradient* brush, REAL* blend, REAL* positions, INT count)
{
    return OnPath(brush, [&](PathGradientObject& g) { return g.blends.GetBlend(blend, positions, count); });
}

Status WINAPI GdipSetPathGradientPresetBlend(GpPathGradient* brush, const ARGB* blend, const REAL* positions,
                                             INT count)
{
    return OnPath(brush, [&](PathGradientObject& g) { return g.blends.SetPreset(blend, positions, count); });
}

Status WINAPI GdipGetPathGradientPresetBlendCount(GpPathGradient* brush, INT* count)
{
    return ReadPath(brush, count, [](const PathGradientObject& g) { return g.blends.PresetCount(); });
}

Status WINAPI GdipGetPathGradientPresetBlend(GpPathGradient* brush, ARGB* blend, REAL* positions, INT count)
{
    return OnPath(brush, [&](PathGradientObject& g) { return g.blends.GetPreset(blend, positions, count); });
}

Status WINAPI GdipSetPathGradientWrapMode(GpPathGradient* brush, WrapMode wrapMode)
{
    return OnPath(brush, [&](PathGradientObject& g) {
        // Every valid mode is allowed, Clamp included.
        if (!IsValidWrapMode(wrapMode))
            return InvalidParameter;
        g.blends.wrap = wrapMode;
        return Ok;
    });
}

Status WINAPI GdipGetPathGradientWrapMode(GpPathGradient* brush, WrapMode* wrapMode)
{
    return ReadPath(brush, wrapMode, [](const PathGradientObject& g) { return g.blends.wrap; });
}

}  // namespace DllExports
}  // namespace Gdiplus
