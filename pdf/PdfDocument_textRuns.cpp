// PdfDocument: drawing a run of text, from a top-left position down to the
// pieces each font shows.
#include <cfloat>
#include <cmath>

#include "foundation/LNumeric.h"
#include "foundation/LString.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfStandardFonts.h"
#include "pdf/PdfWinAnsi.h"

void PdfDocument::DrawTextAtInt(const WCHAR* text, int32_t x, int32_t y, float angle)
{
    if (!IsFileOpen())
        return;
    FlushPathIfOpen();
    FlipYToPage(y);
    if (!text || !text[0])
        return;
    // An image is never rotated.
    if (textMode == 0)
        DrawTextRunInt(text, x, y, angle);
    else
        DrawTextAsImage(text, x, y, TextBoxOptions{});
}

void PdfDocument::DrawTextAt(const WCHAR* text, double x, double y, const TextBoxOptions* options)
{
    if (!IsFileOpen())
        return;
    FlushPathIfOpen();
    FlipYToPage(y);
    if (!text || !text[0])
        return;
    if (textMode == 0)
        DrawTextRun(text, x, y, 0);
    else
        DrawTextAsImage(text, LRoundToInt32(x), LRoundToInt32(y), options ? *options : TextBoxOptions{});
}

bool PdfDocument::DrawTextRunInt(const WCHAR* text, int32_t x, int32_t y, float angle)
{
    return DrawTextRun(text, x, y, angle);
}

bool PdfDocument::DrawTextRun(const WCHAR* text, double x, double y, float angle)
{
    if (!pageOpen || !text || !text[0])
        return false;
    LMatrix4 rotation;
    bool rotated = std::fabs(angle) > FLT_MIN;
    double penX = x;
    double penY = y;
    if (rotated) {
        rotation.Set(0, 0, std::cos(angle));
        rotation.Set(0, 1, std::sin(angle));
        rotation.Set(1, 0, -std::sin(angle));
        rotation.Set(1, 1, std::cos(angle));
        rotation.Set(3, 0, x);
        rotation.Set(3, 1, y);
        penX = 0;
        penY = 0;
    }
    if (TTFont* font = trueTypeSelected ? FindCachedFont(fontName) : nullptr) {
        DrawTrueTypeRun(*font, text, y, &penX, &penY, rotated ? &rotation : nullptr);
        return true;
    }
    // y is the bottom of the line: the baseline lies the font's descent
    // above it, as the line's height (ascent - descent) was measured.
    float descent = 0;
    GetFontMetrics(nullptr, &descent, nullptr);
    if (rotated)
        rotation.Set(3, 1, y - descent);
    else
        penY = y - descent;
    return WriteTextObject(fontName, text, &penX, penY, rotated ? &rotation : nullptr, false);
}

bool PdfDocument::DrawFontRun(const WCHAR* text, uint64_t start, uint64_t count, double* penX, double y,
                              const LMatrix4* rotation)
{
    if (!text)
        return false;
    if (count == 0)
        return true;
    if (!IsStandardFontIndex(standardFontIndex)) {
        LString piece(text, start, count);
        return WriteTextObject(fontName, piece.GetText(), penX, y, rotation, true);
    }
    // Pieces that WinAnsi encodes go to the standard font, the others to
    // the embedded one, in text order.
    bool written = false;
    uint64_t i = 0;
    while (i < count) {
        bool encodes = IsWinAnsiCharacter(text[start + i]);
        uint64_t end = i + 1;
        while (end < count && IsWinAnsiCharacter(text[start + end]) == encodes)
            ++end;
        LString piece(text, start + i, end - i);
        const char* name = encodes ? GetStandardFontName(standardFontIndex) : fontName;
        written = WriteTextObject(name, piece.GetText(), penX, y, rotation, !encodes) || written;
        i = end;
    }
    return written;
}

void PdfDocument::DrawTrueTypeRun(TTFont& font, const WCHAR* text, double y, double* penX, double* penY,
                                  LMatrix4* rotation)
{
    double baseline = y - fontSize * font.GetDescent() / 1000;
    if (rotation)
        rotation->Set(3, 1, baseline);
    else
        *penY = baseline;
    LArray<unsigned short> glyphs;
    textHelper.GetGlyphIndices(text, glyphs);
    uint64_t count = glyphs.GetCount();
    uint64_t length = LStrLenW(text);
    // A character is shown in the font when it has a glyph there, or when
    // the font claims its Unicode block; the others are drawn as outlines.
    auto showable = [&](uint64_t i) {
        unsigned short glyph = i < count ? *glyphs.GetAt(i) : 0xFFFF;
        return glyph != 0xFFFF || font.CoversCharacter(text[i]);
    };
    uint64_t start = 0;
    bool inFont = true;
    for (uint64_t i = 0; i <= length; ++i) {
        if (i < length && showable(i) == inFont)
            continue;
        if (inFont) {
            DrawFontRun(text, start, i - start, penX, *penY, rotation);
        } else {
            LString piece(text, start, i - start);
            DrawOutlineText(piece.GetText(), penX, penY, rotation);
        }
        inFont = !inFont;
        start = i;
    }
}
