// PdfTextHelper: the document's measuring font, selected into the canvas of
// a painter over one pixel.
#include "pdf/PdfTextHelper.h"

#include "foundation/LNumeric.h"
#include "foundation/LOwner.h"
#include "pdf/FontAttributes.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

PdfTextHelper::PdfTextHelper()
    : image(LImageFormat(LPixelFormat::Bgra32, 1, 1, false)), painter(image), canvas(&painter.GetCanvas())
{
}

PdfTextHelper::~PdfTextHelper()
{
    // The DC's own font goes back before the helper's font is deleted.
    if (font.IsValid() && canvas->GetHdc())
        SelectObject(canvas->GetHdc(), font.GetPrevious());
}

void PdfTextHelper::TakeFont(LFont& replacement)
{
    HDC hdc = canvas->GetHdc();
    HGDIOBJ original = font.IsValid() ? font.GetPrevious() : nullptr;
    HGDIOBJ replaced = nullptr;
    if (hdc) {
        // The new font is selected first, or the DC's own when it could not
        // be made, so the old font is no longer selected when it is deleted.
        if (replacement.IsValid())
            replaced = SelectObject(hdc, replacement.GetHandle());
        else if (original)
            SelectObject(hdc, original);
    }
    if (!font.IsValid())
        original = replaced;
    font.TakeHandle(replacement);
    font.SetPrevious(font.IsValid() ? original : nullptr);
}

void PdfTextHelper::SetFont(const LFont& source, double scale)
{
    LOwner<LFont> copy(LFont::CreateClearTypeCopy(source));
    if (copy.IsNull())
        return;
    copy.Get()->SetHeight(LRoundToInt32(copy.Get()->GetHeight() * scale));
    TakeFont(*copy.Get());
}

void PdfTextHelper::SetFontSpec(const FontAttributes& attributes, double scale)
{
    LFont request(-LRoundToInt32(static_cast<double>(attributes.GetSize()) * scale), attributes.IsBold(),
                  attributes.IsUnderline(), attributes.IsItalic(), attributes.GetFaceName(), false);
    LOwner<LFont> copy(LFont::CreateClearTypeCopy(request));
    if (copy.IsNull())
        return;
    TakeFont(*copy.Get());
}

void PdfTextHelper::SetFontHeight(int32_t height)
{
    if (!font.IsValid())
        return;
    LOwner<LFont> copy(LFont::CreateCopy(font));
    if (copy.IsNull())
        return;
    copy.Get()->SetHeight(height);
    TakeFont(*copy.Get());
}

void PdfTextHelper::SetTextColour(double red, double green, double blue)
{
    textColour[0] = red;
    textColour[1] = green;
    textColour[2] = blue;
}

void PdfTextHelper::SetBackgroundColour(double red, double green, double blue)
{
    backgroundColour[0] = red;
    backgroundColour[1] = green;
    backgroundColour[2] = blue;
}

double PdfTextHelper::GetTextWidth(const WCHAR* text) const { return canvas->GetTextWidth(text); }

double PdfTextHelper::MeasureTextHeight(const WCHAR* text, int32_t width) const
{
    return canvas->MeasureTextHeight(text, width);
}
