#pragma once
// Blends of the gradient brushes: factors or preset colours at positions
// from 0 to 1, and the wrap mode. A gradient holds either blend factors or
// preset colours; setting one drops the other.
#include "gdiplus_object.h"
#include "gdiplus_vector.h"
#include "winplat/gdiplus_flat.h"

namespace winplat {
namespace gdiplus {

class GradientBlends
{
public:
    explicit GradientBlends(Gdiplus::WrapMode wrap) : wrap(wrap) {}

    // count >= 2 positions, the first 0, the last 1, never falling.
    Gdiplus::Status SetBlend(const Gdiplus::REAL* factors, const Gdiplus::REAL* positions, INT count);
    INT BlendCount() const { return static_cast<INT>(factors_.Size()); }
    Gdiplus::Status GetBlend(Gdiplus::REAL* factors, Gdiplus::REAL* positions, INT count) const;
    Gdiplus::Status SetPreset(const Gdiplus::ARGB* colors, const Gdiplus::REAL* positions, INT count);
    INT PresetCount() const { return static_cast<INT>(presetColors_.Size()); }
    Gdiplus::Status GetPreset(Gdiplus::ARGB* colors, Gdiplus::REAL* positions, INT count) const;
    bool CopyFrom(const GradientBlends& other);

    Gdiplus::WrapMode wrap;

private:
    GpVector<Gdiplus::REAL> factors_;
    GpVector<Gdiplus::REAL> factorPositions_;
    GpVector<Gdiplus::ARGB> presetColors_;
    GpVector<Gdiplus::REAL> presetPositions_;
};

bool IsValidWrapMode(Gdiplus::WrapMode mode);

}  // namespace gdiplus
}  // namespace winplat

namespace winplat {
namespace gdiplus {

// Runs `use` on the gradient object behind a flat-API brush of one kind,
// after the common checks.
template <typename Object, typename Native, typename Use>
Gdiplus::Status OnGradient(Native* brush, Use use)
{
    if (Gdiplus::Status s = CheckRunning(); s != Gdiplus::Ok)
        return s;
    if (!brush)
        return Gdiplus::InvalidParameter;
    return use(*static_cast<Object*>(brush));
}

// A getter on a gradient: the common checks, then field(object) copied out.
template <typename Object, typename Native, typename T, typename Field>
Gdiplus::Status ReadGradient(Native* brush, T* out, Field field)
{
    return OnGradient<Object>(brush, [&](Object& gradient) {
        if (!out)
            return Gdiplus::InvalidParameter;
        *out = field(gradient);
        return Gdiplus::Ok;
    });
}

}  // namespace gdiplus
}  // namespace winplat
