// PdfDocument: measuring multi-line text and the line breaker, in the
// current font's PDF metrics (the GDI form measures with the text helper).
#include <cfloat>
#include <cmath>

#include "foundation/LNumeric.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfTextLayout.h"

using pdftext::AssignPrefix;
using pdftext::IsLineBreak;
using pdftext::LineWalker;

// The widest line, not the sum of lines; empty lines are skipped.
double PdfDocument::GetTextWidth(const WCHAR* text)
{
    double widest = 0;
    LineWalker lines(text);
    while (lines.Next()) {
        if (!*lines.Line())
            continue;
        double width = GetRunWidth(lines.Line());
        if (width > widest)
            widest = width;
    }
    return widest;
}

float PdfDocument::GetTextWidthF(const WCHAR* text) { return static_cast<float>(GetTextWidth(text)); }

int32_t PdfDocument::MeasureTextWidth(const WCHAR* text)
{
    // Floored to a whole point and clamped so a huge width cannot overflow the cast: 12.7 gives
    // 12.
    return static_cast<int32_t>(LClamp(std::floor(GetTextWidthF(text)), INT32_MIN, INT32_MAX));
}

double PdfDocument::GetTextHeight(const WCHAR* text)
{
    uint64_t lines = 0;
    LineWalker walker(text);
    while (walker.Next())
        ++lines;
    // An empty text still counts as one line; three lines of height 12 with gap 2 give 3*12 + 2*2
    // = 40.
    if (lines == 0)
        lines = 1;
    double lineHeight = GetLineHeight();
    return static_cast<double>(lines) * lineHeight + static_cast<double>(lines - 1) * GetLineAdvanceGap();
}

uint64_t PdfDocument::TakeLine(const WCHAR* text, LString& line, float width, bool wordsOnly)
{
    if (!text || !*text)
        return 0;
    // From here on a zero return leaves line empty.
    line.Clear();
    // Prefixes are measured in place by cutting the copy for a moment.
    LString copy(text);
    WCHAR* w = copy.GetBuffer();
    if (!w)
        return 0;
    int64_t n = static_cast<int64_t>(copy.GetLength());
    int64_t cut = n;

    float full = GetTextWidthF(w);
    // Binary search for the longest fitting prefix; mid ends equal to hi. For abcd at 10 a
    // character and width 25, mid tries 2 (fits), then 3 (does not), and ends at 2.
    if (full > width) {
        int64_t lo = 0;
        int64_t hi = n;
        int64_t mid = (lo + hi) / 2;
        while (lo <= hi) {
            float prefixWidth;
            if (mid <= 0) {
                prefixWidth = 0;
            } else if (mid == n) {
                prefixWidth = full;
            } else {
                WCHAR held = w[mid];
                w[mid] = 0;
                prefixWidth = GetTextWidthF(w);
                w[mid] = held;
            }
            if (width >= prefixWidth)
                lo = mid + 1;
            else
                hi = mid - 1;
            mid = (lo + hi) / 2;
        }
        if (mid <= 0)
            return 0;
        cut = mid;
    }

    // A line break within the part that fits ends the line; a second break
    // character right after it belongs to the same break.
    for (int64_t i = 0; i < cut; ++i) {
        if (!IsLineBreak(w[i]))
            continue;
        uint64_t consumed = static_cast<uint64_t>(i) + 1;
        // The second break character is looked for up to n, not cut, and line keeps only the
        // first: for ab CR LF cd, line is ab CR and 4 is returned.
        if (i + 1 < n && IsLineBreak(w[i + 1]))
            ++consumed;
        AssignPrefix(line, w, static_cast<uint64_t>(i) + 1);
        return consumed;
    }
    // The fitting part ends at a space, or the whole text fits: all of it is taken.
    if (w[cut - 1] == u' ' || cut == n) {
        AssignPrefix(line, w, static_cast<uint64_t>(cut));
        return static_cast<uint64_t>(cut);
    }
    // Otherwise back up to the last space and keep it on the line: hello world cut at 8 gives
    // "hello ", 6 characters.
    for (int64_t j = cut - 1; j >= 0; --j) {
        if (w[j] == u' ') {
            AssignPrefix(line, w, static_cast<uint64_t>(j) + 1);
            return static_cast<uint64_t>(j) + 1;
        }
    }
    // No space at all: wordsOnly gives up with 0, otherwise the word is split at cut.
    if (wordsOnly)
        return 0;
    AssignPrefix(line, w, static_cast<uint64_t>(cut));
    return static_cast<uint64_t>(cut);
}

float PdfDocument::MeasureWrappedHeight(const WCHAR* text, float width, bool dropLast, float firstIndent,
                                        bool wordsOnly)
{
    uint64_t lines = 0;
    const WCHAR* rest = text ? text : u"";
    float indent = firstIndent;
    LString line;
    for (;;) {
        uint64_t taken = TakeLine(rest, line, width - indent, wordsOnly);
        // An indented first line that takes nothing stays empty and the
        // text starts on the next line; otherwise nothing more fits.
        if (taken == 0 && indent < FLT_MIN)
            break;
        ++lines;
        rest += taken;
        indent = 0;
    }
    // dropLast leaves out the last line, so the result stops one gap short of that line's top, the
    // gap MeasureTextFlow adds back.
    if (dropLast && lines > 0)
        --lines;
    if (lines == 0)
        return 0;
    float gap = GetLineAdvanceGap();
    // Three lines of 12 with gap 2 give 3*14 - 2 = 40; no gap follows the last line.
    return static_cast<float>(lines) * (GetLineHeight() + gap) - gap;
}

float PdfDocument::GetWrappedHeight(const WCHAR* text, float width)
{
    return MeasureWrappedHeight(text, width, false, 0, false);
}

int32_t PdfDocument::MeasureTextHeight(const WCHAR* text, int32_t width)
{
    return static_cast<int32_t>(
        LClamp(std::floor(GetWrappedHeight(text, static_cast<float>(width))), INT32_MIN, INT32_MAX));
}

void PdfDocument::MeasureTextFlow(const WCHAR* text, float width, float* lastLineWidth, float* lastLineTop,
                                  float firstIndent, bool wordsOnly)
{
    float lastWidth = 0;
    float lastTop = 0;
    if (IsFileOpen() && text) {
        // The top of the last line: for three lines of 12 and gap 2, two lines give 26, plus the
        // gap 28.
        lastTop = MeasureWrappedHeight(text, width, true, firstIndent, wordsOnly);
        if (lastTop > 0)
            lastTop += GetLineAdvanceGap();
        const WCHAR* rest = text;
        float indent = firstIndent;
        LString line;
        for (;;) {
            uint64_t taken = TakeLine(rest, line, width - indent, wordsOnly);
            if (taken == 0) {
                // An indent that leaves room for nothing is dropped and the same text retried at
                // full width.
                if (std::fabs(indent) > FLT_EPSILON) {
                    indent = 0;
                    continue;
                }
                break;
            }
            // Measured as TakeLine assigned it, trailing space included; an empty line keeps the
            // previous width.
            if (!line.IsEmpty())
                lastWidth = GetTextWidthF(line.GetText());
            rest += taken;
            indent = 0;
        }
    }
    // Outputs are written even when the file is closed or text is null, then as 0.
    if (lastLineWidth)
        *lastLineWidth = lastWidth;
    if (lastLineTop)
        *lastLineTop = lastTop;
}
