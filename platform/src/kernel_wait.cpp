// WaitForSingleObject and WaitForMultipleObjects over the shared wait.
#include "kernel_wait.h"
#include "waitable_object.h"
#include "winplat/kernel.h"
#include "winplat/sync.h"

namespace winplat {

DWORD WaitForHandles(DWORD count, const HANDLE* handles, bool wait_all, DWORD milliseconds,
                     DWORD max_count, WaitInput* input)
{
    if (count > max_count || (count == 0 && !input) || (count != 0 && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    std::shared_ptr<WaitableObject> objects[MAXIMUM_WAIT_OBJECTS];
    for (DWORD i = 0; i < count; ++i) {
        objects[i] = LookupWaitable(handles[i]);
        if (!objects[i]) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        // One object cannot be taken twice at once.
        for (DWORD j = 0; wait_all && j < i; ++j) {
            if (objects[j] == objects[i]) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return WAIT_FAILED;
            }
        }
    }

    const DWORD thread = GetCurrentThreadId();
    DWORD index = 0;
    auto ready = [&] {
        if (wait_all) {
            for (DWORD i = 0; i < count; ++i)
                if (!objects[i]->IsSignalledFor(thread))
                    return false;
            return !input || input->IsReady();
        }
        for (index = 0; index < count; ++index)
            if (objects[index]->IsSignalledFor(thread))
                return true;
        return input && input->IsReady();  // index is count
    };

    std::unique_lock<std::mutex> lock(WaitLock());
    if (!TimedWait(lock, milliseconds, ready))
        return WAIT_TIMEOUT;
    if (!wait_all) {
        if (index == count) {
            input->Consume();
            return WAIT_OBJECT_0 + count;
        }
        return (objects[index]->Acquire(thread) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + index;
    }
    DWORD result = WAIT_OBJECT_0;
    for (DWORD i = count; i-- > 0;)
        if (objects[i]->Acquire(thread))
            result = WAIT_ABANDONED_0 + i;
    if (input)
        input->Consume();
    return result;
}

}  // namespace winplat

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    return winplat::WaitForHandles(1, &handle, false, milliseconds, 1, nullptr);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds)
{
    return winplat::WaitForHandles(count, handles, wait_all != FALSE, milliseconds,
                                   MAXIMUM_WAIT_OBJECTS, nullptr);
}
