#pragma once
// Critical sections and mutexes.
//
// A CRITICAL_SECTION is recursive: its owner may enter it again and leaves
// it as often. A mutex is owned by the thread whose wait took it (recursively
// too); ReleaseMutex by another thread fails with ERROR_NOT_OWNER. When the
// owning thread ends without releasing it, the next wait that takes it
// answers WAIT_ABANDONED_0 + index. Named mutexes share the namespace of the
// platform's other named objects (winplat/sync.h): creating an existing name
// opens that mutex (its ownership unchanged, the initial owner ignored) and
// sets ERROR_ALREADY_EXISTS.
#include "winplat/types.h"

typedef struct _RTL_CRITICAL_SECTION {
    void* DebugInfo;  // the platform's lock
    LONG LockCount;
    LONG RecursionCount;
    HANDLE OwningThread;
    HANDLE LockSemaphore;
    ULONG_PTR SpinCount;
} CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION;
static_assert(sizeof(CRITICAL_SECTION) == 40, "CRITICAL_SECTION layout");

void InitializeCriticalSection(LPCRITICAL_SECTION section);
BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spin_count);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES attributes, BOOL initial_owner, LPCWSTR name);
BOOL ReleaseMutex(HANDLE mutex);

namespace winplat {
namespace test {
// CreateMutexW of that name fails with error for the next `count` calls
// (ERROR_ACCESS_DENIED, as a mutex another user's process made answers);
// a count of 0 ends it.
void FailMutexCreation(const WCHAR* name, DWORD error, int count);
// While not 0, GetCurrentThreadId of the calling thread answers id.
void SetCurrentThreadId(DWORD id);
}  // namespace test
}  // namespace winplat
