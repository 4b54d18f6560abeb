/*
 * Does real sleeping and waiting for the end of a progress chain, turning each wait helper's
 * boolean answer into kDone or kFailed.
 */
#include "foundation/LNullProgress.h"

#include "foundation/LWait.h"
#include "winplat/kernel.h"

LResult LNullProgress::Sleep(DWORD milliseconds)
{
    ::Sleep(milliseconds);
    return LResult::kDone;
}

LResult LNullProgress::Wait(HANDLE handle, DWORD milliseconds)
{
    return LWaitForObject(handle, milliseconds) ? LResult::kDone : LResult::kFailed;
}

LResult LNullProgress::WaitAny(LHandleSet& set, DWORD milliseconds)
{
    return LMsgWaitForAny(set, milliseconds) ? LResult::kDone : LResult::kFailed;
}
