/*
 * Rescales a child's progress into the parent's slice. For example, start 0.5, span 0.25 and
 * fraction 0.4 give 0.6.
 */
#include "foundation/LSubRangeProgress.h"

void LSubRangeProgress::SetStatusText(const WCHAR* text, uint32_t level)
{
    GetParent()->SetStatusText(text, level + 1);
}

void LSubRangeProgress::SetProgress(double fraction)
{
    GetParent()->SetProgress(start_ + fraction * span_);
}
