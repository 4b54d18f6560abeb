// PdfDocument: text measured by GDI with the text helper's font (three times
// the PDF size): one line's width, and the height of wrapped text, lines
// parted by the line spacing rounded to whole points.
#include "foundation/LNumeric.h"
#include "pdf/PdfDocument.h"

float PdfDocument::MeasureWrappedHeightGdi(const WCHAR* text, float width, bool dropLast, float firstIndent,
                                           bool wordsOnly)
{
    int32_t extra = static_cast<int32_t>(lineSpacing * dpi + 0.5);
    // The helper's font is three times the PDF size.
    int32_t gdiWidth = LRoundToInt32(static_cast<double>(width) * 3);
    float total = 0;
    float last = 0;
    const WCHAR* rest = text ? text : u"";
    float indent = firstIndent;
    LString line;
    for (;;) {
        uint64_t taken = TakeLine(rest, line, width - indent, wordsOnly);
        if (taken == 0 && indent == 0)
            break;
        if (total == 0)
            total = last;
        else
            total += last + static_cast<float>(extra);
        last = static_cast<float>(textHelper.MeasureTextHeight(line.GetText(), gdiWidth) / 3);
        rest += taken;
        indent = 0;
    }
    if (!dropLast) {
        if (total == 0)
            total = last;
        else
            total += last + static_cast<float>(extra);
    }
    return total;
}

double PdfDocument::MeasureText(const WCHAR* text)
{
    if (!IsFileOpen())
        return 0;
    // Truncated, as the height has always been made; absurd sizes hold at
    // the ends of the range.
    const double height = LClamp(static_cast<double>(fontSize) * 3, INT32_MIN, INT32_MAX);
    textHelper.SetFontHeight(static_cast<int32_t>(height));
    return textHelper.GetTextWidth(text) / 3;
}
