#pragma once
// Private fonts (AddFontResourceExW) and the helpers the font matching
// shares with them.
#include <memory>
#include <string>

#include "gdi_font_faces.h"

namespace winplat {
namespace gdi {

struct PrivateFace {
    std::shared_ptr<const FontFile> file;
    int index = 0;
    std::u16string family;
    bool bold = false;
    bool italic = false;
};

// The private face of a family (compared without regard to ASCII case)
// closest to the style asked; false when no private font has the family.
bool FindPrivateFace(const std::u16string& family, bool bold, bool italic, PrivateFace* face);

// A font file's bytes, read once per host path and shared; null when the
// file cannot be read or is larger than any font.
std::shared_ptr<const FontFile> ReadFontFile(const std::string& path);
void ForgetFontFile(const std::string& path);
// Drops every cached match (the private fonts changed).
void ClearMatchCache();

std::u16string FoldCase(const std::u16string& text);

}  // namespace gdi
}  // namespace winplat
