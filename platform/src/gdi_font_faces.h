#pragma once
// The faces behind GDI fonts, for the GDI calls and the graphics engine
// alike: a LOGFONTW resolves to one font file and face (private fonts
// first, then the Windows names the platform maps, then fontconfig's exact
// family, else DejaVu Sans), and opens as a FreeType face at the logical
// font's size. Matches are cached; font files are read once and shared.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "winplat/gdi_records.h"
#include "winplat/types.h"

namespace winplat {
namespace gdi {

// A font file's bytes, shared by every face opened from it.
struct FontFile {
    std::string path;        // host path
    std::vector<BYTE> bytes;
};

// What a LOGFONTW resolves to.
struct FontMatch {
    std::shared_ptr<const FontFile> file;
    int faceIndex = 0;            // the face within a collection
    std::u16string familyName;    // the matched face's family ("Liberation Sans")
    std::u16string answeredName;  // what GetTextFaceW answers ("Arial" when asked "Arial")
    bool bold = false;            // the face's own style
    bool italic = false;
    bool syntheticBold = false;   // asked bold (weight >= 600) of a face that is not
    bool syntheticItalic = false; // asked italic of an upright face
    bool privateFont = false;     // from AddFontResourceExW
};

// Resolves the face name, weight and italic flag of a logical font; false
// only when no font at all can be opened (not even DejaVu Sans).
bool MatchFont(const LOGFONTW& font, FontMatch* match);

// The em size in pixels GDI gives a logical font on a face: -lfHeight for a
// negative height (the character height), a cell height lfHeight spread over
// the face's Windows ascent and descent for a positive one, and 16 pixels of
// cell height for 0.
double EmPixelsForHeight(LONG height, FT_Face face);

// FreeType's library, and the lock that opening and closing faces on it
// takes (FreeType requires it); a face once open is used by one thread.
FT_Library FreeTypeLibrary();
std::mutex& FreeTypeLock();

// One FreeType face of a match, sized for a logical font. Outlines and
// advances are read unscaled (FT_LOAD_NO_SCALE) and scaled by Scale(), so
// GDI's calls and the engine's glyphs agree to the bit.
class SizedFace
{
public:
    // Null when the font cannot be matched or opened.
    static std::shared_ptr<SizedFace> Open(const LOGFONTW& font);
    ~SizedFace();
    SizedFace(const SizedFace&) = delete;
    SizedFace& operator=(const SizedFace&) = delete;

    FT_Face Face() const { return face_; }
    const FontMatch& Match() const { return match_; }
    const LOGFONTW& LogFont() const { return logfont_; }
    // The em in pixels, and pixels per font unit.
    double EmPixels() const { return em_; }
    double Scale() const { return scale_; }
    // GDI's rounded metrics at this size.
    LONG Ascent() const { return ascent_; }
    LONG Descent() const { return descent_; }
    LONG Height() const { return ascent_ + descent_; }
    // The glyph of a code point through FreeType's character map (0 when
    // missing); GetGlyphIndicesW reads the font's own cmap instead.
    UINT GlyphOf(UINT codePoint) const;
    // A glyph's advance in whole pixels (its design advance scaled and
    // rounded); 0 for a glyph that cannot be loaded.
    LONG AdvancePixels(UINT glyph) const;
    // Loads a glyph's unscaled outline into the face's slot; false when it
    // cannot be read or is not a bounded load (IsBoundedLoad). The slot's
    // outline is in font units, y up. Call it with Lock() held.
    bool LoadUnscaled(UINT glyph) const;
    // Whether loading the glyph loads at most kMostGlyphLoads glyphs in
    // all, a composite's components counted each time they are named, as
    // FreeType loads them: a chain of composites each naming the next twice
    // doubles the loads with every link, and 100 links would never end. A
    // glyph of no TrueType outlines is bounded. Call it with Lock() held.
    bool IsBoundedLoad(UINT glyph) const;
    // Whether every glyph of the face is a bounded load. FreeType's
    // auto-hinter, for a font without instructions, loads the glyphs of its
    // reference characters itself while it hints any glyph: a hinted load
    // of a bounded glyph still loads those, so a face with an unbounded
    // glyph is drawn without the auto-hinter. Call it with Lock() held.
    bool AreAllLoadsBounded() const;
    // Fonts name a few components a glyph, a few levels deep; 65536 loads
    // of empty glyphs take FreeType 50 ms, and many times that under the
    // sanitizers.
    static constexpr uint32_t kMostGlyphLoads = 4096;
    // The lock for this face's slot: hold it while using Face() directly.
    std::mutex& Lock() const { return lock_; }

private:
    SizedFace() = default;

    FT_Face face_ = nullptr;
    FontMatch match_;
    LOGFONTW logfont_ = {};
    double em_ = 0;
    double scale_ = 0;
    LONG ascent_ = 0;
    LONG descent_ = 0;
    mutable std::mutex lock_;
    // What IsBoundedLoad found, read as it asks: glyf's length, the glyph
    // offsets (loca), and for each glyph 0 (not yet counted), its loads plus one, or
    // kMostGlyphLoads + 1 and more for a load past the bound.
    mutable bool locaRead_ = false;
    mutable uint32_t glyfLength_ = 0;
    mutable std::vector<uint32_t> loca_;
    mutable std::vector<uint32_t> loads_;
    // AreAllLoadsBounded's answer: 0 not yet asked, 1 yes, 2 no.
    mutable int allBounded_ = 0;
    // The loads of glyph, counted at the nesting depth; at most
    // kMostGlyphLoads + 1.
    uint32_t CountLoads(UINT glyph, int depth) const;
};

}  // namespace gdi
}  // namespace winplat
