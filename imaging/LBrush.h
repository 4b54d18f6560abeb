#pragma once
// LBrush: one brush in its GDI form (an HBRUSH, owned) and its GDI+ form (a
// Gdiplus::Brush that a derived form embeds or owns). The base holds
// neither; the gradient forms (LinearGradientDualBrush,
// PathGradientDualBrush) set the GDI+ form and leave the GDI form empty.
// A derived form deletes its GDI+ brush before the base goes.
#include "winplat/gdiplus.h"
#include "winplat/types.h"

class LBrush
{
public:
    // The empty brush: no GDI brush, no GDI+ brush.
    LBrush() = default;
    virtual ~LBrush() = default;
    LBrush(const LBrush&) = delete;
    LBrush& operator=(const LBrush&) = delete;

    // The GDI brush; null for the empty brush and the gradient forms.
    HBRUSH GetHandle() const { return handle; }
    // The GDI+ brush, owned by this object; null for the empty brush and for
    // a gradient whose GDI+ brush could not be made.
    Gdiplus::Brush* GetGdiplusBrush() const { return gdiplusBrush; }

protected:
    HBRUSH handle = nullptr;
    Gdiplus::Brush* gdiplusBrush = nullptr;
};
