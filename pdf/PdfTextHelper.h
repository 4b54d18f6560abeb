#pragma once
// PdfTextHelper: the document's GDI measuring object. It keeps the GDI font
// of the current selection at three times its PDF size, selected into the
// canvas of a painter over a 1 x 1 Bgra32 image, and the text and background
// colours (channels 0..1, black at first). One per document, destroyed with
// it; one thread at a time.
//
// The font stays selected into the canvas between selections. A new
// selection is made as a whole new font, selected, and only then is the old
// one deleted, so the canvas never holds a deleted handle and no font is
// left behind however many selections a document makes.
#include <cstdint>

#include "imaging/LCanvas.h"
#include "imaging/LFont.h"
#include "imaging/LImage.h"
#include "imaging/LPainter.h"
#include "winplat/types.h"

class FontAttributes;

class PdfTextHelper
{
public:
    PdfTextHelper();
    ~PdfTextHelper();
    PdfTextHelper(const PdfTextHelper&) = delete;
    PdfTextHelper& operator=(const PdfTextHelper&) = delete;

    // The font becomes a ClearType copy of font with its LOGFONT height
    // multiplied by scale (rounded half away from zero), selected into the
    // canvas.
    void SetFont(const LFont& font, double scale);
    // The font becomes a ClearType font of height -(size x scale, rounded
    // half away from zero) with the request's bold, underline, italic and
    // face, no strike-out, selected into the canvas.
    void SetFontSpec(const FontAttributes& attributes, double scale);
    // The font re-created with another LOGFONT height, selected.
    void SetFontHeight(int32_t height);
    void SetTextColour(double red, double green, double blue);
    void SetBackgroundColour(double red, double green, double blue);

    // The canvas's measures with the helper's font (GDI units: three times
    // the PDF size).
    double GetTextWidth(const WCHAR* text) const;
    double MeasureTextHeight(const WCHAR* text, int32_t width) const;

    const LFont& GetFont() const { return font; }
    LCanvas& GetCanvas() { return *canvas; }
    const double* GetTextColour() const { return textColour; }
    const double* GetBackgroundColour() const { return backgroundColour; }

private:
    // Selects replacement into the canvas, then deletes the old font and
    // takes the replacement's handle; the object the canvas held before the
    // helper's first font is kept for the destructor to put back.
    void TakeFont(LFont& replacement);

    LFont font;
    double textColour[3] = {0, 0, 0};
    double backgroundColour[3] = {0, 0, 0};
    LImage image;
    LPainter painter;
    LCanvas* canvas;
};
