#pragma once
// The text metrics of a sized face, shared by GetTextMetricsW and
// GetOutlineTextMetricsW.
#include <vector>

#include "gdi_font_faces.h"
#include "winplat/gdi_font.h"

namespace winplat {
namespace gdi {

void FillTextMetrics(const SizedFace& face, TEXTMETRICW* metrics);

// The glyph and advance of each UTF-16 unit of a text: a surrogate pair is
// one character, its glyph and advance on the first unit (the second has
// glyph 0 and advance 0); a character the font lacks takes the default
// glyph (0).
struct UnitGlyph {
    UINT glyph;
    LONG advance;
};
std::vector<UnitGlyph> LayOutUnits(const SizedFace& face, const WCHAR* text, size_t count);

}  // namespace gdi
}  // namespace winplat
