// LCanvas: measuring and drawing text with DrawTextW, over-wide words split
// into pieces that fit.
#include <cstring>

#include "imaging/LCanvas.h"
#include "imaging/LDrawText.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

namespace {

// The longest edge a measuring rectangle has.
constexpr LONG kMeasureExtent = 0x7FFF;

bool IsEmptyText(const WCHAR* text) { return !text || !*text; }

}  // namespace

int32_t LCanvas::ItalicOverhang(int32_t lineHeight) const
{
    // Reads the font currently selected in the DC, so the overhang follows the last SelectFont; no
    // font, or a failed GetObjectW, counts as upright.
    HGDIOBJ font = GetCurrentObject(hdc, OBJ_FONT);
    LOGFONTW logFont;
    std::memset(&logFont, 0, sizeof logFont);
    if (!font || GetObjectW(font, sizeof logFont, &logFont) == 0 || !logFont.lfItalic)
        return 0;
    // A line height of 16 gives (16 + 5) / 6 = 3.
    return (lineHeight + 5) / 6;
}

int32_t LCanvas::GetTextWidth(const WCHAR* text) const { return MeasureTextWidth(text); }

int32_t LCanvas::MeasureTextWidth(const WCHAR* text) const
{
    if (IsEmptyText(text) || !hdc)
        return 0;
    RECT rect = {0, 0, kMeasureExtent, kMeasureExtent};
    int32_t height = LDrawText(hdc, text, -1, &rect, kMeasureLine);
    // DT_CALCRECT returns the line height and moves rect.right to the text's width; nothing is
    // drawn.
    return rect.right + ItalicOverhang(height);
}

int32_t LCanvas::MeasureWrappedWidth(const WCHAR* text, int32_t width) const
{
    if (IsEmptyText(text) || !hdc)
        return 0;
    // The box is given the target width, so rect.right grows past width only when a word cannot be
    // wrapped to fit.
    RECT rect = {0, 0, width, kMeasureExtent};
    int32_t height = LDrawText(hdc, text, -1, &rect, kMeasureWrapped);
    return rect.right + ItalicOverhang(height);
}

uint64_t LCanvas::TakeFittingPiece(LString& piece, const WCHAR* text, int32_t width) const
{
    piece.Clear();
    if (IsEmptyText(text))
        return 0;
    LString copy(text);
    WCHAR* w = copy.GetBuffer();
    if (!w)
        return 0;
    // Binary search on the prefix length. For a 10-character text whose first 4 characters fit, it
    // tries 5 (too wide, hi becomes 4), then 2, 3 and 4 (each fits), and ends with hi 4.
    int64_t lo = 1;
    int64_t hi = static_cast<int64_t>(copy.GetLength());
    while (hi >= lo) {
        int64_t mid = (lo + hi) / 2;
        WCHAR held = w[mid];
        w[mid] = 0;
        // The prefix is ended in place, measured, and the held character put back, so the copy
        // stays whole for the next step; without a DC every prefix measures 0 and fits.
        bool tooWide = MeasureWrappedWidth(w, width) > width;
        w[mid] = held;
        if (tooWide)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    // A piece has at least one character.
    if (hi < 1)
        hi = 1;
    // hi is now the longest fitting length, and the copy is cut there.
    w[hi] = 0;
    copy.SetLength(static_cast<uint64_t>(hi));
    piece.Assign(copy.GetText());
    return piece.GetLength();
}

void LCanvas::SplitOverwideWords(const WCHAR* text, int32_t width, LString& out) const
{
    out.Clear();
    LString piece;
    const WCHAR* rest = text;
    for (;;) {
        // taken counts characters of rest, so rest moves past exactly that piece; an empty rest
        // gives 0 and ends the loop.
        uint64_t taken = TakeFittingPiece(piece, rest, width);
        if (taken == 0)
            break;
        if (!out.IsEmpty())
            out.Append(u" ");
        out.Append(piece);
        rest += taken;
    }
}

int32_t LCanvas::MeasureTextHeight(const WCHAR* text, int32_t width) const
{
    if (IsEmptyText(text) || !hdc)
        return 0;
    // The 0x8000 bottom only seeds the rectangle; the DrawTextW call returns the height the
    // wrapped text needs.
    RECT rect = {0, 0, width, 0x8000};
    if (MeasureWrappedWidth(text, width) > width) {
        LString rebuilt;
        SplitOverwideWords(text, width, rebuilt);
        return LDrawText(hdc, rebuilt.GetText(), -1, &rect, kMeasureWrapped);
    }
    return LDrawText(hdc, text, -1, &rect, kMeasureWrapped);
}

void LCanvas::DrawTextInBox(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t height, UINT format)
{
    if (IsEmptyText(text) || !hdc)
        return;
    RECT box = {x, y, x + width, y + height};
    // Only a text with an over-wide word is rebuilt; otherwise DrawTextW wraps the original text
    // itself.
    if (MeasureWrappedWidth(text, width) > width) {
        LString rebuilt;
        SplitOverwideWords(text, width, rebuilt);
        if (!rebuilt.IsEmpty())
            LDrawText(hdc, rebuilt.GetText(), -1, &box, format);
        return;
    }
    LDrawText(hdc, text, -1, &box, format);
}

void LCanvas::DrawTextLeft(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t height)
{
    DrawTextInBox(text, x, y, width, height, kDrawLeft);
}

void LCanvas::DrawTextRight(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t height)
{
    DrawTextInBox(text, x, y, width, height, kDrawRight);
}

void LCanvas::DrawTextCentred(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Centred text is drawn without the rebuild the other two alignments use.
    if (IsEmptyText(text) || !hdc)
        return;
    RECT box = {x, y, x + width, y + height};
    LDrawText(hdc, text, -1, &box, kDrawCentred);
}
