#pragma once
// LCanvas: a device context (not owned) with the rectangle it draws in, and
// the text drawing and measuring the library does on it with DrawTextW.
// Measures are in the DC's logical units; a canvas without a DC measures 0
// and draws nothing (GDI failures are not reported).
#include <cstdint>

#include "foundation/LString.h"
#include "imaging/Colour.h"
#include "winplat/types.h"

class LFont;

class LCanvas
{
public:
    // DrawTextW formats (the Windows values).
    static constexpr UINT kDrawLeft = 0x810;     // DT_NOPREFIX | DT_WORDBREAK | DT_LEFT
    static constexpr UINT kDrawCentred = 0x811;  // DT_NOPREFIX | DT_WORDBREAK | DT_CENTER
    static constexpr UINT kDrawRight = 0x812;    // DT_NOPREFIX | DT_WORDBREAK | DT_RIGHT
    static constexpr UINT kMeasureLine = 0xC00;  // DT_CALCRECT | DT_NOPREFIX
    static constexpr UINT kMeasureWrapped = 0xC10;  // DT_CALCRECT | DT_NOPREFIX | DT_WORDBREAK

    // No DC, empty bounds.
    LCanvas() = default;
    // A canvas over hdc (not owned) drawing in bounds.
    LCanvas(HDC hdc, const RECT& bounds) : hdc(hdc), bounds(bounds) {}
    virtual ~LCanvas() = default;
    LCanvas(const LCanvas&) = delete;
    LCanvas& operator=(const LCanvas&) = delete;

    HDC GetHdc() const { return hdc; }
    const RECT& GetBounds() const { return bounds; }
    void SetBounds(const RECT& value) { bounds = value; }

    // The client size of the DC's window plus 1 each way; for a DC of no
    // window, the bounds' size plus 1.
    virtual void GetSize(int32_t* width, int32_t* height) const;

    // Selects the font and stores the object it replaced in the font.
    void SelectFont(LFont& font);
    void SetTextColour(const Colour& colour);
    // Fills the bounds with a temporary solid brush of the colour.
    void FillBackground(const Colour& colour);

    // MeasureTextWidth.
    int32_t GetTextWidth(const WCHAR* text) const;
    // Width of the text as one line; an italic font adds (height + 5) / 6
    // for its overhang.
    int32_t MeasureTextWidth(const WCHAR* text) const;
    // The width DrawTextW needs to wrap the text in width (with the italic
    // overhang); above width when a word is wider than the box.
    int32_t MeasureWrappedWidth(const WCHAR* text, int32_t width) const;
    // Height of the text wrapped to width, over-wide words split.
    int32_t MeasureTextHeight(const WCHAR* text, int32_t width) const;
    // piece = the longest prefix of text whose wrapped width fits in width,
    // at least one character; returns its length (0 for an empty text).
    uint64_t TakeFittingPiece(LString& piece, const WCHAR* text, int32_t width) const;

    // Word-wrapped text in the box (x, y, x + width, y + height). Left and
    // right split words wider than the box into pieces that fit; centred
    // leaves them to DrawTextW's clipping.
    void DrawTextLeft(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t height);
    void DrawTextCentred(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t height);
    void DrawTextRight(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t height);

    // One gradient triangle: the first vertex in first, the others in second.
    void GradientTriangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, const Colour& first,
                          const Colour& second);
    // Offered without an effect.
    void FillGradientHorizontal(const Colour& from, const Colour& to, void* unused);
    void FillGradientVertical(const Colour& from, const Colour& to, void* unused);

protected:
    // text rebuilt from pieces that each fit in width, one space between
    // them (for a text with a word wider than the box).
    void SplitOverwideWords(const WCHAR* text, int32_t width, LString& out) const;
    // A box text: rebuilt when a word is over-wide, then drawn with format.
    void DrawTextInBox(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t height, UINT format);
    // The italic overhang of the font selected in the DC for a line height.
    int32_t ItalicOverhang(int32_t lineHeight) const;

    HDC hdc = nullptr;
    // Cleared at construction; copied with the rest of the state by
    // MemoryDC::Create.
    uintptr_t reserved = 0;
    RECT bounds = {0, 0, 0, 0};

    friend class LPainter;
    friend class MemoryDC;
};
