// PdfDocument: the width of a run and the metrics of the current font.
// While nothing is embedded both come from the standard font the text is
// written in (GetUnembeddedFontName), so that what is measured is what the
// reader draws.
#include "pdf/PdfDocument.h"
#include "pdf/PdfStandardFonts.h"
#include "pdf/WinAnsiText.h"

const char* PdfDocument::GetUnembeddedFontName() const
{
    if (IsStandardFontIndex(::GetStandardFontIndex(fontName)))
        return fontName;
    if (IsStandardFontIndex(standardFontIndex))
        return GetStandardFontName(standardFontIndex);
    // Helvetica, Helvetica-Bold, -Oblique, -BoldOblique.
    return GetStandardFontName((bold ? 1 : 0) + (italic ? 2 : 0));
}

double PdfDocument::GetRunWidth(const WCHAR* text)
{
    if (!text || !text[0])
        return 0;
    WinAnsiText bytes(winAnsiMap.GetData(), text);
    int32_t sum = GetStandardTextWidth(bytes.GetBytes(), GetUnembeddedFontName(), 0, 0);
    return sum / 1000.0 * fontSize * horizontalScale;
}

void PdfDocument::GetFontMetrics(float* ascent, float* descent, float* lineGap)
{
    int32_t index = ::GetStandardFontIndex(GetUnembeddedFontName());
    float a = fontSize * static_cast<float>(GetStandardFontAscent(index)) / 1000;
    float d = fontSize * static_cast<float>(GetStandardFontDescent(index)) / 1000;
    if (ascent)
        *ascent = a;
    if (descent)
        *descent = d;
    if (lineGap)
        *lineGap = 0;
}

float PdfDocument::GetAscent()
{
    float ascent = 0;
    GetFontMetrics(&ascent, nullptr, nullptr);
    return ascent;
}

float PdfDocument::GetLineHeight()
{
    float ascent = 0, descent = 0;
    GetFontMetrics(&ascent, &descent, nullptr);
    return ascent - descent;
}

// Only an embedded font has a line gap of its own.
float PdfDocument::GetLineGap() { return 0; }

float PdfDocument::GetLineAdvanceGap() { return GetLineGap() + static_cast<float>(lineSpacing * dpi); }

double PdfDocument::GetUnderlineMetrics(double* thickness)
{
    if (thickness)
        *thickness = fontSize * 0.05;
    return fontSize * -0.1;
}
