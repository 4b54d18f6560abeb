/*
 * Overrides the drawing entry points of UnidrvBandRenderer with bodies that ignore every argument:
 * EraseBand returns at once, and each BOOL method returns TRUE. It keeps no state, so one instance
 * can serve any number of pages and bands, and no surface, clip, brush or path passed in is read
 * or written.
 */
#pragma once
// A band renderer that draws nothing and succeeds: the benchmarks that time
// the hooks and the writer leave the band rendering out with it.
#include "host/unidrv/UnidrvBandRenderer.h"

class NullRenderer : public UnidrvBandRenderer
{
public:
    // Leaves the band surface exactly as the caller handed it.
    void EraseBand(SURFOBJ*) override {}
    // Reports success without reading the source, mask or brush, or touching the destination.
    BOOL BitBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*, POINTL*,
                ROP4) override
    {
        return TRUE;
    }
    BOOL CopyBits(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) override { return TRUE; }
    BOOL Paint(SURFOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX) override { return TRUE; }
    BOOL FillPath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG) override { return TRUE; }
    BOOL StrokePath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, MIX) override
    {
        return TRUE;
    }
    // Neither the stroke nor the fill is drawn; one TRUE stands for both.
    BOOL StrokeAndFillPath(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*, BRUSHOBJ*, POINTL*, MIX,
                           FLONG) override
    {
        return TRUE;
    }
    BOOL LineTo(SURFOBJ*, CLIPOBJ*, BRUSHOBJ*, LONG, LONG, LONG, LONG, RECTL*, MIX) override { return TRUE; }
    BOOL TextOut(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*, MIX) override
    {
        return TRUE;
    }
    // The stretching calls succeed without scaling anything, whatever the source and destination
    // rectangles are.
    BOOL StretchBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*,
                    POINTL*, ULONG) override
    {
        return TRUE;
    }
    BOOL StretchBltROP(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*,
                       POINTL*, ULONG, BRUSHOBJ*, ROP4) override
    {
        return TRUE;
    }
    BOOL PlgBlt(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, POINTFIX*, RECTL*,
                POINTL*, ULONG) override
    {
        return TRUE;
    }
    BOOL AlphaBlend(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, RECTL*, BLENDOBJ*) override { return TRUE; }
    // The vertex and mesh arrays are not read, so their counts are never checked here.
    BOOL GradientFill(SURFOBJ*, CLIPOBJ*, XLATEOBJ*, TRIVERTEX*, ULONG, PVOID, ULONG, RECTL*, POINTL*,
                      ULONG) override
    {
        return TRUE;
    }
    // The transparent colour is ignored along with the rest.
    BOOL TransparentBlt(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, RECTL*, ULONG, ULONG) override
    {
        return TRUE;
    }
};
