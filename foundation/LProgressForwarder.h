#pragma once
// LProgressForwarder: a progress that hands every operation to its parent
// unchanged (Hook1 and Hook2 excepted, which are not forwarded). The parent
// is not owned and must outlive the forwarder; it is not null.
#include "foundation/LProgress.h"

class LProgressForwarder : public LProgress
{
public:
    explicit LProgressForwarder(LProgress* parent) : parent_(parent) {}

    bool IsCancelled() override;
    LResult Sleep(DWORD milliseconds) override;
    LResult Wait(HANDLE handle, DWORD milliseconds) override;
    LResult WaitAny(LHandleSet& set, DWORD milliseconds) override;
    void SetText(const WCHAR* text) override;
    void SetStatusText(const WCHAR* text, uint32_t level) override;
    void SetProgress(double fraction) override;

protected:
    LProgress* GetParent() const { return parent_; }

private:
    LProgress* parent_;
};
