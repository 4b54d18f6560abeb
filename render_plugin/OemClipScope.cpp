/*
 * The constructors write the clip through OemHeldClip::Begin, and the destructor writes the
 * restore only when Begin reported a clip.
 */
#include "render_plugin/OemClipScope.h"

OemClipScope::OemClipScope(PdfDocument& document, LONG bandTop, CLIPOBJ* pco, bool wholePath) : document_(document)
{
    OemHeldClip clip;
    // A failed take leaves open_ false and writes nothing.
    if (!clip.TakeFrom(pco, bandTop, wholePath))
        return;
    open_ = true;
    clipped_ = clip.Begin(document_);
}

OemClipScope::OemClipScope(PdfDocument& document, const OemHeldClip& clip)
    : document_(document), open_(true), clipped_(clip.Begin(document))
{
}

OemClipScope::~OemClipScope()
{
    if (clipped_)
        document_.RestoreGraphicsState();
}
