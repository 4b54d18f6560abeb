// PdfDocument: the two line functions the text hook needs (lines split at
// CR and LF; each line drawn at its bottom), until the text layout's own
// file replaces this one.
#include <cmath>

#include "foundation/LNumeric.h"
#include "foundation/LString.h"
#include "pdf/PdfDocument.h"

namespace {

bool IsBreak(WCHAR c) { return c == u'\r' || c == u'\n'; }

// The line starting at text: its length, and where the next one starts.
uint64_t LineAt(const WCHAR* text, const WCHAR** next)
{
    uint64_t length = 0;
    while (text[length] && !IsBreak(text[length]))
        ++length;
    const WCHAR* rest = text + length;
    if (*rest == u'\r' && rest[1] == u'\n')
        rest += 2;
    else if (*rest)
        ++rest;
    *next = rest;
    return length;
}

}  // namespace

int32_t PdfDocument::MeasureTextWidth(const WCHAR* text)
{
    double widest = 0;
    for (const WCHAR* line = text; line && *line;) {
        const WCHAR* next = nullptr;
        uint64_t length = LineAt(line, &next);
        LString piece(line, 0, length);
        widest = LMax(widest, GetRunWidth(piece.GetText()));
        line = next;
    }
    return static_cast<int32_t>(std::floor(static_cast<float>(widest)));
}

void PdfDocument::DrawTextLines(const WCHAR* text, int32_t x, int32_t y, float angle)
{
    if (!IsFileOpen())
        return;
    FlushPathIfOpen();
    if (!text || !text[0])
        return;
    double lineY = y + GetLineHeight();
    for (const WCHAR* line = text; *line;) {
        const WCHAR* next = nullptr;
        uint64_t length = LineAt(line, &next);
        LString piece(line, 0, length);
        DrawTextAtInt(piece.GetText(), x, static_cast<int32_t>(LRoundDouble(lineY)), angle);
        lineY += GetLineHeight() + GetLineAdvanceGap();
        line = next;
    }
}
