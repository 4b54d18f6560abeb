// LSystemLockMutex (LSystemLockMutex.h).
#include "foundation/LSystemLockMutex.h"

#include "foundation/LTrace.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/sync.h"
#include "winplat/sync_locks.h"

namespace {

// Milliseconds between creation attempts; each retry also takes this much off the timeout.
constexpr DWORD kRetryDelay = 50;

}  // namespace

LSystemLockMutex::LSystemLockMutex(const WCHAR* mutexName) { LStrCpyNW(name, mutexName ? mutexName : u"", kLNameSize); }

bool LSystemLockMutex::Lock(DWORD timeout)
{
    // Calling Lock on a mutex already held neither waits nor counts, so one Unlock releases it.
    if (mutex)
        return true;
    DWORD remaining = timeout;
    HANDLE created = CreateMutexW(nullptr, FALSE, name);
    // Take a 120 ms timeout with access refused every time: attempts run at 0, 50 and 100 ms.
    // Remaining is then 20, which is not above 50, so the loop ends. Time spent on retries is
    // taken off the wait below.
    while (!created && GetLastError() == ERROR_ACCESS_DENIED && remaining > kRetryDelay) {
        Sleep(kRetryDelay);
        remaining -= kRetryDelay;
        created = CreateMutexW(nullptr, FALSE, name);
    }
    if (!created)
        return false;
    DWORD result = WaitForSingleObject(created, remaining);
    if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED) {
        CloseHandle(created);
        return false;
    }
    mutex = created;
    return true;
}

void LSystemLockMutex::Unlock()
{
    if (!mutex)
        return;
    if (!ReleaseMutex(mutex))
        LTrace("LSystemLockMutex::Unlock FAILED ");
    // The handle is closed even when the release failed, so the object always ends up unheld.
    CloseHandle(mutex);
    mutex = nullptr;
}
