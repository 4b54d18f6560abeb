// Blend factors and preset colours of the gradient brushes.
#include "gdiplus_blend.h"

#include <cmath>

using namespace Gdiplus;

namespace winplat {
namespace gdiplus {
namespace {

// For example, {0, 0.5, 1} passes, while {0, 0.6, 0.4, 1} fails at the third position. The !(>=)
// test also refuses NaN. An equal neighbour is allowed.
Status CheckPositions(const void* values, const REAL* positions, INT count)
{
    if (!values || !positions || count < 2)
        return InvalidParameter;
    if (positions[0] != 0 || positions[count - 1] != 1)
        return InvalidParameter;
    for (INT i = 1; i < count; ++i) {
        if (!(positions[i] >= positions[i - 1]))
            return InvalidParameter;
    }
    return Ok;
}

// Both copies are made before anything is swapped in. If either allocation fails, the stored
// values and positions are left unchanged.
template <typename T>
Status Store(GpVector<T>& values, GpVector<REAL>& positions, const T* newValues, const REAL* newPositions, INT count)
{
    GpVector<T> v;
    GpVector<REAL> p;
    if (!v.Assign(newValues, count) || !p.Assign(newPositions, count))
        return OutOfMemory;
    values.Swap(v);
    positions.Swap(p);
    return Ok;
}

template <typename T>
Status Load(const GpVector<T>& values, const GpVector<REAL>& positions, T* out, REAL* outPositions, INT count)
{
    // The buffer must hold every stored entry, and only that many are written. With nothing
    // stored, nothing is written and the answer is Ok.
    if (!out || !outPositions || count < 0)
        return InvalidParameter;
    if (static_cast<size_t>(count) < values.Size())
        return InsufficientBuffer;
    for (size_t i = 0; i < values.Size(); ++i) {
        out[i] = values[i];
        outPositions[i] = positions[i];
    }
    return Ok;
}

}  // namespace

// Valid modes are the range from WrapModeTile to WrapModeClamp.
bool IsValidWrapMode(WrapMode mode) { return mode >= WrapModeTile && mode <= WrapModeClamp; }

Status GradientBlends::SetBlend(const REAL* factors, const REAL* positions, INT count)
{
    if (Status s = CheckPositions(factors, positions, count); s != Ok)
        return s;
    // The factors are checked as finite before anything is stored, so a bad factor changes
    // nothing.
    for (INT i = 0; i < count; ++i) {
        if (!std::isfinite(factors[i]))
            return InvalidParameter;
    }
    if (Status s = Store(factors_, factorPositions_, factors, positions, count); s != Ok)
        return s;
    // Setting a blend drops any preset colours, since a gradient holds only one of the two.
    presetColors_.Clear();
    presetPositions_.Clear();
    return Ok;
}

Status GradientBlends::GetBlend(REAL* factors, REAL* positions, INT count) const
{
    return Load(factors_, factorPositions_, factors, positions, count);
}

Status GradientBlends::SetPreset(const ARGB* colors, const REAL* positions, INT count)
{
    if (Status s = CheckPositions(colors, positions, count); s != Ok)
        return s;
    if (Status s = Store(presetColors_, presetPositions_, colors, positions, count); s != Ok)
        return s;
    // Setting presets drops any blend factors.
    factors_.Clear();
    factorPositions_.Clear();
    return Ok;
}

Status GradientBlends::GetPreset(ARGB* colors, REAL* positions, INT count) const
{
    return Load(presetColors_, presetPositions_, colors, positions, count);
}

bool GradientBlends::CopyFrom(const GradientBlends& other)
{
    wrap = other.wrap;
    // The wrap mode is copied first. The && stops at the first copy that fails and answers false,
    // leaving the later vectors uncopied.
    return factors_.CopyFrom(other.factors_) && factorPositions_.CopyFrom(other.factorPositions_) &&
           presetColors_.CopyFrom(other.presetColors_) && presetPositions_.CopyFrom(other.presetPositions_);
}

}  // namespace gdiplus
}  // namespace winplat
