#pragma once
// The platform's side of every brush: its type and a way to copy it. Each
// brush class derives from its flat-API class and from BrushObject.
#include "gdiplus_object.h"
#include "winplat/gdiplus_flat.h"

namespace winplat {
namespace gdiplus {

class BrushObject
{
public:
    virtual ~BrushObject() = default;
    virtual Gdiplus::BrushType Type() const = 0;
    // A copy, or null when memory (or a test) says no.
    virtual Gdiplus::GpBrush* Clone() const = 0;

    LiveObject<Kind::Brush> live;
};

// The platform object behind a brush; null for null.
inline BrushObject* AsBrushObject(Gdiplus::GpBrush* brush) { return dynamic_cast<BrushObject*>(brush); }
inline const BrushObject* AsBrushObject(const Gdiplus::GpBrush* brush)
{
    return dynamic_cast<const BrushObject*>(brush);
}

class SolidFillObject final : public Gdiplus::GpSolidFill, public BrushObject
{
public:
    explicit SolidFillObject(Gdiplus::ARGB color) : color(color) {}
    Gdiplus::BrushType Type() const override { return Gdiplus::BrushTypeSolidColor; }
    Gdiplus::GpBrush* Clone() const override;

    Gdiplus::ARGB color;
};

// A new solid fill, or null.
SolidFillObject* NewSolidFill(Gdiplus::ARGB color);

}  // namespace gdiplus
}  // namespace winplat
