// PdfDocument: drawing multi-line text line by line over the run writer:
// aligned, flowed with a first-line indent, and in boxes. Each line goes to
// the run writer at its bottom edge.
#include <new>

#include "foundation/LListIterator.h"
#include "foundation/LNumeric.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfTextLayout.h"
#include "pdf/PdfTextLine.h"

using pdftext::AssignPrefix;
using pdftext::DropLineBreak;
using pdftext::LineWalker;

namespace {

// Option sets for the wrappers below; all keep top vertical alignment and differ only in
// horizontalAlign, which is what places each line here.
constexpr TextBoxOptions kLeftTop = {TextBoxOptions::kLeft, TextBoxOptions::kTop};
constexpr TextBoxOptions kCentred = {TextBoxOptions::kCentre, TextBoxOptions::kTop};
constexpr TextBoxOptions kRightAligned = {TextBoxOptions::kRight, TextBoxOptions::kTop};

// The characters of a text that a collected line covers.
void CopyLine(const WCHAR* text, const PdfTextLine& item, LString& line)
{
    // start and length come from the prefix TakeLine assigned, so the copy keeps trailing spaces
    // and one line-break character for the callers to trim or drop.
    AssignPrefix(line, text + item.start, item.length);
}

}  // namespace

// Left edge of a line of lineWidth within x..x+width: for x 100, width 200, lineWidth 50, right
// gives 250, centre 175, anything else 100, so left-aligned callers pass 0 and skip measuring.
double PdfDocument::AlignLineX(int32_t x, int32_t width, double lineWidth, int32_t horizontalAlign)
{
    if (horizontalAlign == TextBoxOptions::kRight)
        return static_cast<double>(x) + width - lineWidth;
    if (horizontalAlign == TextBoxOptions::kCentre)
        return x + (static_cast<double>(width) - lineWidth) / 2;
    return x;
}

void PdfDocument::DrawLineByLine(const WCHAR* text, int32_t x, int32_t y, int32_t width,
                                 const TextBoxOptions& options, const float* angle)
{
    if (!IsFileOpen())
        return;
    // Any open path is flushed before the text is checked, so even a null or empty text ends it.
    FlushPathIfOpen();
    if (!text || !*text)
        return;
    // In this mode the text is handed over whole rather than split here, and its wrapped height is
    // taken at pageWidth, not at width.
    if (textMode != 0) {
        // One image of the whole text, at the bottom of its wrapped height.
        const int32_t bottom = y + MeasureTextHeight(text, pageWidth);
        if (angle) {
            DrawTextAtInt(text, x, bottom, *angle);
        } else {
            // Only centre and right need a width; MeasureTextWidth gives the widest line floored
            // to a whole point.
            const double widest = options.horizontalAlign == TextBoxOptions::kLeft ? 0 : MeasureTextWidth(text);
            DrawTextAt(text, AlignLineX(x, width, widest, options.horizontalAlign), bottom, &options);
        }
        return;
    }
    float lineHeight = GetLineHeight();
    float advance = lineHeight + GetLineAdvanceGap();
    // lineY is the bottom of the current line: with line height 12, gap 2 and y 100, the lines end
    // at 112, 126 and 140.
    float lineY = static_cast<float>(y) + lineHeight;
    LineWalker lines(text);
    while (lines.Next()) {
        if (angle) {
            // A rotated line has its bottom rounded to a whole point and always starts at x,
            // whatever the alignment.
            DrawTextAtInt(lines.Line(), x, LRoundToInt32(lineY), *angle);
        } else {
            const double lineWidth =
                options.horizontalAlign == TextBoxOptions::kLeft ? 0 : GetRunWidth(lines.Line());
            DrawTextAt(lines.Line(), AlignLineX(x, width, lineWidth, options.horizontalAlign), lineY, &options);
        }
        lineY += advance;
    }
}

void PdfDocument::DrawTextLines(const WCHAR* text, int32_t x, int32_t y, float angle)
{
    DrawLineByLine(text, x, y, 0, kLeftTop, &angle);
}

void PdfDocument::DrawTextLinesAt(const WCHAR* text, int32_t x, int32_t y)
{
    DrawLineByLine(text, x, y, 0, kLeftTop, nullptr);
}

void PdfDocument::DrawTextRight(const WCHAR* text, int32_t x, int32_t y, int32_t width)
{
    DrawLineByLine(text, x, y, width, kRightAligned, nullptr);
}

void PdfDocument::DrawTextCentred(const WCHAR* text, int32_t x, int32_t y, int32_t width)
{
    DrawLineByLine(text, x, y, width, kCentred, nullptr);
}

void PdfDocument::DrawTextFlow(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t maxHeight,
                               int32_t firstIndent, bool splitWords)
{
    if (!IsFileOpen())
        return;
    FlushPathIfOpen();
    if (!text || !*text)
        return;
    float gap = GetLineAdvanceGap();
    float height = 0;
    int32_t indent = firstIndent;
    uint64_t lineNumber = 0;
    const WCHAR* rest = text;
    LString line;
    while (*rest) {
        // Only the first pass is narrowed by the indent; indent is reset to 0 at the end of every
        // pass.
        float lineWidth = static_cast<float>(width) - static_cast<float>(indent);
        // The first attempt breaks only at a space or line break, so a word is cut only by the
        // fallback below.
        uint64_t taken = TakeLine(rest, line, lineWidth, true);
        bool blank = false;
        if (taken == 0) {
            if (indent > 0 && !splitWords) {
                // The first word does not fit beside the indent: this line
                // stays blank and the word starts on the next, full line.
                blank = true;
                pdftext::AssignPrefix(line, u" ", 1);
            } else {
                // A word wider than a whole line is split, so that every
                // pass takes at least one character or the flow ends.
                taken = TakeLine(rest, line, lineWidth, false);
                if (taken == 0)
                    break;
            }
        }
        float h = GetWrappedHeight(line.GetText(), blank ? static_cast<float>(width) : lineWidth);
        // The line that would pass maxHeight is not drawn and ends the flow; height is the running
        // bottom, gaps included.
        if (height + h > static_cast<float>(maxHeight))
            break;
        height += h;
        if (!blank) {
            // Later lines lose the spaces the break left at their start; the first keeps any
            // leading spaces of the text.
            if (lineNumber > 0)
                line.TrimLeft();
            DropLineBreak(line);
            // height already includes this line, so y + height is the line's bottom edge.
            DrawTextAt(line.GetText(), static_cast<double>(x) + indent, static_cast<double>(y) + height, &kLeftTop);
        }
        // A blank line has taken 0, so the same word is tried again on the next pass at the full
        // width.
        rest += taken;
        height += gap;
        ++lineNumber;
        indent = 0;
    }
}

void PdfDocument::DrawBoxLines(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t maxHeight,
                               const TextBoxOptions& options)
{
    if (!IsFileOpen())
        return;
    FlushPathIfOpen();
    if (!text || !*text)
        return;
    // Centred lines break after words where they can; right-aligned ones
    // fill the width and lose their trailing spaces.
    const bool centred = options.horizontalAlign == TextBoxOptions::kCentre;
    float boxWidth = static_cast<float>(width);
    float gap = GetLineAdvanceGap();
    // Two passes: this loop records where each line that fits within maxHeight starts, and the
    // second trims and draws them.
    LList<PdfTextLine> kept;
    float total = 0;
    uint64_t start = 0;
    LString line;
    for (;;) {
        uint64_t taken = TakeLine(text + start, line, boxWidth, centred);
        if (taken == 0 && centred)
            taken = TakeLine(text + start, line, boxWidth, false);
        if (taken == 0)
            break;
        float h = GetWrappedHeight(line.GetText(), boxWidth);
        // total holds each kept line's height plus a gap, so the check counts the gaps between
        // lines.
        if (total + h > static_cast<float>(maxHeight))
            break;
        PdfTextLine* item = new (std::nothrow) PdfTextLine;
        if (item) {
            item->start = start;
            item->length = line.GetLength();
            kept.Append(item);
        }
        total += h + gap;
        start += taken;
    }
    float lineY = static_cast<float>(y);
    bool first = true;
    LListIterator<PdfTextLine> it;
    for (it.Assign(kept); it.IsValid(); it.Next()) {
        CopyLine(text, *it.Get(), line);
        if (!first)
            line.TrimLeft();
        first = false;
        if (!centred)
            line.TrimRight();
        // lineY is advanced first, so each line is drawn at its bottom edge.
        lineY += GetWrappedHeight(line.GetText(), boxWidth);
        DropLineBreak(line);
        // For right alignment the trailing spaces go, so the last visible character meets x +
        // width.
        if (!centred)
            line.TrimRight();
        const double lineWidth = centred ? GetRunWidth(line.GetText()) : GetTextWidthF(line.GetText());
        DrawTextAt(line.GetText(), AlignLineX(x, width, lineWidth, options.horizontalAlign), lineY, &options);
        lineY += gap;
    }
}

void PdfDocument::DrawTextBoxCentred(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t maxHeight)
{
    DrawBoxLines(text, x, y, width, maxHeight, kCentred);
}

void PdfDocument::DrawTextBoxRight(const WCHAR* text, int32_t x, int32_t y, int32_t width, int32_t maxHeight)
{
    DrawBoxLines(text, x, y, width, maxHeight, kRightAligned);
}

void PdfDocument::DrawTextBox(const WCHAR* text, float x, float y, float width, float height,
                              const TextBoxOptions* options)
{
    if (!text)
        return;
    TextBoxOptions alignment = options ? *options : kLeftTop;
    float gap = GetLineAdvanceGap();
    LList<PdfTextLine> lines;
    float total = 0;
    uint64_t start = 0;
    LString line;
    for (;;) {
        // Words may be split here, and every line is collected, with no height limit.
        uint64_t taken = TakeLine(text + start, line, width, false);
        if (taken == 0)
            break;
        PdfTextLine* item = new (std::nothrow) PdfTextLine;
        if (item) {
            item->start = start;
            item->length = line.GetLength();
            lines.Append(item);
        }
        if (alignment.verticalAlign != TextBoxOptions::kTop)
            total += GetWrappedHeight(line.GetText(), width) + gap;
        start += taken;
    }
    // Drops the gap after the last line: three lines of 12 with gap 2 give 42, then 40.
    if (total > gap)
        total -= gap;

    float lineY = y;
    // Middle with height 100 and total 40 starts 30 below y; bottom starts 60 below.
    if (alignment.verticalAlign == TextBoxOptions::kMiddle)
        lineY += (height - total) / 2;
    else if (alignment.verticalAlign == TextBoxOptions::kBottom)
        lineY += height - total;
    bool first = true;
    LListIterator<PdfTextLine> it;
    for (it.Assign(lines); it.IsValid(); it.Next()) {
        CopyLine(text, *it.Get(), line);
        if (!first)
            line.TrimLeft();
        first = false;
        line.TrimRight();
        float h = GetWrappedHeight(line.GetText(), width);
        lineY += h;
        // A line is drawn when any part of it lies between y and y + height; lines wholly outside
        // still move lineY on.
        if (lineY > y && y + height >= lineY - h) {
            DropLineBreak(line);
            line.TrimRight();
            float w = line.IsEmpty() ? 0 : GetTextWidthF(line.GetText());
            float lineX = x;
            if (alignment.horizontalAlign == TextBoxOptions::kCentre)
                lineX += (width - w) / 2;
            else if (alignment.horizontalAlign == TextBoxOptions::kRight)
                lineX += width - w;
            DrawTextAt(line.GetText(), lineX, lineY, &alignment);
        }
        lineY += gap;
    }
}

// Returns how many characters the line used, break characters included, so a caller can step the
// text by it.
uint64_t PdfDocument::DrawFirstLine(const WCHAR* text, int32_t x, int32_t y, int32_t width)
{
    if (!IsFileOpen())
        return 0;
    FlushPathIfOpen();
    if (!text || !*text)
        return 0;
    LString line;
    uint64_t taken = TakeLine(text, line, static_cast<float>(width), false);
    DropLineBreak(line);
    // y is the top; the rounded line height moves it to the line's bottom.
    DrawTextAt(line.GetText(), x, y + LRoundToInt32(GetLineHeight()), &kLeftTop);
    return taken;
}
