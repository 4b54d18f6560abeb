// PdfDocument: the width of a run and the metrics of the current font.
// An embedded TrueType font measures with its own advances and metrics;
// otherwise both come from the standard font the text is written in
// (GetUnembeddedFontName), so that what is measured is what the reader
// draws.
#include "pdf/PdfDocument.h"
#include "pdf/PdfStandardFonts.h"
#include "pdf/WinAnsiText.h"

const char* PdfDocument::GetUnembeddedFontName() const
{
    if (IsStandardFontIndex(::GetStandardFontIndex(fontName)))
        return fontName;
    if (IsStandardFontIndex(standardFontIndex))
        return GetStandardFontName(standardFontIndex);
    // Helvetica or Courier, each with -Bold, -Oblique, -BoldOblique.
    const int32_t family = fixedPitchFace ? kCourierFontIndex : 0;
    return GetStandardFontName(family + (bold ? 1 : 0) + (italic ? 2 : 0));
}

double PdfDocument::GetRunWidth(const WCHAR* text)
{
    if (!text || !text[0])
        return 0;
    if (trueTypeSelected) {
        TTFont* font = FindCachedFont(fontName);
        LArray<unsigned short> glyphs;
        textHelper.GetGlyphIndices(text, glyphs);
        uint64_t count = glyphs.GetCount();
        double glyphSum = 0;
        double outlineSum = 0;
        for (uint64_t i = 0; text[i]; ++i) {
            unsigned short glyph = i < count ? *glyphs.GetAt(i) : 0xFFFF;
            // Shown as the missing glyph in a block the font claims, and
            // for each half of a surrogate pair.
            if (glyph == 0xFFFF && i < count && font &&
                ((text[i] & 0xF800) == 0xD800 || font->CoversCharacter(text[i])))
                glyph = 0;
            if (glyph == 0xFFFF) {
                WCHAR one[2] = {text[i], 0};
                outlineSum += GetOutlineTextWidth(one);
            } else if (font) {
                glyphSum += font->GetAdvanceWidth(glyph);
            }
        }
        return (glyphSum / 1000 * fontSize + outlineSum) * horizontalScale;
    }
    WinAnsiText bytes(winAnsiMap.GetData(), text);
    int32_t sum = GetStandardTextWidth(bytes.GetBytes(), GetUnembeddedFontName(), 0, 0);
    return sum / 1000.0 * fontSize * horizontalScale;
}

void PdfDocument::GetFontMetrics(float* ascent, float* descent, float* lineGap)
{
    if (TTFont* font = trueTypeSelected ? FindCachedFont(fontName) : nullptr) {
        if (ascent)
            *ascent = static_cast<float>(font->GetAscent() / 1000 * fontSize);
        if (descent)
            *descent = static_cast<float>(font->GetDescent() / 1000 * fontSize);
        if (lineGap)
            *lineGap = static_cast<float>(font->GetLineGap() / 1000 * fontSize);
        return;
    }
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
float PdfDocument::GetLineGap()
{
    TTFont* font = trueTypeSelected ? FindCachedFont(fontName) : nullptr;
    return font ? static_cast<float>(font->GetLineGap() * fontSize / 1000) : 0;
}

float PdfDocument::GetLineAdvanceGap() { return GetLineGap() + static_cast<float>(lineSpacing * dpi); }

double PdfDocument::GetUnderlineMetrics(double* thickness)
{
    if (TTFont* font = trueTypeSelected ? FindCachedFont(fontName) : nullptr) {
        if (thickness)
            *thickness = fontSize * font->GetUnderlineThickness() / 1000;
        return fontSize * font->GetUnderlinePosition() / 1000;
    }
    if (thickness)
        *thickness = fontSize * 0.05;
    return fontSize * -0.1;
}
