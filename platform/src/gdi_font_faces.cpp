// FreeType faces sized as GDI sizes a logical font.
#include "gdi_font_faces.h"

#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>

namespace winplat {
namespace gdi {
namespace {

// The Windows ascent and descent of a face in font units: OS/2's, else
// hhea's, else the em.
void WindowsAscentDescent(FT_Face face, double* ascent, double* descent)
{
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // OS/2's Windows values are used only when their sum is positive.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        *ascent = os2->usWinAscent;
        *descent = os2->usWinDescent;
    } else if (face->ascender - face->descender > 0) {
        *ascent = face->ascender;
        *descent = -face->descender;
    } else {
        *ascent = face->units_per_EM ? face->units_per_EM * 0.8 : 800;
        *descent = face->units_per_EM ? face->units_per_EM * 0.2 : 200;
    }
}

}  // namespace

// Created on the first call through the static initialiser. It stays null if FT_Init_FreeType
// fails and is not tried again.
FT_Library FreeTypeLibrary()
{
    static FT_Library library = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return library;
}

std::mutex& FreeTypeLock()
{
    // Never destroyed, so faces closed during static destruction can still take it.
    static std::mutex* lock = new std::mutex;
    return *lock;
}

// A negative height is the em itself in pixels. A positive height is the cell, ascent plus
// descent, scaled to the em: height 20 with ascent 1800 and descent 200 in a 2048-unit em gives 20
// × 2048 / 2000 = 20.48. A height of 0 is taken as a 16-pixel cell.
double EmPixelsForHeight(LONG height, FT_Face face)
{
    const double units = face->units_per_EM ? face->units_per_EM : 1000;
    if (height < 0)
        return -static_cast<double>(height);
    double ascent = 0, descent = 0;
    WindowsAscentDescent(face, &ascent, &descent);
    const double cell = height == 0 ? 16.0 : static_cast<double>(height);
    return cell * units / (ascent + descent);
}

// Matches the logical font to a file and opens a FreeType face over its bytes. It selects a
// Unicode map, else a symbol map, and derives the em, scale, ascent and descent. It returns null
// when there is no match, allocation fails or FreeType cannot open the face.
std::shared_ptr<SizedFace> SizedFace::Open(const LOGFONTW& font)
{
    FontMatch match;
    if (!MatchFont(font, &match) || !match.file)
        return nullptr;
    std::shared_ptr<SizedFace> sized(new (std::nothrow) SizedFace);
    if (!sized)
        return nullptr;
    {
        std::lock_guard<std::mutex> guard(FreeTypeLock());
        FT_Library library = FreeTypeLibrary();
        // FreeType reads a memory face from the given bytes in place, so they must stay alive as
        // long as the face.
        if (!library || FT_New_Memory_Face(library, match.file->bytes.data(),
                                           static_cast<FT_Long>(match.file->bytes.size()), match.faceIndex,
                                           &sized->face_) != 0) {
            // Cleared so the destructor finds no face to close.
            sized->face_ = nullptr;
            return nullptr;
        }
    }
    FT_Face face = sized->face_;
    // For a symbol map, GlyphOf also looks in the 0xF000 range.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL);
    sized->match_ = match;
    sized->logfont_ = font;
    const double units = face->units_per_EM ? face->units_per_EM : 1000;
    sized->em_ = EmPixelsForHeight(font.lfHeight, face);
    sized->scale_ = sized->em_ / units;
    double ascent = 0, descent = 0;
    WindowsAscentDescent(face, &ascent, &descent);
    // For example, an ascent of 1800 units at scale 0.01 gives 18 pixels.
    sized->ascent_ = static_cast<LONG>(std::lround(ascent * sized->scale_));
    // A positive height is the cell height itself.
    sized->descent_ = font.lfHeight > 0 ? font.lfHeight - sized->ascent_
                                        : static_cast<LONG>(std::lround(descent * sized->scale_));
    // The pixel size serves rendering only; outlines are read unscaled.
    double pixels = sized->em_ < 1 ? 1 : (sized->em_ > 16384 ? 16384 : sized->em_);
    // The size is given in 26.6 units at 72 dpi, so one point is one pixel: an em of 20.48 becomes
    // 1311.
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(pixels * 64)), 72, 72);
    return sized;
}

SizedFace::~SizedFace()
{
    if (face_) {
        std::lock_guard<std::mutex> guard(FreeTypeLock());
        FT_Done_Face(face_);
    }
}

// Returns 0 when no character map was selected. Under a symbol map, a code up to 0xFF that is not
// found directly is looked up again at 0xF000 plus the code, so 0x41 is tried at 0xF041.
UINT SizedFace::GlyphOf(UINT codePoint) const
{
    std::lock_guard<std::mutex> guard(lock_);
    if (!face_->charmap)
        return 0;
    UINT glyph = FT_Get_Char_Index(face_, codePoint);
    if (!glyph && face_->charmap->encoding == FT_ENCODING_MS_SYMBOL && codePoint <= 0xFF)
        glyph = FT_Get_Char_Index(face_, 0xF000 | codePoint);
    return glyph;
}

// The unscaled advance in font units times scale, rounded: 1229 units at 0.01 gives 12. It is 0
// when FreeType cannot give the advance.
LONG SizedFace::AdvancePixels(UINT glyph) const
{
    std::lock_guard<std::mutex> guard(lock_);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, glyph, FT_LOAD_NO_SCALE, &advance) != 0)
        return 0;
    return static_cast<LONG>(std::lround(static_cast<double>(advance) * scale_));
}

// Counts the loads FreeType makes for a glyph, nested composite components included, up to kPast.
// Counts are kept in loads_ as count + 1, so 0 means not yet counted. It relies on loca_ and
// glyfLength_ having been read by IsBoundedLoad.
uint32_t SizedFace::CountLoads(UINT glyph, int depth) const
{
    constexpr uint32_t kPast = kMostGlyphLoads + 1;
    // FreeType refuses what nests deeper; a cycle ends here as well.
    if (depth > 128)
        return kPast;
    if (size_t(glyph) >= loca_.size())
        return 1;  // refused by FreeType as a load of its own
    // The stored value is one above the count.
    if (loads_[glyph])
        return loads_[glyph] - 1;
    // The glyph's bytes as FreeType finds them: from its offset to the
    // next, held inside glyf, and to the end of glyf when the next offset
    // lies before it or is missing.
    const uint32_t start = loca_[glyph];
    const uint32_t next = size_t(glyph) + 1 < loca_.size() ? loca_[glyph + 1] : glyfLength_;
    uint32_t end = std::min(next, glyfLength_);
    if (next < start)
        end = glyfLength_;
    if (start >= end)
        return 1;
    FT_ULong length = end - start;
    // At most 64 KiB of a glyph's bytes are read; components beyond that are not counted.
    std::vector<unsigned char> bytes(std::min<FT_ULong>(length, 65536));
    length = bytes.size();
    uint32_t loads = 1;
    // A negative contour count in the first two bytes marks a composite glyph, whose components
    // follow the 10-byte glyph header.
    if (FT_Load_Sfnt_Table(face_, TTAG_glyf, start, bytes.data(), &length) == 0 && length >= 10 &&
        static_cast<int16_t>(bytes[0] << 8 | bytes[1]) < 0) {
        // Marked while counted, so that a glyph on its own path is past
        // the bound.
        loads_[glyph] = kPast + 1;
        size_t at = 10;
        for (;;) {
            if (at + 4 > length)
                break;
            const unsigned flags = bytes[at] << 8 | bytes[at + 1];
            const UINT component = bytes[at + 2] << 8 | bytes[at + 3];
            // The total is capped at kPast, so a huge or cyclic tree stops growing.
            loads = std::min(kPast, loads + CountLoads(component, depth + 1));
            if (loads >= kPast || !(flags & 0x0020))  // MORE_COMPONENTS
                break;
            // Each component holds its flags and glyph index in 4 bytes, then two arguments of 2
            // bytes each when they are words or 1 byte each otherwise, then an optional transform.
            at += 4 + ((flags & 0x0001) ? 4 : 2);  // ARG_1_AND_2_ARE_WORDS
            if (flags & 0x0008)                    // WE_HAVE_A_SCALE
                at += 2;
            else if (flags & 0x0040)  // WE_HAVE_AN_X_AND_Y_SCALE
                at += 4;
            else if (flags & 0x0080)  // WE_HAVE_A_TWO_BY_TWO
                at += 8;
        }
    }
    // The count is stored plus one, replacing the in-progress mark.
    loads_[glyph] = loads + 1;
    return loads;
}

// On its first call it reads glyf's length and the loca offsets. A face without readable loca
// counts every glyph as bounded. It is true when the glyph's load count is within kMostGlyphLoads.
bool SizedFace::IsBoundedLoad(UINT glyph) const
{
    if (!locaRead_) {
        locaRead_ = true;
        const TT_Header* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face_, FT_SFNT_HEAD));
        FT_ULong length = 0;
        FT_ULong glyfLength = 0;
        if (FT_Load_Sfnt_Table(face_, TTAG_glyf, 0, nullptr, &glyfLength) == 0)
            glyfLength_ = static_cast<uint32_t>(std::min<FT_ULong>(glyfLength, 0xFFFFFFFFu));
        if (head && FT_Load_Sfnt_Table(face_, TTAG_loca, 0, nullptr, &length) == 0 && length > 0) {
            // The offsets of every glyph and the end, as FreeType reads
            // them; what lies past them is not read.
            const FT_ULong most = (static_cast<FT_ULong>(std::max<FT_Long>(face_->num_glyphs, 0)) + 1) *
                                  (head->Index_To_Loc_Format != 0 ? 4 : 2);
            length = std::min(length, most);
            std::vector<unsigned char> bytes(length);
            if (FT_Load_Sfnt_Table(face_, TTAG_loca, 0, bytes.data(), &length) == 0) {
                const bool longOffsets = head->Index_To_Loc_Format != 0;
                const size_t count = longOffsets ? length / 4 : length / 2;
                loca_.resize(count);
                for (size_t i = 0; i < count; ++i)
                    loca_[i] = longOffsets ? uint32_t(bytes[4 * i]) << 24 | uint32_t(bytes[4 * i + 1]) << 16 |
                                                 uint32_t(bytes[4 * i + 2]) << 8 | bytes[4 * i + 3]
                                           : (uint32_t(bytes[2 * i]) << 8 | bytes[2 * i + 1]) * 2;
                loads_.assign(count, 0);
            }
        }
    }
    return loca_.empty() || CountLoads(glyph, 0) <= kMostGlyphLoads;
}

// allBounded_ is 0 until computed, then 1 when every glyph is within the bound and 2 when some
// glyph is not; it is computed once.
bool SizedFace::AreAllLoadsBounded() const
{
    if (allBounded_ == 0) {
        allBounded_ = 1;
        // Each glyph's count is kept, so the face is walked once.
        for (FT_Long glyph = 0; glyph < face_->num_glyphs; ++glyph) {
            if (!IsBoundedLoad(static_cast<UINT>(glyph))) {
                allBounded_ = 2;
                break;
            }
        }
    }
    return allBounded_ == 1;
}

// Loads a glyph's outline in font units without hinting. It is false for an index past the face, a
// glyph past the bound, a failed load or a non-outline. The outline is left in the face's glyph
// slot for the caller to read.
bool SizedFace::LoadUnscaled(UINT glyph) const
{
    if (glyph >= static_cast<UINT>(face_->num_glyphs) || !IsBoundedLoad(glyph))
        return false;
    return FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0 &&
           face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
}

}  // namespace gdi
}  // namespace winplat
