#pragma once
// The wait on a set of handles behind WaitForSingleObject,
// WaitForMultipleObjects and MsgWaitForMultipleObjects.
#include "winplat/types.h"

namespace winplat {

// Something besides the handles that may end a wait (the calling thread's
// message input). Both operations run with WaitLock() held.
class WaitInput
{
public:
    virtual bool IsReady() const = 0;
    // The wait returned because of it (or, waiting for all, with it).
    virtual void Consume() = 0;

protected:
    ~WaitInput() = default;
};

// Waits for any or all of the handles and, when given, the input. Answers
// WAIT_OBJECT_0 + i (the lowest signalled index when waiting for any),
// WAIT_OBJECT_0 + count for the input, WAIT_ABANDONED_0 + i, WAIT_TIMEOUT,
// or WAIT_FAILED with the last error set: ERROR_INVALID_PARAMETER for more
// than max_count handles, none at all without input, or the same object
// twice in a wait for all; ERROR_INVALID_HANDLE for a handle that is not
// open or not waitable.
DWORD WaitForHandles(DWORD count, const HANDLE* handles, bool wait_all, DWORD milliseconds,
                     DWORD max_count, WaitInput* input);

}  // namespace winplat
