// WaitForSingleObject and WaitForMultipleObjects over the shared wait.
#include "kernel_wait.h"
#include "waitable_object.h"
#include "winplat/kernel.h"
#include "winplat/sync.h"

namespace winplat {
namespace {

// How often a wait on objects that other processes share looks again.
constexpr auto kSharedPoll = std::chrono::milliseconds(2);

// The shared locks of a wait's objects, held from a test that found the wait
// satisfied to the take.
class SharedHold
{
public:
    // Keeps a pointer to the caller's array, not a copy, so the array has to outlive the hold; in
    // WaitForHandles it is a local that does.
    SharedHold(std::shared_ptr<WaitableObject>* objects, DWORD count) : objects_(objects), count_(count) {}
    ~SharedHold() { Unlock(); }
    // Locks each shared object's table in index order, and Unlock releases them in reverse order;
    // objects that are not shared are skipped, so a wait with no shared object takes no lock here.
    void Lock()
    {
        for (DWORD i = 0; i < count_; ++i)
            if (objects_[i]->IsShared())
                objects_[i]->LockShared();
        held_ = true;
    }
    void Unlock()
    {
        // Unlock can be reached twice, from ready_held after a failed test and from the
        // destructor; the flag makes the second call do nothing.
        if (!held_)
            return;
        for (DWORD i = count_; i-- > 0;)
            if (objects_[i]->IsShared())
                objects_[i]->UnlockShared();
        held_ = false;
    }

private:
    std::shared_ptr<WaitableObject>* objects_;
    DWORD count_;
    bool held_ = false;
};

// TimedWait for waits that other processes' changes may satisfy.
template <typename Ready>
bool PollingTimedWait(std::unique_lock<std::mutex>& lock, DWORD milliseconds, Ready ready)
{
    if (ready())
        return true;
    if (milliseconds == 0)
        return false;
    // For a finite timeout, a true answer from FakeClockPassTime ends the wait at once as timed
    // out, without sleeping.
    if (milliseconds != INFINITE && FakeClockPassTime(milliseconds))
        return false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        // Each round sleeps at most kSharedPoll, clipped to the deadline, because another
        // process's change never notifies WaitCondition: with 5 ms to wait it tests at 2, 4 and
        // then 5 ms.
        auto next = std::chrono::steady_clock::now() + kSharedPoll;
        if (milliseconds != INFINITE && next > deadline)
            next = deadline;
        if (WaitCondition().wait_until(lock, next, ready))
            return true;
        if (milliseconds != INFINITE && std::chrono::steady_clock::now() >= deadline)
            return false;
    }
}

}  // namespace

DWORD WaitForHandles(DWORD count, const HANDLE* handles, bool wait_all, DWORD milliseconds,
                     DWORD max_count, WaitInput* input)
{
    // Zero handles are allowed only with an input, so the wait can be on the input alone.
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
    // In a wait for any, index is left at the first signalled handle, or at count when only the
    // input is ready, and the code after the wait reads it; with handles 1 and 2 signalled out of
    // three, index is 1.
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

    bool shared = false;
    for (DWORD i = 0; i < count; ++i)
        shared = shared || objects[i]->IsShared();
    SharedHold hold(objects, count);
    // The shared tables are locked before the test and stay locked when it succeeds, so no other
    // process can change an object between the test and the Acquire below; the hold's destructor
    // releases them on return.
    auto ready_held = [&] {
        hold.Lock();
        bool satisfied = ready();
        if (!satisfied)
            hold.Unlock();
        return satisfied;
    };

    // WaitLock() is taken here, before ready_held takes any table lock, which keeps the order the
    // shared tables require.
    std::unique_lock<std::mutex> lock(WaitLock());
    if (shared ? !PollingTimedWait(lock, milliseconds, ready_held) : !TimedWait(lock, milliseconds, ready))
        return WAIT_TIMEOUT;
    if (!wait_all) {
        if (index == count) {
            input->Consume();
            return WAIT_OBJECT_0 + count;
        }
        return (objects[index]->Acquire(thread) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + index;
    }
    DWORD result = WAIT_OBJECT_0;
    // The loop runs from the highest index down, so when several mutexes are abandoned the result
    // names the lowest: abandoned 1 and 3 give WAIT_ABANDONED_0 + 1.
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
