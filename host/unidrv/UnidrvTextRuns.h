#pragma once
// The text runs of one page as GDI realises and lays them out before it
// hands them to the driver band by band: one engine font for every logical
// font the page uses, and each run's layout, made when a band first needs
// them and kept until the page is done, so that every band sees the same
// glyphs at the same places.
#include <memory>
#include <vector>

#include "host/unidrv/UnidrvDrawOp.h"
#include "winplat/engine_build.h"
#include "winplat/hresult.h"

class UnidrvTextRuns
{
public:
    struct Run {
        FONTOBJ* font = nullptr;  // owned by the UnidrvTextRuns
        winplat::engine::TextRunLayout layout;
        // The layout's bounds with the opaque rectangle: what the run may touch.
        RECTL bounds{};
    };

    UnidrvTextRuns() = default;
    ~UnidrvTextRuns();
    UnidrvTextRuns(const UnidrvTextRuns&) = delete;
    UnidrvTextRuns& operator=(const UnidrvTextRuns&) = delete;

    // The run of the page's text operation number index; null, with *hr
    // set, when its font cannot be realised (E_FAIL) or memory runs out
    // (E_OUTOFMEMORY).
    const Run* Get(size_t index, const UnidrvDrawOp& op, HRESULT* hr);

private:
    FONTOBJ* FontFor(const LOGFONTW& font);

    struct Font {
        LOGFONTW logFont;
        FONTOBJ* font;
    };
    std::vector<Font> fonts_;
    std::vector<std::unique_ptr<Run>> runs_;  // by operation number; null until laid out
};
