// PdfDocument: font selection and its mapping onto the standard fonts.
#include "foundation/LOwner.h"
#include "foundation/LTextConvert.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfStandardFonts.h"
#include "winplat/gdi_font.h"

// Looks up the face name unchanged only when neither bold nor italic is asked, and otherwise looks
// up the name built with the style. If the built name is empty, `direct` is returned, which is -1
// for a styled request.
int32_t PdfDocument::MapToStandardFont(const char* face, bool bold, bool italic)
{
    int32_t direct = bold || italic ? -1 : ::GetStandardFontIndex(face);
    if (IsStandardFontIndex(direct))
        return direct;
    char built[kLNameSize];
    BuildStandardFontName(built, face, bold, italic);
    if (!built[0])
        return direct;
    return ::GetStandardFontIndex(built);
}

void PdfDocument::SelectFont(const FontAttributes& attributes)
{
    if (!IsFileOpen())
        return;
    // Paints any open path piece, such as an underline still waiting for its "S", before the font
    // and underline state change.
    FlushPathIfOpen();
    // The measuring font at three times the size.
    textHelper.SetFontSpec(attributes, 3.0);
    trueTypeSelected = false;
    char face[kLNameSize];
    LWideToUtf8Buffer(face, attributes.GetFaceName(), static_cast<int>(kLNameSize));
    bool wantBold = attributes.IsBold();
    bool wantItalic = attributes.IsItalic();
    underline = attributes.IsUnderline();
    standardFontIndex = MapToStandardFont(face, wantBold, wantItalic);
    bold = wantBold;
    italic = wantItalic;
    PrepareTrueTypeFont(face, bold, italic, &textHelper.GetFont());
    fontSize = attributes.GetSize();
}

void PdfDocument::SelectGdiFont(const LFont& font)
{
    if (!IsFileOpen())
        return;
    FlushPathIfOpen();
    textHelper.SetFont(font, 3.0);
    // If the copy cannot be made, the face stays empty and `logFont` stays zeroed. That gives
    // weight 0 (not bold), no italic, no underline and height 0, so the cell-height branch is
    // taken.
    LOwner<LFont> copy(LFont::CreateClearTypeCopy(font));
    WCHAR wideFace[kLNameSize] = {};
    LOGFONTW logFont = {};
    if (copy.IsSet()) {
        copy.Get()->GetFaceName(wideFace, static_cast<int32_t>(kLNameSize));
        copy.Get()->GetLogFont(logFont);
    }
    char face[kLNameSize];
    LWideToUtf8Buffer(face, wideFace, static_cast<int>(kLNameSize));
    bool wantBold = logFont.lfWeight >= LFont::kWeightBold;
    bool wantItalic = logFont.lfItalic != 0;
    SetUnderline(logFont.lfUnderline != 0);
    trueTypeSelected = false;
    standardFontIndex = MapToStandardFont(face, wantBold, wantItalic);
    bold = wantBold;
    italic = wantItalic;
    PrepareTrueTypeFont(face, bold, italic, &textHelper.GetFont());

    // A negative `lfHeight` gives the character height directly: -12 sets `fontSize` to 12.
    LONG height = logFont.lfHeight;
    if (height < 0) {
        fontSize = static_cast<float>(-height);
        return;
    }
    // A cell height: the character height of the helper's font (three
    // times the size) tells the size.
    fontSize = static_cast<float>(height);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    if (dc) {
        HGDIOBJ previous = SelectObject(dc, textHelper.GetFont().GetHandle());
        OUTLINETEXTMETRICW metrics = {};
        // The helper's font is three times the size, so, for example, a `tmHeight` of 45 with an
        // internal leading of 9 gives (45 - 9) / 3 = 12.
        if (GetOutlineTextMetricsW(dc, sizeof metrics, &metrics))
            fontSize = static_cast<float>(metrics.otmTextMetrics.tmHeight - metrics.otmTextMetrics.tmInternalLeading) / 3;
        // The previous object is put back into the DC before the DC is deleted.
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    if (screen)
        ReleaseDC(nullptr, screen);
}

void PdfDocument::SelectStandardFont(const WCHAR* name, bool wantBold, bool wantItalic, uint64_t size)
{
    if (!IsFileOpen())
        return;
    FlushPathIfOpen();
    trueTypeSelected = false;
    bold = wantBold;
    italic = wantItalic;
    char face[kLNameSize];
    LWideToUtf8Buffer(face, name ? name : u"", static_cast<int>(kLNameSize));
    // The face is tried unchanged first, whatever style is asked. If neither it nor the built name
    // is a standard font, `fontName` and `standardFontIndex` keep their earlier values.
    int32_t index = ::GetStandardFontIndex(face);
    if (IsStandardFontIndex(index)) {
        LCopyName(fontName, face);
        standardFontIndex = index;
    } else {
        char built[kLNameSize];
        BuildStandardFontName(built, face, bold, italic);
        if (built[0]) {
            LCopyName(fontName, built);
            standardFontIndex = ::GetStandardFontIndex(built);
        }
    }
    // The given size is divided by 1.1, so a size of 11 selects 10.
    fontSize = static_cast<float>(size) / 1.1f;
}

void PdfDocument::SelectTimesFont(bool wantBold, bool wantItalic, uint64_t size)
{
    SelectStandardFont(u"Times New Roman", wantBold, wantItalic, size);
}
