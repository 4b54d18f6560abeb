// The last few realized fonts, kept by their LOGFONTW.
#include "gdi_font_realized.h"

#include <mutex>

namespace winplat {
namespace gdi {
namespace {

// One kept realization: the LOGFONTW it was made for and its shared face.
struct Realized {
    LOGFONTW font = {};
    std::shared_ptr<SizedFace> face;
};

struct Realizations {
    std::mutex lock;
    // Most recent first.
    Realized kept[kRealizedFonts];
    size_t count = 0;
};

Realizations& TheRealizations()
{
    static Realizations* realizations = new Realizations;  // outlives every static destructor
    return *realizations;
}

// Every scalar field must match; face names compare only up to the first terminator, so characters
// after it never count, and a name with no terminator compares all LF_FACESIZE units.
bool SameLogFont(const LOGFONTW& a, const LOGFONTW& b)
{
    if (a.lfHeight != b.lfHeight || a.lfWidth != b.lfWidth || a.lfEscapement != b.lfEscapement ||
        a.lfOrientation != b.lfOrientation || a.lfWeight != b.lfWeight || a.lfItalic != b.lfItalic ||
        a.lfUnderline != b.lfUnderline || a.lfStrikeOut != b.lfStrikeOut || a.lfCharSet != b.lfCharSet ||
        a.lfOutPrecision != b.lfOutPrecision || a.lfClipPrecision != b.lfClipPrecision ||
        a.lfQuality != b.lfQuality || a.lfPitchAndFamily != b.lfPitchAndFamily)
        return false;
    for (size_t i = 0; i < LF_FACESIZE; ++i) {
        if (a.lfFaceName[i] != b.lfFaceName[i])
            return false;
        if (!a.lfFaceName[i])
            return true;
    }
    return true;
}

}  // namespace

std::shared_ptr<SizedFace> RealizeFont(const LOGFONTW& font)
{
    Realizations& realizations = TheRealizations();
    {
        std::lock_guard<std::mutex> guard(realizations.lock);
        for (size_t i = 0; i < realizations.count; ++i) {
            if (!SameLogFont(realizations.kept[i].font, font))
                continue;
            // Copied out before the shift, which overwrites kept[i], then moved to the front so
            // the most recently used font stays.
            Realized found = realizations.kept[i];
            for (size_t k = i; k > 0; --k)
                realizations.kept[k] = realizations.kept[k - 1];
            realizations.kept[0] = found;
            return found.face;
        }
    }
    // Opened outside the lock: matching asks fontconfig and reads files.
    std::shared_ptr<SizedFace> face = SizedFace::Open(font);
    if (!face)
        return nullptr;
    // Nothing is looked up again under this lock, so two threads opening the same font at once
    // both keep an entry; lookups find the newer one first.
    std::lock_guard<std::mutex> guard(realizations.lock);
    // When full, the oldest entry is dropped: at 64 kept, moved is 63, so kept[0..62] shift to
    // [1..63] and count stays 64.
    const size_t moved = realizations.count < kRealizedFonts ? realizations.count : kRealizedFonts - 1;
    for (size_t k = moved; k > 0; --k)
        realizations.kept[k] = realizations.kept[k - 1];
    realizations.kept[0] = Realized{font, face};
    realizations.count = moved + 1;
    return face;
}

void ForgetRealizedFonts()
{
    Realizations& realizations = TheRealizations();
    std::lock_guard<std::mutex> guard(realizations.lock);
    // Resetting the entries drops the cache's references; a face is closed only once no font holds
    // it.
    for (size_t i = 0; i < realizations.count; ++i)
        realizations.kept[i] = Realized{};
    realizations.count = 0;
}

}  // namespace gdi
}  // namespace winplat
