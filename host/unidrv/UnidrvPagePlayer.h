#pragma once
// GDI's side of a page: plays a page program onto a device band by band
// through the DDI routes, as GDI drives a banding printer driver:
// DrvStartPage, DrvStartBanding, then for every band the program's
// operations that touch it (band-relative coordinates, the clip cut to the
// band, the brush origin at the page's origin) and DrvNextBand, until the
// driver reports no further band; then DrvSendPage.
//
// For each band an operation is handed over with a trivial clip when it lies
// wholly inside the band, else with the band (or the program's clip region)
// cut to the operation's bounds; an operation or clip region that misses
// the band is not handed over. A path clip is handed over as its path, whose
// bounds the band does not cut.
//
// A raster operation hands over its source image as a surface of the
// image's own format, made for each band, with its colour translation; an
// unscaled copy (CopyBits, BitBlt) is cut to the band and its source point
// moved with it, a scaled one (StretchBlt, PlgBlt, AlphaBlend,
// TransparentBlt) keeps its whole rectangles and is cut by the clip.
//
// A text operation is realised and laid out by the engine once a page
// (UnidrvTextRuns) and handed to DrvTextOut with the glyphs' origins, its
// cell, its opaque rectangle (the cell, or the operation's rectangle) and
// the underline and strike-out rectangles moved to the band; bars of a run
// at an angle that is not a multiple of 90 degrees follow as DrvFillPath
// calls in the text colour.
#include <string>

#include "host/unidrv/UnidrvDevice.h"
#include "host/unidrv/UnidrvPageProgram.h"
#include "host/unidrv/UnidrvTextRuns.h"

class UnidrvPagePlayer
{
public:
    explicit UnidrvPagePlayer(UnidrvDevice* device) : device_(device) {}

    // S_OK when the page was played; E_FAIL when the driver refused the
    // page start, the banding or a band, reported bands that do not follow
    // each other down the page, or ended the page early, E_OUTOFMEMORY when
    // the engine objects of an operation could not be made. *error then
    // says what happened.
    HRESULT PlayPage(const UnidrvPageProgram& page, std::string* error);

    // The device-unit bounds of what an operation may touch on the page;
    // for text, what its layout may touch (UnidrvTextRuns::Run::bounds).
    static RECTL GetBounds(const UnidrvDrawOp& op);
    // The ROP4 of a brush fill with the foreground binary raster operation
    // of a mix (R2_NOP for a code outside 1 to 16).
    static ROP4 GetRop4(MIX mix);

private:
    HRESULT PlayBand(const UnidrvPageProgram& page, SURFOBJ* band, LONG top, UnidrvTextRuns* runs);
    HRESULT PlayOp(const UnidrvDrawOp& op, SURFOBJ* band, LONG top);
    HRESULT PlayText(const UnidrvDrawOp& op, const UnidrvTextRuns::Run& run, SURFOBJ* band, LONG top);
    // The raster operations (UnidrvPagePlayer_raster.cpp): clip is the
    // band's clip, visible the op's bounds cut to the band (page units).
    HRESULT PlayRaster(const UnidrvDrawOp& op, SURFOBJ* band, LONG top, CLIPOBJ* clip, const RECTL& visible);

    UnidrvDevice* device_;
};
