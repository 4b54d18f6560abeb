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
// left behind however many selections a document makes. A request equal to
// the one the current font was made from keeps that font: the text hook
// selects the font of every run, mostly the same one again.
#include <cstdint>

#include "imaging/LCanvas.h"
#include "imaging/LFont.h"
#include "imaging/LImage.h"
#include "imaging/LPainter.h"
#include "foundation/LArray.h"
#include "imaging/Colour.h"
#include "pdf/TextBoxOptions.h"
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
    // The glyph index of every UTF-16 unit of text in the helper's font, as
    // GetGlyphIndicesW gives them with GGI_MARK_NONEXISTING_GLYPHS (0xFFFF
    // where the font has none), looked up in the canvas where the font is
    // selected; out is empty when there is no font, no text or the lookup
    // fails.
    void GetGlyphIndices(const WCHAR* text, LArray<unsigned short>& out) const;
    void SetTextColour(double red, double green, double blue);
    void SetBackgroundColour(double red, double green, double blue);

    // The canvas's measures with the helper's font (GDI units: three times
    // the PDF size).
    double GetTextWidth(const WCHAR* text) const;
    double MeasureTextHeight(const WCHAR* text, int32_t width) const;

    // Text as pixels, for the writer that draws text as an image. The image
    // is a new Bgra32 one as wide as the text's widest line and as high as
    // the text wrapped to that width, in the helper's font; its background
    // is filled with background and the text drawn in textColour, left,
    // centred or right-aligned in the image as options say (the vertical
    // alignment is not used). False, with the image left empty, when the
    // text has no size or no image could be made.
    bool RenderText(const WCHAR* text, const TextBoxOptions& options, const Colour& textColour,
                    const Colour& background, LImage& image);
    // The text in the helper's text colour on its background colour as RGB
    // bytes, red first, rows top-down without gaps.
    bool RenderTextToRgb(const WCHAR* text, const TextBoxOptions& options, LArray<unsigned char>& rgb,
                         int32_t* width, int32_t* height);
    // The text drawn black on white as one gray byte a pixel (MaskValue),
    // rows top-down: how much of the text covers each pixel.
    bool RenderTextToMask(const WCHAR* text, const TextBoxOptions& options, LArray<unsigned char>& mask,
                          int32_t* width, int32_t* height);
    // The mask byte of a pixel drawn black on white: 0 for pure white, else
    // 255 - (int)(0.2126 red + 0.7152 green + 0.0722 blue).
    static unsigned char MaskValue(unsigned char red, unsigned char green, unsigned char blue);
    // A colour of 0..1 channels as bytes: each channel x 255, held within
    // 0..255, rounded half away from zero.
    static Colour ToColour(const double* channels);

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
    // The last lookup of GetGlyphIndices, for the next one of the same text
    // in the same font: a run's text is looked up to cut it into pieces and
    // again to measure it. Texts of up to kKeptUnits units are kept; a new
    // font, and a failed lookup, keep none.
    static constexpr uint64_t kKeptUnits = 64;
    mutable bool glyphsKept = false;
    mutable uint64_t keptLength = 0;
    mutable uint64_t keptCount = 0;
    mutable WCHAR keptText[kKeptUnits] = {};
    mutable unsigned short keptGlyphs[kKeptUnits] = {};
    // What SetFontSpec made the font of: its height, flags and face; valid
    // while specMade is set (another kind of selection clears it).
    bool specMade = false;
    int32_t specHeight = 0;
    int32_t specFlags = 0;
    WCHAR specFace[LF_FACESIZE] = {};
    double textColour[3] = {0, 0, 0};
    double backgroundColour[3] = {0, 0, 0};
    LImage image;
    LPainter painter;
    LCanvas* canvas;
};
