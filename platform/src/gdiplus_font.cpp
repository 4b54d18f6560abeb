// GDI+ fonts over the GDI font engine's faces.
#include <cmath>
#include <cstring>

#include "gdi_font_faces.h"
#include "gdiplus_object.h"
#include "winplat/gdi_font.h"
#include "winplat/gdiplus_flat.h"
#include "winplat/gdiplus_text.h"

#include "gdiplus_font_family.h"

// A font is plain data: family name, size, style bits and unit. No face is kept in the object.
class Gdiplus::GpFont
{
public:
    winplat::gdiplus::LiveObject<winplat::gdiplus::Kind::Font> live;
    // Zero-filled, so any name shorter than LF_FACESIZE stays NUL-terminated.
    WCHAR family[LF_FACESIZE] = {};
    REAL size = 0;
    INT style = 0;
    Unit unit = UnitWorld;
};

using namespace Gdiplus;
using namespace winplat::gdiplus;

namespace {

Status FontFromLogfont(const LOGFONTW& logfont, GpFont** font)
{
    // A logfont that matches no face gives FontFamilyNotFound before any object is made.
    std::shared_ptr<winplat::gdi::SizedFace> face = winplat::gdi::SizedFace::Open(logfont);
    if (!face)
        return FontFamilyNotFound;
    *font = NewObject<GpFont>(Kind::Font);
    if (!*font)
        return OutOfMemory;
    // The family stored is the name the engine matched, which may differ from lfFaceName. The size
    // is the face's em in pixels with UnitWorld. A weight of 600 or more counts as bold, so
    // FW_SEMIBOLD is bold and FW_MEDIUM is not.
    const std::u16string& name = face->Match().answeredName;
    // Copies at most LF_FACESIZE - 1 characters, so the zero-filled last one stays as the
    // terminator.
    for (size_t i = 0; i < name.size() && i < LF_FACESIZE - 1; ++i)
        (*font)->family[i] = name[i];
    (*font)->size = static_cast<REAL>(face->EmPixels());
    (*font)->unit = UnitWorld;
    (*font)->style = (logfont.lfWeight >= 600 ? FontStyleBold : 0) | (logfont.lfItalic ? FontStyleItalic : 0) |
                     (logfont.lfUnderline ? FontStyleUnderline : 0) | (logfont.lfStrikeOut ? FontStyleStrikeout : 0);
    return Ok;
}

}  // namespace

namespace Gdiplus {
namespace DllExports {

Status WINAPI GdipCreateFontFromDC(HDC hdc, GpFont** font)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!hdc || !font)
        return InvalidParameter;
    *font = nullptr;
    LOGFONTW logfont = {};
    // Reads the font currently selected into the DC. GetObjectW must fill a whole LOGFONTW,
    // otherwise the result is InvalidParameter.
    HGDIOBJ current = GetCurrentObject(hdc, OBJ_FONT);
    if (!current || GetObjectW(current, sizeof(logfont), &logfont) != sizeof(logfont))
        return InvalidParameter;
    return FontFromLogfont(logfont, font);
}

Status WINAPI GdipCreateFontFromLogfontW(HDC hdc, const LOGFONTW* logfont, GpFont** font)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    // hdc must be non-null but is not used otherwise.
    if (!hdc || !logfont || !font)
        return InvalidParameter;
    *font = nullptr;
    return FontFromLogfont(*logfont, font);
}

Status WINAPI GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, INT unit, GpFont** font)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    // Style may hold only the four style bits, and emSize > 0 also rejects NaN. The unit must lie
    // between UnitWorld and UnitMillimeter, with UnitDisplay excluded.
    if (!fontFamily || !font || !(emSize > 0) || (style & ~0xF) != 0 || unit < UnitWorld ||
        unit > UnitMillimeter || unit == UnitDisplay)
        return InvalidParameter;
    *font = NewObject<GpFont>(Kind::Font);
    if (!*font)
        return OutOfMemory;
    // Copies the family's whole name array, including the terminator and the zero fill.
    std::memcpy((*font)->family, fontFamily->name, sizeof(fontFamily->name));
    (*font)->size = emSize;
    (*font)->style = style;
    (*font)->unit = static_cast<Unit>(unit);
    return Ok;
}

Status WINAPI GdipCloneFont(GpFont* font, GpFont** cloneFont)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!font || !cloneFont)
        return InvalidParameter;
    *cloneFont = NewObject<GpFont>(Kind::Font, *font);
    return *cloneFont ? Ok : OutOfMemory;
}

Status WINAPI GdipDeleteFont(GpFont* font)
{
    if (!font)
        return InvalidParameter;
    delete font;
    return Ok;
}

Status WINAPI GdipGetFamily(GpFont* font, GpFontFamily** family)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!font || !family)
        return InvalidParameter;
    // Each call makes a new family object, looked up again from the stored name rather than shared
    // with the font.
    return GdipCreateFontFamilyFromName(font->family, nullptr, family);
}

Status WINAPI GdipGetFontStyle(GpFont* font, INT* style) { return ReadField(font, style, &GpFont::style); }
Status WINAPI GdipGetFontSize(GpFont* font, REAL* size) { return ReadField(font, size, &GpFont::size); }
Status WINAPI GdipGetFontUnit(GpFont* font, Unit* unit) { return ReadField(font, unit, &GpFont::unit); }

Status WINAPI GdipGetLogFontW(GpFont* font, GpGraphics*, LOGFONTW* logfont)
{
    if (Status s = CheckRunning(); s != Ok)
        return s;
    if (!font || !logfont)
        return InvalidParameter;
    std::memset(logfont, 0, sizeof(*logfont));
    // Sizes in points are taken at 96 pixels per inch.
    double pixels = font->size;
    // World, pixel and display sizes pass through as pixels. For example, 12 points gives 12 * 96
    // / 72 = 16 pixels and lfHeight -16, and 300 document units give 96 pixels.
    if (font->unit == UnitPoint)
        pixels = font->size * 96.0 / 72.0;
    else if (font->unit == UnitInch)
        pixels = font->size * 96.0;
    else if (font->unit == UnitDocument)
        pixels = font->size * 96.0 / 300.0;
    else if (font->unit == UnitMillimeter)
        pixels = font->size * 96.0 / 25.4;
    // Negative, so GDI takes it as the character height rather than the cell height.
    logfont->lfHeight = -static_cast<LONG>(std::lround(pixels));
    logfont->lfWeight = (font->style & FontStyleBold) ? FW_BOLD : FW_NORMAL;
    logfont->lfItalic = (font->style & FontStyleItalic) ? 1 : 0;
    logfont->lfUnderline = (font->style & FontStyleUnderline) ? 1 : 0;
    logfont->lfStrikeOut = (font->style & FontStyleStrikeout) ? 1 : 0;
    logfont->lfCharSet = DEFAULT_CHARSET;
    std::memcpy(logfont->lfFaceName, font->family, sizeof(font->family));
    return Ok;
}

}  // namespace DllExports
}  // namespace Gdiplus
