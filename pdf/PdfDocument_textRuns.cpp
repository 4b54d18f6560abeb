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
    // the embedded one, in text order. WinAnsiEncoding names the soft
    // hyphen's code hyphen, and readers give it back as one: the embedded
    // font keeps it.
    auto standard = [&](uint64_t k) {
        const WCHAR c = text[start + k];
        return IsWinAnsiCharacter(c) && c != 0x00AD;
    };
    bool written = false;
    uint64_t i = 0;
    while (i < count) {
        bool encodes = standard(i);
        uint64_t end = i + 1;
        while (end < count && standard(end) == encodes)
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
    // A character is shown in the font when it has a glyph there; as the
    // font's missing glyph, as GDI draws it, when the font claims its
    // Unicode block or it is half of a surrogate pair (GDI draws a glyph a
    // UTF-16 unit); the others are drawn as outlines.
    enum Kind { kInFont, kMissing, kOutline };
    auto kindOf = [&](uint64_t i) {
        // Past a short glyph array nothing is known of the glyph: the
        // font shows what its blocks claim (as no glyph).
        if (i >= count)
            return font.CoversCharacter(text[i]) ? kInFont : kOutline;
        if (*glyphs.GetAt(i) != 0xFFFF)
            return kInFont;
        if ((text[i] & 0xF800) != 0xD800 && !font.CoversCharacter(text[i]))
            return kOutline;
        // What a standard font encodes it shows, as the face's Latin text.
        const bool standard = IsStandardFontIndex(standardFontIndex) && IsWinAnsiCharacter(text[i]) && text[i] != 0x00AD;
        return standard ? kInFont : kMissing;
    };
    uint64_t start = 0;
    while (start < length) {
        const Kind kind = kindOf(start);
        uint64_t end = start + 1;
        while (end < length && kindOf(end) == kind)
            ++end;
        if (kind == kInFont) {
            DrawFontRun(text, start, end - start, penX, *penY, rotation);
        } else {
            LString piece(text, start, end - start);
            if (kind == kMissing) {
                const double pieceX = *penX;
                if (WriteTextObject(fontName, piece.GetText(), penX, *penY, rotation, true, true))
                    DrawPairSecondGlyphs(font, piece.GetText(), pieceX, *penY, rotation);
            } else
                DrawOutlineText(piece.GetText(), penX, penY, rotation);
        }
        start = end;
    }
}
