// LFont: creation, copies and the LOGFONT fields of a GDI font holder.
#include "imaging/LFont.h"

#include <cstring>
#include <new>

#include "foundation/LNumeric.h"
#include "foundation/LStrFunctions.h"
#include "imaging/FontAttributes.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

namespace {

HFONT MakeFont(int32_t height, bool bold, bool underline, bool italic, const WCHAR* face, bool strikeOut)
{
    // A width of 0 lets GDI pick the width that matches the height; italic, underline and
    // strike-out go in as bytes of 0 or 1.
    return CreateFontW(height, 0, 0, 0, bold ? LFont::kWeightBold : LFont::kWeightNormal, italic ? 1 : 0,
                       underline ? 1 : 0, strikeOut ? 1 : 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       DEFAULT_QUALITY, FF_SWISS, face);
}

}  // namespace

LFont::LFont(int32_t height, bool bold, bool underline, bool italic, const WCHAR* face, bool strikeOut)
    : handle(MakeFont(height, bold, underline, italic, face, strikeOut))
{
}

LFont::~LFont() { Delete(); }

void LFont::Delete()
{
    if (handle)
        DeleteObject(handle);
    // Cleared even when it was already null, so Delete can be called any number of times.
    handle = nullptr;
}

void LFont::TakeHandle(LFont& source)
{
    // Without this guard, Delete would destroy the handle and the next line would take back the
    // deleted handle.
    if (&source == this)
        return;
    Delete();
    handle = source.handle;
    previous = source.previous;
    // The source ends up empty, so its destructor deletes nothing that this holder now owns.
    source.handle = nullptr;
    source.previous = nullptr;
}

bool LFont::GetLogFont(LOGFONTW& logFont) const
{
    // Zeroed first, so callers that ignore the return value still read an all-zero LOGFONT when
    // there is no handle.
    std::memset(&logFont, 0, sizeof logFont);
    if (!handle)
        return false;
    if (GetObjectW(handle, sizeof logFont, &logFont) == 0) {
        // Zeroed again so that a failed read also leaves all zeros.
        std::memset(&logFont, 0, sizeof logFont);
        return false;
    }
    return true;
}

void LFont::Recreate(const LOGFONTW& logFont)
{
    Delete();
    handle = CreateFontIndirectW(&logFont);
}

template <typename Change>
void LFont::Edit(Change change)
{
    LOGFONTW logFont;
    // A change that returns false keeps the current handle, so an unchanged value never replaces a
    // font that may be selected into a DC; without a handle nothing is made.
    if (GetLogFont(logFont) && change(logFont))
        Recreate(logFont);
}

LFont* LFont::CreateClearTypeCopy(const LFont& source)
{
    // The copy is returned even when the source has no font; it then holds a null handle.
    LFont* copy = new (std::nothrow) LFont;
    LOGFONTW logFont;
    if (copy && source.GetLogFont(logFont)) {
        // Only the quality differs from the source's LOGFONT.
        logFont.lfQuality = kClearTypeQuality;
        copy->handle = CreateFontIndirectW(&logFont);
    }
    return copy;
}

LFont* LFont::CreateCopy(const LFont& source)
{
    LFont* copy = new (std::nothrow) LFont;
    LOGFONTW logFont;
    if (copy && source.GetLogFont(logFont))
        copy->handle = CreateFontIndirectW(&logFont);
    return copy;
}

void LFont::Assign(const LFont& source)
{
    // The source's LOGFONT is read before the own font goes, so that a
    // holder assigned to itself would keep its font; it is left alone.
    if (&source == this)
        return;
    LOGFONTW logFont;
    // Read before Delete, and the result is kept, so a failed read still clears the own font and
    // makes none.
    bool has = source.GetLogFont(logFont);
    Delete();
    if (has)
        handle = CreateFontIndirectW(&logFont);
    // The previous object is taken even when the font could not be made.
    previous = source.previous;
}

bool LFont::Equals(const LFont& other) const
{
    LOGFONTW mine;
    LOGFONTW theirs;
    // The return values are ignored because a failed read leaves zeros, so two holders without
    // fonts compare equal.
    GetLogFont(mine);
    other.GetLogFont(theirs);
    return std::memcmp(&mine, &theirs, sizeof mine) == 0;
}

void LFont::GetFaceName(WCHAR* out, int32_t count) const
{
    if (!out || count <= 0)
        return;
    // Leaves an empty string when there is no handle or no screen DC.
    out[0] = 0;
    if (!handle)
        return;
    HDC screen = GetDC(nullptr);
    if (!screen)
        return;
    HGDIOBJ held = SelectObject(screen, handle);
    GetTextFaceW(screen, count, out);
    // The DC's own object is selected back before the shared screen DC is released.
    SelectObject(screen, held);
    ReleaseDC(nullptr, screen);
}

void LFont::SetFaceName(const WCHAR* face)
{
    if (!face)
        return;
    Edit([face](LOGFONTW& logFont) {
        if (LStrCmpW(logFont.lfFaceName, face) == 0)
            return false;
        // The copy is bounded by kFaceSize so it fits lfFaceName.
        LStrCpyNW(logFont.lfFaceName, face, kFaceSize);
        return true;
    });
}

int32_t LFont::GetHeight() const
{
    LOGFONTW logFont;
    GetLogFont(logFont);
    // A holder without a handle reports 0.
    return logFont.lfHeight;
}

void LFont::SetHeight(int32_t height)
{
    Edit([height](LOGFONTW& logFont) {
        if (logFont.lfHeight == height)
            return false;
        logFont.lfHeight = height;
        return true;
    });
}

bool LFont::IsBold() const
{
    LOGFONTW logFont;
    GetLogFont(logFont);
    // Any weight of 700 or above counts as bold, so a weight of 600 reads as not bold.
    return logFont.lfWeight >= kWeightBold;
}

void LFont::SetWeight(int32_t weight)
{
    Edit([weight](LOGFONTW& logFont) {
        if (logFont.lfWeight == weight)
            return false;
        logFont.lfWeight = weight;
        return true;
    });
}

void LFont::SetBold(bool bold) { SetWeight(bold ? kWeightBold : kWeightNormal); }

bool LFont::IsItalic() const
{
    LOGFONTW logFont;
    GetLogFont(logFont);
    return logFont.lfItalic != 0;
}

bool LFont::IsUnderline() const
{
    LOGFONTW logFont;
    GetLogFont(logFont);
    return logFont.lfUnderline != 0;
}

bool LFont::IsStrikeOut() const
{
    LOGFONTW logFont;
    GetLogFont(logFont);
    return logFont.lfStrikeOut != 0;
}

namespace {

// A style byte that is set exactly when it reads 1.
bool SetFlag(BYTE& field, bool on)
{
    // Only 1 counts as set, so a stored 255 is rewritten to 1 by SetItalic(true) and stays as it
    // is under SetItalic(false).
    if ((field == 1) == on)
        return false;
    field = on ? 1 : 0;
    return true;
}

}  // namespace

void LFont::SetItalic(bool on)
{
    Edit([on](LOGFONTW& logFont) { return SetFlag(logFont.lfItalic, on); });
}

void LFont::SetUnderline(bool on)
{
    Edit([on](LOGFONTW& logFont) { return SetFlag(logFont.lfUnderline, on); });
}

void LFont::SetStrikeOut(bool on)
{
    Edit([on](LOGFONTW& logFont) { return SetFlag(logFont.lfStrikeOut, on); });
}

void LFont::SetOrientation(int32_t tenths)
{
    Edit([tenths](LOGFONTW& logFont) {
        // No comparison is made, so the font is re-created even when the value is unchanged.
        logFont.lfOrientation = tenths;
        return true;
    });
}

void LFont::SetEscapement(int32_t tenths)
{
    Edit([tenths](LOGFONTW& logFont) {
        logFont.lfEscapement = tenths;
        return true;
    });
}

void LFont::CreateFromAttributes(const FontAttributes& attributes)
{
    // Example: a size of 11.6 rounds to 12 and becomes a height of -12.
    Delete();
    // A negative height asks for the character height; sizes past the
    // range hold at its ends.
    handle = MakeFont(LNegateSaturated(LRoundToInt32(attributes.GetSize())), attributes.IsBold(),
                      attributes.IsUnderline(), attributes.IsItalic(), attributes.GetFaceName(),
                      attributes.IsStrikeOut());
}
