/*
 * Caches, for one page, the engine fonts made for logical fonts and the laid-out text runs,
 * indexed by operation number. Get builds a run the first time it is asked for: it finds or
 * creates the font through FontFor, lays out the text, then widens the layout bounds by any opaque
 * rectangle. Later calls return the same Run object. The fonts are all released in the destructor,
 * so run pointers stay usable only while this object lives.
 */
#include "host/unidrv/UnidrvTextRuns.h"

#include <algorithm>
#include <cstring>
#include <new>

UnidrvTextRuns::~UnidrvTextRuns()
{
    for (const Font& font : fonts_)
        winplat::engine::DeleteFontObj(font.font);
}

FONTOBJ* UnidrvTextRuns::FontFor(const LOGFONTW& font)
{
    for (const Font& known : fonts_) {
        // Fonts match only when the whole LOGFONTW agrees byte for byte; a font met before gives
        // back the same FONTOBJ.
        if (std::memcmp(&known.logFont, &font, sizeof(LOGFONTW)) == 0)
            return known.font;
    }
    FONTOBJ* made = winplat::engine::CreateFontObjForLogFont(font);
    // A font that cannot be made is not cached, so a later run with it tries again.
    if (made)
        fonts_.push_back(Font{font, made});
    return made;
}

const UnidrvTextRuns::Run* UnidrvTextRuns::Get(size_t index, const UnidrvDrawOp& op, HRESULT* hr)
{
    *hr = S_OK;
    // New slots start null, which marks them as not laid out yet.
    if (runs_.size() <= index)
        runs_.resize(index + 1);
    if (runs_[index])
        return runs_[index].get();
    const UnidrvText& text = op.text;
    FONTOBJ* font = FontFor(text.font);
    if (!font) {
        *hr = E_FAIL;
        return nullptr;
    }
    std::unique_ptr<Run> run(new (std::nothrow) Run);
    if (!run || !winplat::engine::LayOutTextRun(font, text.text.c_str(), static_cast<ULONG>(text.text.size()),
                                                text.origin, &run->layout)) {
        *hr = E_OUTOFMEMORY;
        return nullptr;
    }
    run->font = font;
    run->bounds = run->layout.bounds;
    // The opaque rectangle may come with its corners in either order, so it is normalised before
    // the merge: left 50 and right 10 give 10 to 50.
    if (text.opaque && text.hasOpaqueRect) {
        const RECTL& o = text.opaqueRect;
        RECTL r{std::min(o.left, o.right), std::min(o.top, o.bottom), std::max(o.left, o.right),
                std::max(o.top, o.bottom)};
        RECTL& b = run->bounds;
        b = RECTL{std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
                  std::max(b.bottom, r.bottom)};
    }
    runs_[index] = std::move(run);
    return runs_[index].get();
}
