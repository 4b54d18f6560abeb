// PdfDocument: the whole-point top of a line for a baseline, as the line
// drawing places a line from its top.
#include "foundation/LNumeric.h"
#include "pdf/PdfDocument.h"

int32_t PdfDocument::GetLineTopForBaseline(double baseline)
{
    float descent = 0;
    GetFontMetrics(nullptr, &descent, nullptr);
    // DrawTextLines ends a line from a whole-point top at the top plus the
    // line height rounded, and sets its baseline the descent above that
    // bottom: the top to take is the one whose bottom is the baseline's own
    // bottom rounded. Rounding the top from the ascent instead would leave
    // every line of one size the same fraction of a point off.
    return LAddInt32Saturated(LRoundToInt32(baseline - descent),
                              LNegateSaturated(LRoundToInt32(static_cast<double>(GetLineHeight()))));
}
