// The engine's text layout over any logical font and text: the first bytes
// choose the font's height, weight, escapement, style flags and face (one
// of the names a job may give, or bytes of its own), the rest are the run's
// UTF-16 units. Every glyph of the laid-out run is then asked for its
// outline, which is walked whole; the run's bounds must hold its cell.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "winplat/engine.h"
#include "winplat/engine_build.h"

namespace {

const char16_t* const kFaces[] = {u"Arial", u"Times New Roman", u"Courier New", u"MS Shell Dlg 2", u"DejaVu Sans",
                                  u"OpenSymbol", u"Droid Sans Fallback", u"No Such Face"};

void WalkOutline(FONTOBJ* pfo, HGLYPH glyph)
{
    PVOID data = nullptr;
    if (FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &glyph, &data) != 1)
        return;
    PATHOBJ* ppo = static_cast<GLYPHDATA*>(data)->gdf.ppo;
    PATHOBJ_vEnumStart(ppo);
    PATHDATA batch{};
    while (PATHOBJ_bEnum(ppo, &batch)) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    LOGFONTW font{};
    // Heights up to 4000 device units (1000 points), as a job allows.
    font.lfHeight = -static_cast<LONG>(1 + ((data[0] | (data[1] << 8)) % 4000));
    font.lfWeight = 1 + ((data[2] | (data[3] << 8)) % 1000);
    font.lfEscapement = static_cast<int16_t>(data[4] | (data[5] << 8)) % 3601;
    font.lfItalic = data[6] & 1;
    font.lfUnderline = (data[6] >> 1) & 1;
    font.lfStrikeOut = (data[6] >> 2) & 1;
    size_t at = 8;
    const uint8_t choice = data[7];
    if (choice < 8 * 30) {
        std::u16string face = kFaces[choice % 8];
        face.copy(font.lfFaceName, face.size());
    } else {
        // A face of the input's own bytes, at most 31 units.
        size_t length = std::min<size_t>(choice % 32, (size - at) / 2);
        for (size_t i = 0; i < length; ++i, at += 2)
            font.lfFaceName[i] = static_cast<char16_t>(data[at] | (data[at + 1] << 8));
    }
    std::u16string text;
    for (; at + 1 < size && text.size() < 10000; at += 2)
        text.push_back(static_cast<char16_t>(data[at] | (data[at + 1] << 8)));
    FONTOBJ* pfo = winplat::engine::CreateFontObjForLogFont(font);
    if (!pfo)
        return 0;
    winplat::engine::TextRunLayout layout;
    const POINTL reference{static_cast<LONG>(data[0]) * 1000, static_cast<LONG>(data[1]) * 1000};
    if (winplat::engine::LayOutTextRun(pfo, text.c_str(), static_cast<ULONG>(text.size()), reference, &layout)) {
        if (layout.glyphs.size() != text.size() || layout.bounds.left > layout.background.left ||
            layout.bounds.right < layout.background.right || layout.bounds.top > layout.background.top ||
            layout.bounds.bottom < layout.background.bottom)
            std::abort();
        for (const GLYPHPOS& glyph : layout.glyphs)
            WalkOutline(pfo, glyph.hg);
    } else if (!text.empty()) {
        std::abort();
    }
    winplat::engine::DeleteFontObj(pfo);
    return 0;
}
