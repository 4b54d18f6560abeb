#pragma once
// The platform's matrix object and the affine arithmetic paths and brushes
// share. Elements are REAL as in GDI+; products are formed in double and
// stored as REAL, so results do not depend on the compiler's float tricks.
#include "gdiplus_object.h"
#include "winplat/gdiplus_flat.h"

namespace winplat {
namespace gdiplus {

struct Affine {
    Gdiplus::REAL m[6] = {1, 0, 0, 1, 0, 0};  // m11, m12, m21, m22, dx, dy

    Gdiplus::PointF Apply(const Gdiplus::PointF& p) const
    {
        double x = p.X, y = p.Y;
        return Gdiplus::PointF(static_cast<Gdiplus::REAL>(x * m[0] + y * m[2] + m[4]),
                               static_cast<Gdiplus::REAL>(x * m[1] + y * m[3] + m[5]));
    }
    bool IsIdentity() const
    {
        return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1 && m[4] == 0 && m[5] == 0;
    }
};

// first then second: the transform that applies `first`, then `second`.
Affine Compose(const Affine& first, const Affine& second);
// this := other applied before (Prepend) or after (Append) this.
void Combine(Affine& self, const Affine& other, Gdiplus::MatrixOrder order);
bool IsValidOrder(Gdiplus::MatrixOrder order);
// InvalidParameter for an order that is neither Prepend nor Append.
Gdiplus::Status ApplyToAffine(Affine& target, const Affine& other, Gdiplus::MatrixOrder order);

// Degrees, clockwise on a y-down page; quarter turns are exact.
Affine Rotation(Gdiplus::REAL angle);
Affine Translation(Gdiplus::REAL dx, Gdiplus::REAL dy);
Affine Scaling(Gdiplus::REAL sx, Gdiplus::REAL sy);

}  // namespace gdiplus
}  // namespace winplat

class Gdiplus::GpMatrix
{
public:
    winplat::gdiplus::LiveObject<winplat::gdiplus::Kind::Matrix> live;
    winplat::gdiplus::Affine affine;
};
