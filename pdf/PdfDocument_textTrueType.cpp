// PdfDocument: the TrueType side of font selection. No font is embedded
// yet: the selection names its TrueType font and then refuses it, so text
// keeps to the standard fonts (PdfDocument_textMetrics.cpp).
#include "foundation/LFormatString.h"
#include "pdf/PdfDocument.h"

void PdfDocument::PrepareTrueTypeFont(const char* face, bool wantBold, bool wantItalic, const LFont*)
{
    trueTypeSelected = true;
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
    // The font cannot be read for embedding.
    trueTypeSelected = false;
}
