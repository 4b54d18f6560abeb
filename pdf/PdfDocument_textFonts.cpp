// PdfDocument: font selection and its mapping onto the standard fonts.
#include "foundation/LTextConvert.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfStandardFonts.h"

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
    FlushPathIfOpen();
    trueTypeSelected = false;
    char face[kLNameSize];
    LWideToUtf8Buffer(face, attributes.GetFaceName(), static_cast<int>(kLNameSize));
    bool wantBold = attributes.IsBold();
    bool wantItalic = attributes.IsItalic();
    underline = attributes.IsUnderline();
    standardFontIndex = MapToStandardFont(face, wantBold, wantItalic);
    bold = wantBold;
    italic = wantItalic;
    PrepareTrueTypeFont(face, bold, italic, nullptr);
    fontSize = attributes.GetSize();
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
    fontSize = static_cast<float>(size) / 1.1f;
}

void PdfDocument::SelectTimesFont(bool wantBold, bool wantItalic, uint64_t size)
{
    SelectStandardFont(u"Times New Roman", wantBold, wantItalic, size);
}
