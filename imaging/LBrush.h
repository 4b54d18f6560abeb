#pragma once
// LBrush: one brush in its GDI form (an HBRUSH, owned) and its GDI+ form (a
// Gdiplus::Brush owned by the object). The empty brush holds neither; the
// solid form (made from a Colour) holds both; the gradient forms
// (LinearGradientDualBrush, PathGradientDualBrush) set the GDI+ form and
// leave the GDI form empty.
//
// Destruction deletes the GDI+ brush first and the GDI brush second: a
// derived form's GDI+ brush goes with the derived part, the solid form's in
// the base destructor before the handle. GDI+ must be running while a brush
// with a GDI+ form lives. Creation failures are not reported: a null handle
// fills nothing, a failed GDI+ brush keeps its status.
#include "foundation/LOwner.h"
#include "imaging/Colour.h"
#include "winplat/gdiplus.h"
#include "winplat/types.h"

class LBrush
{
public:
    // The empty brush: no GDI brush, no GDI+ brush.
    LBrush() = default;
    // The solid form: CreateSolidBrush of the colour, and a GDI+ SolidBrush
    // of it with alpha 255.
    explicit LBrush(const Colour& colour);
    virtual ~LBrush();
    LBrush(const LBrush&) = delete;
    LBrush& operator=(const LBrush&) = delete;

    // The GDI brush; null for the empty brush and the gradient forms.
    HBRUSH GetHandle() const { return handle; }
    // The GDI+ brush, owned by this object; null for the empty brush and for
    // a brush whose GDI+ form could not be made.
    Gdiplus::Brush* GetGdiplusBrush() const { return gdiplusBrush; }

    // The GDI+ colour of a Colour: alpha 255, then red, green, blue.
    static Gdiplus::ARGB ToOpaqueArgb(const Colour& colour);

protected:
    HBRUSH handle = nullptr;
    Gdiplus::Brush* gdiplusBrush = nullptr;

private:
    LOwner<Gdiplus::SolidBrush> solidBrush;
};
