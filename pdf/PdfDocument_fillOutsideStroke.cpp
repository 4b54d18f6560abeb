// PdfDocument: a fill left out where the stroke painted over it covers it,
// through a luminosity soft mask of that stroke.
#include <cstring>

#include "foundation/LFormatString.h"
#include "pdf/PdfDocument.h"

int32_t PdfDocument::WriteOutsideStrokeMask(const LGraphicsPath& strokePath, float width, const LineStyle* style,
                                            BYTE alpha)
{
    // The group covers the page: grey of the fill's alpha, where the fill
    // shows, and the stroke in black, where it does not. The form flips y
    // as the page does.
    BeginForm(pageWidth, pageHeight);
    formIsMask = true;
    LGraphicsPath page;
    page.AddRectangle(0.0f, 0.0f, static_cast<float>(pageWidth), static_cast<float>(pageHeight));
    FillPath(MakeOpaque(Colour(alpha, alpha, alpha)), page);
    StrokePath(MakeOpaque(Colour(0, 0, 0)), strokePath, width, style);
    EndForm();
    const int32_t group = currentForm.GetObjectNumber();
    const int32_t number = nextObjectNumber;
    char text[kLNameSize];
    LFormatString(text, int(kLNameSize), "<</Type /ExtGState /SMask <</S /Luminosity /G %d 0 R>> >>", group);
    WriteObject(text, -1);
    char name[kLNameSize];
    LFormatString(name, int(kLNameSize), "/A%d", number);
    AddExtGStateResource(name, number);
    return number;
}

void PdfDocument::FillPathOutsideStroke(const OptionalColour& colour, const LGraphicsPath& path,
                                        const LGraphicsPath& strokePath, float width, const LineStyle* style)
{
    if (colour.IsSet() == 0)
        return;
    if (formOpen || !pageOpen) {
        FillPath(colour, path);
        return;
    }
    FlushPathIfOpen();
    // The mask carries the fill's alpha, the fill is painted opaque through
    // it: a reader may take the alpha constant in force where the mask is
    // set into the mask's own group too (MuPDF does), which would count it
    // twice.
    const int32_t mask = WriteOutsideStrokeMask(strokePath, width, style, colour.GetColour().GetAlpha());
    OptionalColour opaque = colour;
    opaque.SetColour(AlphaColour(colour.GetColour().GetColour(), AlphaColour::kOpaque));
    char colourText[kLNameSize];
    if (!BeginPainting(opaque, colourText, false))
        return;
    StrokePending();
    // The mask is set with the colour, inside the piece's "q".
    const size_t length = std::strlen(colourText);
    LFormatString(colourText + length, int(kLNameSize - length), "%s/A%d gs", length ? " " : "", mask);
    PaintPath(colourText, path, path.IsWindingFill() ? "f" : "f*");
}
