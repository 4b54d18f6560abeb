/*
 * Thin wrappers over the kernel waits that reduce each outcome to a bool.
 */
#include "foundation/LWait.h"

#include "winplat/errors.h"
#include "winplat/messages.h"
#include "winplat/sync.h"

bool LWaitForObject(HANDLE handle, DWORD milliseconds)
{
    return WaitForSingleObject(handle, milliseconds) != WAIT_TIMEOUT;
}

bool LMsgWaitForAny(const LHandleSet& set, DWORD milliseconds)
{
    DWORD result = MsgWaitForMultipleObjects(set.count, set.handles, FALSE, milliseconds, QS_ALLINPUT);
    // The unsigned difference is below count only for a signalled handle; input gives count, and
    // timeouts or failures give larger values.
    return static_cast<DWORD>(result - WAIT_OBJECT_0) < set.count;
}
