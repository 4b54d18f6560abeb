/*
 * Wraps a native affine matrix handle that each object owns and deletes when destroyed, so copying
 * is disabled and Clone makes a separate native copy. Operations forward to flat DllExports calls
 * on that handle and pass the call's status through SetStatus. Getters that return a value rather
 * than a Status start from a default that comes back when the call does not write its result.
 * GraphicsPath and LinearGradientBrush are friends so they can hand nativeMatrix to their own flat
 * calls.
 */
#pragma once
// Gdiplus::Matrix: an affine transform (m11, m12, m21, m22, dx, dy) that maps
// (x, y) to (x m11 + y m21 + dx, x m12 + y m22 + dy). Prepend applies the
// other transform first, Append last.
#include <new>

#include "winplat/gdiplus_flat.h"

namespace Gdiplus {

class Matrix : public GdiplusObjectStatus
{
public:
    Matrix() { lastResult = DllExports::GdipCreateMatrix(&nativeMatrix); }
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
    {
        lastResult = DllExports::GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix);
    }
    virtual ~Matrix() { DllExports::GdipDeleteMatrix(nativeMatrix); }
    // A default copy would share nativeMatrix, and both destructors would then delete the same
    // handle.
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;

    // A copy, or null when the copy cannot be made.
    Matrix* Clone() const
    {
        GpMatrix* clone = nullptr;
        Status status = DllExports::GdipCloneMatrix(nativeMatrix, &clone);
        // The lambda wraps the native clone with the protected constructor and status Ok;
        // std::nothrow makes an allocation failure yield null instead of throwing.
        return AdoptClone(status, clone, DllExports::GdipDeleteMatrix,
                          [](GpMatrix* native) { return new (std::nothrow) Matrix(native, Ok); });
    }

    // elements: six values m11, m12, m21, m22, dx, dy.
    Status GetElements(REAL* elements) const
    {
        return SetStatus(DllExports::GdipGetMatrixElements(nativeMatrix, elements));
    }
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
    {
        return SetStatus(DllExports::GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
    }
    REAL OffsetX() const
    {
        // Zeroed so that a failed read returns 0. Index 4 is dx, so elements (2, 0, 0, 2, 5, 7)
        // give 5.
        REAL elements[6] = {};
        GetElements(elements);
        return elements[4];
    }
    REAL OffsetY() const
    {
        REAL elements[6] = {};
        GetElements(elements);
        return elements[5];
    }
    // The identity elements, under which (x, y) maps to itself.
    Status Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
    Status Multiply(const Matrix* other, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(DllExports::GdipMultiplyMatrix(nativeMatrix, other ? other->nativeMatrix : nullptr, order));
    }
    Status Translate(REAL offsetX, REAL offsetY, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(DllExports::GdipTranslateMatrix(nativeMatrix, offsetX, offsetY, order));
    }
    // With the default prepend, a matrix holding Translate(10, 0) that is then given Scale(2, 2)
    // maps (1, 0) to (2, 0) and then to (12, 0). With MatrixOrderAppend the same point becomes
    // (11, 0) and then (22, 0).
    Status Scale(REAL scaleX, REAL scaleY, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(DllExports::GdipScaleMatrix(nativeMatrix, scaleX, scaleY, order));
    }
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend)
    {
        return SetStatus(DllExports::GdipRotateMatrix(nativeMatrix, angle, order));
    }
    Status Invert() { return SetStatus(DllExports::GdipInvertMatrix(nativeMatrix)); }
    Status TransformPoints(PointF* points, INT count = 1) const
    {
        // The points are mapped in place, overwriting the caller's array; count defaults to a
        // single point.
        return SetStatus(DllExports::GdipTransformMatrixPoints(nativeMatrix, points, count));
    }
    BOOL IsIdentity() const
    {
        // Starts FALSE so a failed query reads as not identity; IsInvertible and Equals use the
        // same fallback.
        BOOL result = FALSE;
        SetStatus(DllExports::GdipIsMatrixIdentity(nativeMatrix, &result));
        return result;
    }
    BOOL IsInvertible() const
    {
        BOOL result = FALSE;
        SetStatus(DllExports::GdipIsMatrixInvertible(nativeMatrix, &result));
        return result;
    }
    BOOL Equals(const Matrix* other) const
    {
        BOOL result = FALSE;
        SetStatus(DllExports::GdipIsMatrixEqual(nativeMatrix, other ? other->nativeMatrix : nullptr, &result));
        return result;
    }

protected:
    // Adopts an existing native matrix with the given status, as Clone's lambda does; the
    // destructor will delete it.
    Matrix(GpMatrix* native, Status status) : GdiplusObjectStatus(status), nativeMatrix(native) {}

    GpMatrix* nativeMatrix = nullptr;

    friend class GraphicsPath;
    friend class LinearGradientBrush;
};

}  // namespace Gdiplus
