#pragma once
// Realized fonts: the faces of logical fonts, shared by every GDI font made
// from the same LOGFONTW, as GDI realizes a font once and reuses the
// realization. A program that makes a font, draws or measures a run and
// deletes it again, run after run, then opens each face once instead of
// every time. The last kRealizedFonts realizations are kept; the private
// fonts changing lets them all go, so that a new font resolves afresh.
#include <memory>

#include "gdi_font_faces.h"

namespace winplat {
namespace gdi {

constexpr size_t kRealizedFonts = 64;

// The face of the logical font: a kept realization of an equal LOGFONTW
// (every field, the face name up to its terminator), else one opened now
// and kept; null when the font cannot be opened.
std::shared_ptr<SizedFace> RealizeFont(const LOGFONTW& font);
// Lets every kept realization go; faces still in use stay with their fonts.
void ForgetRealizedFonts();

}  // namespace gdi
}  // namespace winplat
