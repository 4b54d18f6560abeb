// LFont: a font's face, size and style as GDI+ reads them.
#include "imaging/LFont.h"
#include "imaging/FontAttributes.h"
#include "winplat/gdi.h"
#include "winplat/gdiplus.h"

namespace {

// The family name in the neutral language (LANG_NEUTRAL).
constexpr LANGID kNeutralLanguage = 0;

}  // namespace

void LFont::GetAttributes(FontAttributes& out) const
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return;
    {
        Gdiplus::Font font(screen, handle);
        Gdiplus::FontFamily family;
        WCHAR name[LF_FACESIZE] = {};
        if (font.GetFamily(&family) == Gdiplus::Ok)
            family.GetFamilyName(name, kNeutralLanguage);
        out.SetFaceName(name);
        out.SetSize(font.GetSize());
        // GDI+'s style bits are those of FontAttributes.
        out.SetFlags(font.GetStyle());
    }
    ReleaseDC(nullptr, screen);
}
