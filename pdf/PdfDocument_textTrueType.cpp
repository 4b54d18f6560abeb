// PdfDocument: the TrueType side of font selection, the font cache and the
// glyph indices of a text.
#include "foundation/LFormatString.h"
#include "pdf/PdfDocument.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

namespace {

// Whether GDI's font is of fixed pitch (TMPF_FIXED_PITCH clear, as GDI has
// it); false when it cannot be asked.
bool IsFixedPitch(const LFont* font)
{
    if (!font || !font->GetHandle())
        return false;
    bool fixed = false;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    if (dc) {
        HGDIOBJ previous = SelectObject(dc, font->GetHandle());
        TEXTMETRICW metrics = {};
        fixed = GetTextMetricsW(dc, &metrics) && !(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    if (screen)
        ReleaseDC(nullptr, screen);
    return fixed;
}

}  // namespace

void PdfDocument::PrepareTrueTypeFont(const char* face, bool wantBold, bool wantItalic, const LFont* font)
{
    trueTypeSelected = true;
    fixedPitchFace = false;
    char key[kLNameSize];
    CopyWithoutSpaces(key, face ? face : "");
    if (wantBold && wantItalic)
        LFormatString(fontName, static_cast<int>(kLNameSize), "%s,%s", key, "BoldItalic");
    else if (wantBold)
        LFormatString(fontName, static_cast<int>(kLNameSize), "%s,%s", key, "Bold");
    else if (wantItalic)
        LFormatString(fontName, static_cast<int>(kLNameSize), "%s,%s", key, "Italic");
    else
        LCopyName(fontName, key);
    if (fontCache.Contains(fontName))
        return;
    TTFont* read = font ? TTFont::CreateFromGdiFont(font->GetHandle()) : nullptr;
    if (!read) {
        // Written in a standard font: Courier keeps a fixed-pitch face's
        // columns.
        trueTypeSelected = false;
        fixedPitchFace = IsFixedPitch(font);
        return;
    }
    // Without memory for the item the list deletes the font: the selection
    // then has no embedded font.
    fontCache.InsertOrReplace(fontName, read);
    trueTypeSelected = fontCache.Contains(fontName);
}

TTFont* PdfDocument::FindCachedFont(const char* key) const
{
    LOwner<TTFont> none;
    return key ? fontCache.Find(key, none).Get() : nullptr;
}

void PdfDocument::GetGlyphIndices(const LFont& font, const WCHAR* text, LArray<unsigned short>& out)
{
    if (!font.GetHandle())
        return;
    out.Clear();
    uint64_t length = text ? LStrLenW(text) : 0;
    if (length == 0 || length > 0x7FFFFFFF || !out.Reallocate(length))
        return;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    if (dc) {
        HGDIOBJ previous = SelectObject(dc, font.GetHandle());
        DWORD got = GetGlyphIndicesW(dc, text, static_cast<INT>(length), out.GetData(), GGI_MARK_NONEXISTING_GLYPHS);
        // A failed lookup leaves no indices: every character then counts
        // as one the font lacks.
        out.SetCount(got == GDI_ERROR ? 0 : (got < length ? got : length));
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    if (screen)
        ReleaseDC(nullptr, screen);
}
