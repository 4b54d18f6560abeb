#pragma once
// LNullProgress: the end of every progress chain. It never cancels and
// shows nothing; it sleeps and waits for real (LWait.h).
#include "foundation/LProgress.h"

class LNullProgress : public LProgress
{
public:
    bool IsCancelled() override { return false; }
    // Sleeps, then kDone.
    LResult Sleep(DWORD milliseconds) override;
    // kDone unless the wait timed out, then kFailed.
    LResult Wait(HANDLE handle, DWORD milliseconds) override;
    // kDone when one of the handles was signalled, otherwise kFailed (input
    // for the thread, a timeout, a failed wait).
    LResult WaitAny(LHandleSet& set, DWORD milliseconds) override;
};
