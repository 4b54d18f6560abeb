#pragma once
// Waitable kernel objects and the one scheme every waiting function shares.
//
// The signal state of every waitable object, and every thread's message
// queue, is guarded by one lock, WaitLock(). Waiters sleep on one condition
// variable under that lock and test their whole condition each time they
// wake, so a wait on several objects (and on input) needs no per-object
// bookkeeping and can never miss a signal.
//
// Adding a kind of waitable object (mutex, semaphore, thread, process):
// - derive from WaitableObject and answer IsSignalledFor from the object's
//   own fields, read only under WaitLock();
// - override Acquire when a satisfied wait takes something (an auto-reset
//   event resets, a semaphore counts down, a mutex becomes owned by the
//   thread and reports true once when its previous owner ended without
//   releasing it);
// - change those fields only inside a SignalChange scope, which holds the
//   lock and wakes every waiter when it ends.
// WaitForSingleObject, WaitForMultipleObjects and MsgWaitForMultipleObjects
// then work with the new kind unchanged.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "kernel_clock.h"
#include "kernel_object.h"
#include "winplat/errors.h"

namespace winplat {

class WaitableObject : public KernelObject
{
public:
    // With WaitLock() held: whether a wait by the given thread is satisfied
    // now (a mutex is signalled for the thread that owns it).
    virtual bool IsSignalledFor(DWORD thread_id) const = 0;

    // With WaitLock() held, when a wait that this object satisfies returns:
    // takes what a satisfied wait takes. Returns true when the object was
    // abandoned, which the wait reports as WAIT_ABANDONED_0 + its index.
    virtual bool Acquire(DWORD thread_id) { return false; }

    // An object whose state other processes share (kernel_shared_names.h).
    // A wait holds its shared lock from the test that finds it signalled to
    // the take, so that no other process changes it in between; and since
    // other processes do not wake waiters, such a wait looks again every
    // few milliseconds. Both calls come with WaitLock() held.
    virtual bool IsShared() const { return false; }
    virtual void LockShared() {}
    virtual void UnlockShared() {}
};

// The lock over all signal state, and the condition its waiters sleep on.
std::mutex& WaitLock();
std::condition_variable& WaitCondition();

// Holds WaitLock() for a change of signal state; wakes all waiters when the
// scope ends.
class SignalChange
{
public:
    SignalChange() : guard_(WaitLock()) {}
    ~SignalChange()
    {
        guard_.unlock();
        WaitCondition().notify_all();
    }
    SignalChange(const SignalChange&) = delete;
    SignalChange& operator=(const SignalChange&) = delete;

private:
    std::unique_lock<std::mutex> guard_;
};

// The waitable object behind a handle; null when the handle is not open or
// its object cannot be waited on.
std::shared_ptr<WaitableObject> LookupWaitable(HANDLE handle);

// The timed wait every waiting function uses. With WaitLock() held through
// `lock`, waits until ready() answers true (it is asked under the lock, at
// once and after every wake-up) or the time has passed; answers whether it
// became ready. INFINITE waits without limit; 0 only tests.
// Under the fake clock a finite wait that is not ready at once does not
// block: the clock moves on by the whole timeout and the answer is false.
template <typename Ready>
bool TimedWait(std::unique_lock<std::mutex>& lock, DWORD milliseconds, Ready ready)
{
    if (ready())
        return true;
    if (milliseconds == 0)
        return false;
    if (milliseconds == INFINITE) {
        WaitCondition().wait(lock, ready);
        return true;
    }
    if (FakeClockPassTime(milliseconds))
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    return WaitCondition().wait_until(lock, deadline, ready);
}

}  // namespace winplat
