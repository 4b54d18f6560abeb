/*
 * Each override passes its arguments straight to the parent progress and returns the parent's
 * answer. Cancellation, waits, texts and progress therefore all behave as the parent's, and the
 * forwarder keeps no state of its own beyond the parent pointer.
 */
#include "foundation/LProgressForwarder.h"

bool LProgressForwarder::IsCancelled()
{
    return parent_->IsCancelled();
}

LResult LProgressForwarder::Sleep(DWORD milliseconds)
{
    return parent_->Sleep(milliseconds);
}

LResult LProgressForwarder::Wait(HANDLE handle, DWORD milliseconds)
{
    return parent_->Wait(handle, milliseconds);
}

LResult LProgressForwarder::WaitAny(LHandleSet& set, DWORD milliseconds)
{
    return parent_->WaitAny(set, milliseconds);
}

void LProgressForwarder::SetText(const WCHAR* text)
{
    parent_->SetText(text);
}

void LProgressForwarder::SetStatusText(const WCHAR* text, uint32_t level)
{
    parent_->SetStatusText(text, level);
}

void LProgressForwarder::SetProgress(double fraction)
{
    parent_->SetProgress(fraction);
}
