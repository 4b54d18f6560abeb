// CreateThread over host threads: the thread object behind the handle,
// suspension, recorded priorities and the exit code.
#include <pthread.h>

#include <memory>
#include <new>

#include "kernel_object.h"
#include "waitable_object.h"
#include "winplat/kernel.h"
#include "winplat/process.h"
#include "winplat/threads.h"

namespace winplat {
namespace {

// Signal state (suspension, id, end) under WaitLock().
class ThreadObject : public WaitableObject
{
public:
    // A thread object counts as signalled once ThreadMain has set ended after the routine returns,
    // whatever the waiter asks for.
    bool IsSignalledFor(DWORD) const override { return ended; }

    LPTHREAD_START_ROUTINE routine = nullptr;
    LPVOID parameter = nullptr;
    // ThreadMain does not call the routine until this is 0; ResumeThread lowers it by one and
    // never below 0.
    DWORD suspend_count = 0;
    DWORD id = 0;  // 0 until the thread has started
    bool ended = false;
    // Stays STILL_ACTIVE while the routine runs or is held, so GetExitCodeThread answers
    // STILL_ACTIVE until the end.
    DWORD exit_code = STILL_ACTIVE;
    int priority = THREAD_PRIORITY_NORMAL;  // recorded only
};

// The calling thread's object when CreateThread made it.
thread_local ThreadObject* t_self = nullptr;
// The priority of a thread the platform did not start (the main thread).
thread_local int t_priority = THREAD_PRIORITY_NORMAL;

// The running thread keeps its object alive, whoever closes the handle.
struct StartBlock {
    // A StartBlock is the single pointer pthread_create can pass; ThreadMain moves the reference
    // out of it and then frees it.
    std::shared_ptr<ThreadObject> object;
};

// Publishes its id, waits out any suspension, runs the routine outside WaitLock, then stores the
// exit code and the end together in one SignalChange so that waiters see both at once.
void* ThreadMain(void* argument)
{
    std::shared_ptr<ThreadObject> self = std::move(static_cast<StartBlock*>(argument)->object);
    delete static_cast<StartBlock*>(argument);
    // Lets pseudo-handle priority calls made on this thread reach its object instead of
    // t_priority.
    t_self = self.get();
    {
        SignalChange change;
        // CreateThread is blocked waiting for this value, so it is written before the suspension
        // wait.
        self->id = GetCurrentThreadId();
    }
    {
        std::unique_lock<std::mutex> lock(WaitLock());
        // Without CREATE_SUSPENDED the count is already 0 and this returns at once.
        TimedWait(lock, INFINITE, [&] { return self->suspend_count == 0; });
    }
    DWORD code = self->routine(self->parameter);
    SignalChange change;
    self->exit_code = code;
    self->ended = true;
    // Later calls on this host thread fall back to t_priority.
    t_self = nullptr;
    return nullptr;
}

// Accepts the band from LOWEST to HIGHEST plus IDLE and TIME_CRITICAL; values lying between
// HIGHEST and TIME_CRITICAL are refused.
bool IsPriorityLevel(int priority)
{
    return (priority >= THREAD_PRIORITY_LOWEST && priority <= THREAD_PRIORITY_HIGHEST) ||
           priority == THREAD_PRIORITY_IDLE || priority == THREAD_PRIORITY_TIME_CRITICAL;
}

bool IsCurrentThreadPseudoHandle(HANDLE thread) { return thread == GetCurrentThread(); }

}  // namespace
}  // namespace winplat

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE routine, LPVOID parameter, DWORD flags,
                    LPDWORD thread_id)
{
    // The security attributes and stack size are ignored, and any flag other than the two named
    // fails.
    if (!routine || (flags & ~static_cast<DWORD>(CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<winplat::ThreadObject>();
    object->routine = routine;
    object->parameter = parameter;
    // Held until the thread has its id, so that the id can be answered now.
    object->suspend_count = (flags & CREATE_SUSPENDED) ? 1 : 0;
    // With nothrow, a failed allocation yields null; that and any pthread_create failure both end
    // as ERROR_NOT_ENOUGH_MEMORY.
    auto* block = new (std::nothrow) winplat::StartBlock{object};
    pthread_t host;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // Detached, so no join is needed; the object lives as long as the handle or the running thread
    // holds it.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    int started = block ? pthread_create(&host, &attributes, winplat::ThreadMain, block) : -1;
    pthread_attr_destroy(&attributes);
    if (started != 0) {
        // On a pthread_create failure the block still holds its reference, so deleting it releases
        // that reference.
        delete block;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    DWORD id = 0;
    {
        std::unique_lock<std::mutex> lock(winplat::WaitLock());
        // Returns even for CREATE_SUSPENDED, because ThreadMain writes the id before it waits on
        // suspend_count.
        winplat::TimedWait(lock, INFINITE, [&] { return object->id != 0; });
        id = object->id;
    }
    if (thread_id)
        *thread_id = id;
    return winplat::InsertHandle(object);
}

// Returns the count from before the call: for a suspended thread the first call returns 1 and
// releases it, and a second returns 0 and changes nothing.
DWORD ResumeThread(HANDLE thread)
{
    auto object = winplat::LookupHandleAs<winplat::ThreadObject>(thread);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<DWORD>(-1);
    }
    winplat::SignalChange change;
    DWORD before = object->suspend_count;
    if (before > 0)
        --object->suspend_count;
    return before;
}

// For the pseudo handle the level is checked first; for any other handle a bad handle is reported
// before a bad level.
BOOL SetThreadPriority(HANDLE thread, int priority)
{
    if (winplat::IsCurrentThreadPseudoHandle(thread)) {
        if (!winplat::IsPriorityLevel(priority)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (winplat::t_self) {
            winplat::SignalChange change;
            winplat::t_self->priority = priority;
        } else {
            winplat::t_priority = priority;
        }
        return TRUE;
    }
    auto object = winplat::LookupHandleAs<winplat::ThreadObject>(thread);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!winplat::IsPriorityLevel(priority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    winplat::SignalChange change;
    object->priority = priority;
    return TRUE;
}

int GetThreadPriority(HANDLE thread)
{
    std::shared_ptr<winplat::ThreadObject> object;
    if (winplat::IsCurrentThreadPseudoHandle(thread)) {
        if (!winplat::t_self)
            return winplat::t_priority;
        // Locked because SetThreadPriority on this thread's real handle may write the same field
        // from another thread.
        std::lock_guard<std::mutex> guard(winplat::WaitLock());
        return winplat::t_self->priority;
    }
    object = winplat::LookupHandleAs<winplat::ThreadObject>(thread);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    std::lock_guard<std::mutex> guard(winplat::WaitLock());
    return object->priority;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code)
{
    auto object = winplat::LookupHandleAs<winplat::ThreadObject>(thread);
    if (!object || !exit_code) {
        // A bad handle wins over a null exit_code pointer.
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(winplat::WaitLock());
    *exit_code = object->exit_code;
    return TRUE;
}
