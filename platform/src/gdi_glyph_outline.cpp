// Glyph outlines in GDI's records: FreeType's unscaled outline, scaled to
// the font's size and through the caller's transform, written as contours
// that start on an on-curve point, with lines, quadratic splines (implied
// on-curve points between consecutive off-curve ones) or cubic splines.
#include <cmath>
#include <cstring>
#include <vector>

#include "gdi_glyph_outline_script.h"
#include "gdi_objects.h"
#include "winplat/errors.h"
#include "winplat/gdi_font.h"

using namespace winplat::gdi;
using winplat::test::GdiCall;

namespace {

struct Point {
    double x, y;
};

// `value` is the signed integer part and `fract` is unsigned 1/65536ths. Example: value -1 with
// fract 0x8000 gives -0.5.
double FixedValue(FIXED f) { return f.value + f.fract / 65536.0; }

// The input is clamped to ±32767 and rounded to the nearest 1/65536. The low 16 bits of the raw
// value become `fract` and the high bits become `value`. Example: 1.25 gives raw 0x14000, so value
// 1 and fract 0x4000.
FIXED ToFixed(double v)
{
    const double limit = 32767.0;
    v = v > limit ? limit : (v < -limit ? -limit : v);
    const LONG raw = static_cast<LONG>(std::lround(v * 65536.0));
    FIXED f;
    f.fract = static_cast<WORD>(raw & 0xFFFF);
    f.value = static_cast<SHORT>(raw >> 16);
    return f;
}

POINTFX ToPointFx(Point p) { return POINTFX{ToFixed(p.x), ToFixed(p.y)}; }

// Writes one contour's records.
class ContourWriter
{
public:
    // Use: call Start once, then any mix of Line, Quadratic and Cubic, then Finish. The caller
    // owns `out`; several writers may append to it one after another.
    ContourWriter(std::vector<BYTE>* out, bool cubicOnly) : out_(out), cubicOnly_(cubicOnly) {}

    void Start(Point p)
    {
        // `start_` keeps the header's offset so that Finish can write the contour's byte count
        // into the header's first field, which starts at 0.
        start_ = out_->size();
        current_ = p;
        TTPOLYGONHEADER header = {};
        header.dwType = TT_POLYGON_TYPE;
        header.pfxStart = ToPointFx(p);
        Append(&header, sizeof(header));
    }
    void Line(Point p)
    {
        Open(TT_PRIM_LINE);
        Add(p);
        current_ = p;
    }
    void Quadratic(Point control, Point end)
    {
        if (cubicOnly_) {
            // Degree elevation puts each cubic control two thirds of the way from an end point
            // toward the quadratic control. Example: current (0,0), control (3,0), end (3,3) give
            // c1 (2,0) and c2 (3,1).
            const Point c1{current_.x + 2.0 / 3.0 * (control.x - current_.x),
                           current_.y + 2.0 / 3.0 * (control.y - current_.y)};
            const Point c2{end.x + 2.0 / 3.0 * (control.x - end.x), end.y + 2.0 / 3.0 * (control.y - end.y)};
            Cubic(c1, c2, end);
            return;
        }
        // Consecutive quadratic pieces share one record when the on-curve
        // point between them is the midpoint of their controls.
        if (type_ == TT_PRIM_QSPLINE && count_ > 0) {
            Point last = lastControl_;
            if (std::fabs((last.x + control.x) / 2 - current_.x) < 1e-9 &&
                std::fabs((last.y + control.y) / 2 - current_.y) < 1e-9) {
                ReplaceLast(control);
                Add(end);
                lastControl_ = control;
                current_ = end;
                return;
            }
        }
        Open(TT_PRIM_QSPLINE);
        Add(control);
        Add(end);
        lastControl_ = control;
        current_ = end;
    }
    void Cubic(Point c1, Point c2, Point end)
    {
        Open(TT_PRIM_CSPLINE);
        Add(c1);
        Add(c2);
        Add(end);
        current_ = end;
    }
    void Finish()
    {
        Close();
        // The byte count covers the header and every record of this contour.
        DWORD cb = static_cast<DWORD>(out_->size() - start_);
        std::memcpy(out_->data() + start_, &cb, sizeof(cb));
    }

private:
    void Append(const void* data, size_t size)
    {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        out_->insert(out_->end(), bytes, bytes + size);
    }
    // Line and cubic pieces extend an open record of the same type. Any other change closes the
    // open record, patching its point count, and starts a new record.
    void Open(WORD type)
    {
        if (type_ == type && type != TT_PRIM_QSPLINE)
            return;
        Close();
        type_ = type;
        count_ = 0;
        record_ = out_->size();
        // The point count of 0 is a placeholder that Close overwrites at `record_ + 2`.
        WORD head[2] = {type, 0};
        Append(head, sizeof(head));
    }
    void Add(Point p)
    {
        POINTFX fx = ToPointFx(p);
        Append(&fx, sizeof(fx));
        ++count_;
    }
    void ReplaceLast(Point control)
    {
        // The end point last written becomes an off-curve point: drop it, and
        // the control goes in its place.
        out_->resize(out_->size() - sizeof(POINTFX));
        --count_;
        Add(control);
    }
    void Close()
    {
        // A `type_` of 0 means no record is open, so there is nothing to patch.
        if (type_ == 0)
            return;
        WORD cpfx = static_cast<WORD>(count_);
        std::memcpy(out_->data() + record_ + 2, &cpfx, sizeof(cpfx));
        type_ = 0;
    }

    std::vector<BYTE>* out_;
    bool cubicOnly_;
    size_t start_ = 0;
    size_t record_ = 0;
    WORD type_ = 0;
    size_t count_ = 0;
    Point current_{0, 0};
    Point lastControl_{0, 0};
};

// A contour's points after the transform, with FreeType's tags.
void WriteContour(const std::vector<Point>& points, const std::vector<char>& tags, bool cubicOnly,
                  std::vector<BYTE>* out)
{
    // A contour of fewer than two points writes nothing, not even a header.
    const size_t n = points.size();
    if (n < 2)
        return;
    // Indexing modulo n lets the walk run past the last point and wrap around to the first.
    auto tag = [&](size_t i) { return FT_CURVE_TAG(tags[i % n]); };
    auto at = [&](size_t i) { return points[i % n]; };
    auto mid = [](Point a, Point b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    // Start on the first on-curve point; a contour of quadratic controls only
    // starts on the implied point between its last and first.
    size_t first = n;
    for (size_t i = 0; i < n; ++i) {
        if (tag(i) == FT_CURVE_TAG_ON) {
            first = i;
            break;
        }
    }
    Point start;
    size_t i;
    size_t end;
    // Example: with n = 4 and first = 1, the walk visits indices 2 through 5. Index 5 stands for
    // the start point, so the final piece closes the contour.
    if (first < n) {
        start = at(first);
        i = first + 1;
        end = first + n;  // back at the start
    } else {
        // A contour made only of cubic controls has no point to start from and is skipped.
        if (tag(0) != FT_CURVE_TAG_CONIC)
            return;
        // Example: with four conic points, the walk writes four quadratic pieces. Each ends at the
        // midpoint of two controls, and the last ends at the start through index n.
        start = mid(at(n - 1), at(0));
        i = 0;
        end = n;
    }
    ContourWriter writer(out, cubicOnly);
    writer.Start(start);
    // Index `end` stands for the start point itself.
    auto pointAt = [&](size_t k) { return k >= end ? start : at(k); };
    auto isOn = [&](size_t k) { return k >= end || tag(k) == FT_CURVE_TAG_ON; };
    while (i <= end) {
        if (isOn(i)) {
            writer.Line(pointAt(i));
            ++i;
        } else if (tag(i) == FT_CURVE_TAG_CONIC) {
            Point control = at(i);
            Point next;
            // When the next point is on the curve, both points are consumed. When the next point
            // is another conic control, the piece ends at the implied midpoint and only this
            // control is consumed.
            if (isOn(i + 1)) {
                next = pointAt(i + 1);
                i += 2;
            } else {
                next = mid(control, at(i + 1));
                i += 1;
            }
            writer.Quadratic(control, next);
        } else {
            // Cubic: two controls, then the end point.
            if (i + 2 > end || isOn(i + 1))
                return;
            writer.Cubic(at(i), at(i + 1), pointAt(i + 2));
            i += 3;
        }
    }
    writer.Finish();
}

}  // namespace

DWORD GetGlyphOutlineW(HDC dc, UINT character, UINT format, LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer,
                       const MAT2* transform)
{
    CountCall(GdiCall::GetGlyphOutline);
    DWORD scripted = 0;
    if (AnswerScriptedGlyphOutline(character, format, metrics, size, buffer, transform, &scripted))
        return scripted;
    std::shared_ptr<SizedFace> sized = SelectedFace(dc);
    // GGO_GLYPH_INDEX and GGO_UNHINTED only modify a request; what remains must be native, bezier
    // or metrics. A missing face fails with ERROR_INVALID_HANDLE, and any other bad argument with
    // ERROR_INVALID_PARAMETER.
    const UINT kind = format & ~(GGO_GLYPH_INDEX | GGO_UNHINTED);
    if (!sized || !transform || !metrics || (kind != GGO_NATIVE && kind != GGO_BEZIER && kind != GGO_METRICS)) {
        SetLastError(sized ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return GDI_ERROR;
    }
    // With GGO_GLYPH_INDEX, `character` is already a glyph index; otherwise it is mapped through
    // the face's character map.
    const UINT glyph = (format & GGO_GLYPH_INDEX) ? character : sized->GlyphOf(character);
    const double m11 = FixedValue(transform->eM11), m12 = FixedValue(transform->eM12);
    const double m21 = FixedValue(transform->eM21), m22 = FixedValue(transform->eM22);
    const double scale = sized->Scale();
    const LONG advance = sized->AdvancePixels(glyph);
    const FontMatch& match = sized->Match();

    std::vector<BYTE> records;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool inked = false;
    {
        std::lock_guard<std::mutex> guard(sized->Lock());
        if (!sized->LoadUnscaled(glyph))
            return GDI_ERROR;
        // The outline is in font units, and `scale` converts each point to pixels below.
        FT_Outline& outline = sized->Face()->glyph->outline;
        if (match.syntheticBold)
            FT_Outline_EmboldenXY(&outline, sized->Face()->units_per_EM / 24, 0);
        const bool cubicOnly = kind == GGO_BEZIER;
        size_t from = 0;
        for (short c = 0; c < outline.n_contours; ++c) {
            // contours[c] is the index of the contour's last point, so `to` is one past it. A
            // contour that ends no later than the previous one, or runs past n_points, fails the
            // whole call.
            const size_t to = static_cast<size_t>(outline.contours[c]) + 1;
            if (to <= from || to > static_cast<size_t>(outline.n_points))
                return GDI_ERROR;
            std::vector<Point> points;
            std::vector<char> tags;
            for (size_t k = from; k < to; ++k) {
                double x = outline.points[k].x * scale, y = outline.points[k].y * scale;
                if (match.syntheticItalic)
                    x += y * 0.2126;  // the usual oblique shear
                // The transform acts on row vectors (x, y), as GDI's MAT2 does.
                Point p{x * m11 + y * m21, x * m12 + y * m22};
                // The first point seeds the box, so a glyph whose points all lie on one side of
                // the origin does not also take in (0,0).
                if (!inked)
                    xMin = xMax = p.x, yMin = yMax = p.y, inked = true;
                xMin = std::fmin(xMin, p.x), xMax = std::fmax(xMax, p.x);
                yMin = std::fmin(yMin, p.y), yMax = std::fmax(yMax, p.y);
                points.push_back(p);
                tags.push_back(outline.tags[k]);
            }
            if (kind != GGO_METRICS)
                WriteContour(points, tags, cubicOnly, &records);
            from = to;
        }
    }
    // Example: xMin 0.4 and xMax 5.2 give left 0, right 6 and a width of 6. A zero width or height
    // becomes 1, and a glyph with no points gets a 1×1 box at origin (0,0).
    GLYPHMETRICS gm = {};
    if (inked) {
        const LONG left = static_cast<LONG>(std::floor(xMin)), right = static_cast<LONG>(std::ceil(xMax));
        const LONG bottom = static_cast<LONG>(std::floor(yMin)), top = static_cast<LONG>(std::ceil(yMax));
        gm.gmBlackBoxX = static_cast<UINT>(right > left ? right - left : 1);
        gm.gmBlackBoxY = static_cast<UINT>(top > bottom ? top - bottom : 1);
        gm.gmptGlyphOrigin = POINT{left, top};
    } else {
        gm.gmBlackBoxX = gm.gmBlackBoxY = 1;
    }
    // The cell increment is the pixel advance sent through the first row of the transform only.
    gm.gmCellIncX = static_cast<SHORT>(std::lround(advance * m11));
    gm.gmCellIncY = static_cast<SHORT>(std::lround(advance * m12));
    *metrics = gm;
    // A metrics request returns 0, and no records were written for it.
    if (kind == GGO_METRICS)
        return 0;
    if (records.size() > 0x7FFFFFFF)
        return GDI_ERROR;
    // A null buffer or zero size asks for the byte count only.
    if (!buffer || size == 0)
        return static_cast<DWORD>(records.size());
    // A buffer that is too small fails the call, and nothing is copied into it.
    if (size < records.size())
        return GDI_ERROR;
    std::memcpy(buffer, records.data(), records.size());
    return static_cast<DWORD>(records.size());
}
