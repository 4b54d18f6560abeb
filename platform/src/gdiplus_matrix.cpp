// Matrices: creation, elements, products, inversion and point mapping.
#include <cmath>

#include "gdiplus_matrix_object.h"

using namespace Gdiplus;

namespace winplat {
namespace gdiplus {

// Elements m[0..3] are the 2x2 part and m[4], m[5] the translation. Each sum is computed in double
// and rounded once to REAL. The result maps a point through a first, then through b.
Affine Compose(const Affine& a, const Affine& b)
{
    // Row vectors: p (a) (b), so the product is a x b.
    const REAL* x = a.m;
    const REAL* y = b.m;
    Affine r;
    r.m[0] = static_cast<REAL>(double(x[0]) * y[0] + double(x[1]) * y[2]);
    r.m[1] = static_cast<REAL>(double(x[0]) * y[1] + double(x[1]) * y[3]);
    r.m[2] = static_cast<REAL>(double(x[2]) * y[0] + double(x[3]) * y[2]);
    r.m[3] = static_cast<REAL>(double(x[2]) * y[1] + double(x[3]) * y[3]);
    r.m[4] = static_cast<REAL>(double(x[4]) * y[0] + double(x[5]) * y[2] + y[4]);
    r.m[5] = static_cast<REAL>(double(x[4]) * y[1] + double(x[5]) * y[3] + y[5]);
    return r;
}

// Prepend applies other first. Example with self a 2x scale and other a translation by (3, 0):
// appended, point (1, 0) goes to (2, 0) then (5, 0); prepended, it goes to (4, 0) then (8, 0).
void Combine(Affine& self, const Affine& other, MatrixOrder order)
{
    self = order == MatrixOrderPrepend ? Compose(other, self) : Compose(self, other);
}

// Only the two MatrixOrder values are valid; any other integer cast to the enum fails.
bool IsValidOrder(MatrixOrder order) { return order == MatrixOrderPrepend || order == MatrixOrderAppend; }

namespace {

Affine Make(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    Affine a;
    a.m[0] = m11;
    a.m[1] = m12;
    a.m[2] = m21;
    a.m[3] = m22;
    a.m[4] = dx;
    a.m[5] = dy;
    return a;
}

// Shared by the multiply, translate, scale and rotate exports: it checks that the library is
// running, then the null matrix, and ApplyToAffine then checks the order.
Status Apply(GpMatrix* matrix, const Affine& other, MatrixOrder order)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!matrix)
        return InvalidParameter;
    return ApplyToAffine(matrix->affine, other, order);
}

// A zero or non-finite result means no inverse; the invert and invertible exports both test this.
double Determinant(const Affine& a) { return double(a.m[0]) * a.m[3] - double(a.m[1]) * a.m[2]; }

}  // namespace

Affine Rotation(REAL angle)
{
    // Reduces the angle in degrees to [0, 360), so -90 becomes 270.
    double turns = std::fmod(double(angle), 360.0);
    if (turns < 0)
        turns += 360.0;
    REAL c, s;
    // Quarter turns use exact values, so sin and cos rounding leaves no tiny nonzero elements. For
    // example, 270 picks index 3, giving cos 0 and sin -1.
    if (turns == 0 || turns == 90 || turns == 180 || turns == 270) {
        static const REAL kCos[4] = {1, 0, -1, 0};
        static const REAL kSin[4] = {0, 1, 0, -1};
        int quarter = static_cast<int>(turns / 90);
        c = kCos[quarter];
        s = kSin[quarter];
    } else {
        double radians = turns * (M_PI / 180.0);
        c = static_cast<REAL>(std::cos(radians));
        s = static_cast<REAL>(std::sin(radians));
    }
    // In this row-vector layout (1, 0) maps to (cos, sin), so at 90 degrees it goes to (0, 1).
    return Make(c, s, -s, c, 0, 0);
}

Affine Translation(REAL dx, REAL dy) { return Make(1, 0, 0, 1, dx, dy); }
Affine Scaling(REAL sx, REAL sy) { return Make(sx, 0, 0, sy, 0, 0); }

// An order other than prepend or append is rejected before target changes.
Status ApplyToAffine(Affine& target, const Affine& other, MatrixOrder order)
{
    if (!IsValidOrder(order))
        return InvalidParameter;
    Combine(target, other, order);
    return Ok;
}

}  // namespace gdiplus
}  // namespace winplat

using namespace winplat::gdiplus;

namespace Gdiplus {
namespace DllExports {

// Identity: m11 and m22 are one and the rest zero.
Status WINAPI GdipCreateMatrix(GpMatrix** matrix) { return GdipCreateMatrix2(1, 0, 0, 1, 0, 0, matrix); }

Status WINAPI GdipCreateMatrix2(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy, GpMatrix** matrix)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!matrix)
        return InvalidParameter;
    *matrix = NewObject<GpMatrix>(Kind::Matrix);
    if (!*matrix)
        return OutOfMemory;
    (*matrix)->affine = Make(m11, m12, m21, m22, dx, dy);
    return Ok;
}

Status WINAPI GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!matrix || !clone)
        return InvalidParameter;
    const REAL* m = matrix->affine.m;
    // Copies the six elements into a new matrix through the create export, which repeats the
    // running check.
    return GdipCreateMatrix2(m[0], m[1], m[2], m[3], m[4], m[5], clone);
}

Status WINAPI GdipDeleteMatrix(GpMatrix* matrix)
{
    if (!matrix)
        return InvalidParameter;
    delete matrix;
    return Ok;
}

// Replaces all six elements, discarding the previous transform.
Status WINAPI GdipSetMatrixElements(GpMatrix* matrix, REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!matrix)
        return InvalidParameter;
    matrix->affine = Make(m11, m12, m21, m22, dx, dy);
    return Ok;
}

Status WINAPI GdipGetMatrixElements(const GpMatrix* matrix, REAL* elements)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!matrix || !elements)
        return InvalidParameter;
    for (int i = 0; i < 6; ++i)
        elements[i] = matrix->affine.m[i];
    return Ok;
}

Status WINAPI GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, MatrixOrder order)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    // other is checked here, and matrix inside Apply.
    if (!other)
        return InvalidParameter;
    return Apply(matrix, other->affine, order);
}

Status WINAPI GdipTranslateMatrix(GpMatrix* matrix, REAL offsetX, REAL offsetY, MatrixOrder order)
{
    return Apply(matrix, Translation(offsetX, offsetY), order);
}

Status WINAPI GdipScaleMatrix(GpMatrix* matrix, REAL scaleX, REAL scaleY, MatrixOrder order)
{
    return Apply(matrix, Scaling(scaleX, scaleY), order);
}

Status WINAPI GdipRotateMatrix(GpMatrix* matrix, REAL angle, MatrixOrder order)
{
    return Apply(matrix, Rotation(angle), order);
}

Status WINAPI GdipInvertMatrix(GpMatrix* matrix)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!matrix)
        return InvalidParameter;
    const REAL* m = matrix->affine.m;
    double det = Determinant(matrix->affine);
    if (det == 0 || !std::isfinite(det))
        return InvalidParameter;
    // The inverse 2x2 part is the adjugate divided by det, and the new translation is the old one
    // negated and mapped by that part.
    double a = m[3] / det, b = -m[1] / det, c = -m[2] / det, d = m[0] / det;
    // Example: a translation by (3, 4) has det 1 and inverts to a translation by (-3, -4).
    double dx = -(m[4] * a + m[5] * c);
    double dy = -(m[4] * b + m[5] * d);
    matrix->affine = Make(static_cast<REAL>(a), static_cast<REAL>(b), static_cast<REAL>(c), static_cast<REAL>(d),
                          static_cast<REAL>(dx), static_cast<REAL>(dy));
    return Ok;
}

Status WINAPI GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, INT count)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    // A count of zero or less is rejected rather than treated as nothing to do.
    if (!matrix || !points || count <= 0)
        return InvalidParameter;
    for (INT i = 0; i < count; ++i)
        points[i] = matrix->affine.Apply(points[i]);
    return Ok;
}

Status WINAPI GdipIsMatrixIdentity(const GpMatrix* matrix, BOOL* result)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!matrix || !result)
        return InvalidParameter;
    *result = matrix->affine.IsIdentity() ? TRUE : FALSE;
    return Ok;
}

// Uses the same test as GdipInvertMatrix, so TRUE here means inversion will succeed.
Status WINAPI GdipIsMatrixInvertible(const GpMatrix* matrix, BOOL* result)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!matrix || !result)
        return InvalidParameter;
    double det = Determinant(matrix->affine);
    *result = det != 0 && std::isfinite(det) ? TRUE : FALSE;
    return Ok;
}

Status WINAPI GdipIsMatrixEqual(const GpMatrix* matrix, const GpMatrix* other, BOOL* result)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!matrix || !other || !result)
        return InvalidParameter;
    bool equal = true;
    // Compares elements exactly: a NaN element makes the matrices unequal, while 0 and -0 compare
    // equal.
    for (int i = 0; i < 6; ++i)
        equal = equal && matrix->affine.m[i] == other->affine.m[i];
    *result = equal ? TRUE : FALSE;
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
