#pragma once
// The clip bracket of one drawing on a vector page. Opened on the engine's
// clip (or on one taken before, OemHeldClip), it writes "q" and the clip
// paths when there is a clip that is not trivial; its end writes "Q". So a
// drawing cannot leave its clip open, whichever way it ends.
//
// A scope that could not have its clip (the engine gives no path, memory
// runs out) is not open: it has written nothing, and the drawing must not
// be recorded, for unclipped it would paint where the bands do not.
#include "pdf/PdfDocument.h"
#include "render_plugin/OemHeldClip.h"
#include "winplat/ddi.h"

class OemClipScope
{
public:
    // pco's clip (band device units, bandTop added). A path clip is cut to
    // its bounds (the band's part) unless wholePath: a drawing recorded
    // once for all its bands takes the whole path.
    OemClipScope(PdfDocument& document, LONG bandTop, CLIPOBJ* pco, bool wholePath = false);
    // A clip taken before; always open (a clip that holds nothing clips
    // nothing).
    OemClipScope(PdfDocument& document, const OemHeldClip& clip);
    ~OemClipScope();
    OemClipScope(const OemClipScope&) = delete;
    OemClipScope& operator=(const OemClipScope&) = delete;

    // Whether the drawing may be recorded.
    bool IsOpen() const { return open_; }

private:
    PdfDocument& document_;
    bool open_ = false;
    bool clipped_ = false;
};
