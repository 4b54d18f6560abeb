#pragma once
// LSubRangeProgress: the slice [start, start + span] of the parent's
// progress range for one sub-operation. Progress x is reported to the
// parent as start + x * span, status texts one level deeper; everything
// else is forwarded. The parent must outlive it.
#include "foundation/LProgressForwarder.h"

class LSubRangeProgress : public LProgressForwarder
{
public:
    LSubRangeProgress(LProgress* parent, double start, double span)
        : LProgressForwarder(parent), start_(start), span_(span)
    {
    }

    void SetStatusText(const WCHAR* text, uint32_t level) override;
    void SetProgress(double fraction) override;

private:
    double start_;
    double span_;
};
