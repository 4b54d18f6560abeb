#pragma once
// The waits behind LNullProgress.
#include "foundation/LHandleSet.h"
#include "winplat/types.h"

// WaitForSingleObject(handle, milliseconds) did not time out: a signalled,
// abandoned or failed wait all count as true.
bool LWaitForObject(HANDLE handle, DWORD milliseconds);

// One of the set's handles was signalled within the time (a wait for any,
// that also ends when input arrives in the thread's message queue). Input,
// a timeout and a failed wait (as for a set of 64 handles: the message wait
// takes at most 63) all give false. Messages are neither removed nor
// dispatched.
bool LMsgWaitForAny(const LHandleSet& set, DWORD milliseconds);
