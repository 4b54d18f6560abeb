// Transform objects: their complexity and the transformation of points.
#include <cmath>
#include <new>

#include "engine_objects.h"
#include "winplat/engine.h"

namespace winplat {
namespace engine {
namespace {

// Rounds half away from zero into a LONG; false when out of range.
bool RoundToLong(double value, LONG* out)
{
    double rounded = std::round(value);
    if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))  // NaN fails too
        return false;
    *out = static_cast<LONG>(rounded);
    return true;
}

}  // namespace

EngineXform* NewXform(const XFORML& xform, Owner owner)
{
    EngineXform* object = new (std::nothrow) EngineXform;
    if (!object)
        return nullptr;
    object->pub.ulReserved = 0;
    object->xform = xform;
    EnterObject(&object->pub, Kind::Xform, owner, object);
    return object;
}

XFORMOBJ* CreateXformObj(const XFORML& xform)
{
    EngineXform* object = NewXform(xform, Owner::Caller);
    return object ? &object->pub : nullptr;
}

BOOL DeleteXformObj(XFORMOBJ* pxo)
{
    return DeleteCallerObject<EngineXform>(pxo);
}

}  // namespace engine
}  // namespace winplat

using winplat::engine::EngineXform;

ULONG XFORMOBJ_iGetXform(XFORMOBJ* pxo, XFORML* pxform)
{
    EngineXform* object = winplat::engine::Find<EngineXform>(pxo);
    if (!object)
        return DDI_ERROR;
    const XFORML& m = object->xform;
    if (pxform)
        *pxform = m;
    if (m.eM12 != 0 || m.eM21 != 0)
        return GX_GENERAL;
    if (m.eM11 != 1 || m.eM22 != 1)
        return GX_SCALE;
    return m.eDx != 0 || m.eDy != 0 ? GX_OFFSET : GX_IDENTITY;
}

BOOL XFORMOBJ_bApplyXform(XFORMOBJ* pxo, ULONG iMode, ULONG cPoints, PVOID pvIn, PVOID pvOut)
{
    EngineXform* object = winplat::engine::Find<EngineXform>(pxo);
    if (!object || iMode > XF_INV_FXTOL || (cPoints != 0 && (!pvIn || !pvOut)))
        return FALSE;
    const XFORML& m = object->xform;
    const double m11 = m.eM11, m12 = m.eM12, m21 = m.eM21, m22 = m.eM22, dx = m.eDx, dy = m.eDy;
    const bool inverse = iMode == XF_INV_LTOL || iMode == XF_INV_FXTOL;
    const double det = m11 * m22 - m12 * m21;
    if (inverse && det == 0)
        return FALSE;
    // POINTL and POINTFIX are both two 32-bit values. A first pass checks
    // every result, so that a failure writes nothing; the second writes
    // point i only after reading it, so that pvIn may be pvOut.
    const LONG* in = static_cast<const LONG*>(pvIn);
    LONG* out = static_cast<LONG*>(pvOut);
    const double in_scale = iMode == XF_INV_FXTOL ? 1.0 / 16 : 1.0;
    const double out_scale = iMode == XF_LTOFX ? 16.0 : 1.0;
    auto transform = [&](ULONG i, LONG* x_out, LONG* y_out) {
        double x = in[2 * static_cast<size_t>(i)] * in_scale, y = in[2 * static_cast<size_t>(i) + 1] * in_scale;
        double tx, ty;
        if (inverse) {
            double u = x - dx, v = y - dy;
            tx = (u * m22 - v * m21) / det;
            ty = (v * m11 - u * m12) / det;
        } else {
            tx = x * m11 + y * m21 + dx;
            ty = x * m12 + y * m22 + dy;
        }
        return winplat::engine::RoundToLong(tx * out_scale, x_out) &&
               winplat::engine::RoundToLong(ty * out_scale, y_out);
    };
    for (ULONG i = 0; i < cPoints; ++i) {
        LONG x = 0, y = 0;
        if (!transform(i, &x, &y))
            return FALSE;
    }
    for (ULONG i = 0; i < cPoints; ++i) {
        LONG x = 0, y = 0;
        transform(i, &x, &y);
        out[2 * static_cast<size_t>(i)] = x;
        out[2 * static_cast<size_t>(i) + 1] = y;
    }
    return TRUE;
}
