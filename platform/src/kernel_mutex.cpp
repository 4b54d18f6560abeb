// Critical sections and mutexes (winplat/sync_locks.h).
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "kernel_names.h"
#include "kernel_shared_names.h"
#include "waitable_object.h"
#include "test_state.h"
#include "winplat/kernel.h"
#include "winplat/sync_locks.h"

namespace winplat {
namespace {

class MutexObject;

// The mutexes the thread owns; those still owned when it ends are abandoned.
struct OwnedMutexes {
    // Weak pointers, so this list never keeps a closed mutex alive. Entries stay after a release,
    // and Abandon skips those whose owner has since changed.
    std::vector<std::weak_ptr<MutexObject>> mutexes;
    ~OwnedMutexes();
};
thread_local OwnedMutexes t_owned;

class MutexObject : public WaitableObject, public std::enable_shared_from_this<MutexObject>
{
public:
    MutexObject() = default;
    // A named mutex whose state all processes of the root share.
    explicit MutexObject(std::unique_ptr<SharedSlot> shared) : shared_(std::move(shared)) {}

    // A local mutex is signalled when unowned or already owned by the asking thread, so a
    // recursive wait succeeds.
    bool IsSignalledFor(DWORD thread_id) const override
    {
        if (shared_)
            return shared_->MutexSignalledFor(thread_id);
        return owner_ == 0 || owner_ == thread_id;
    }
    // Returns whether the mutex was abandoned. A re-entry by the owner only raises the count and
    // is never reported as abandoned.
    bool Acquire(DWORD thread_id) override
    {
        if (shared_) {
            bool first = false;
            bool abandoned = shared_->MutexAcquire(thread_id, &first);
            // The shared slot tells whether this was a new ownership rather than a re-entry. Only
            // a new one is listed for abandonment at thread exit.
            if (first)
                t_owned.mutexes.push_back(weak_from_this());
            return abandoned;
        }
        if (owner_ == thread_id) {
            ++count_;
            return false;
        }
        owner_ = thread_id;
        count_ = 1;
        t_owned.mutexes.push_back(weak_from_this());
        // The flag is cleared on the way, so only the first thread to take an abandoned mutex is
        // told.
        bool abandoned = abandoned_;
        abandoned_ = false;
        return abandoned;
    }
    bool IsShared() const override { return shared_ != nullptr; }
    void LockShared() override { shared_->Lock(); }
    void UnlockShared() override { shared_->Unlock(); }
    // The shared mutex was made owned by the creating thread.
    void NoteOwnedByThisThread() { t_owned.mutexes.push_back(weak_from_this()); }

    // With a SignalChange held.
    bool Release(DWORD thread_id)
    {
        if (shared_)
            return shared_->MutexRelease(thread_id);
        // A mutex with no owner, or one owned by another thread, is not released, and the caller
        // gets false.
        if (owner_ != thread_id || owner_ == 0)
            return false;
        // Two acquisitions need two releases before owner_ drops back to 0.
        if (--count_ == 0)
            owner_ = 0;
        return true;
    }
    // Leaves the mutex free but marked, so that the next Acquire reports it.
    void Abandon(DWORD thread_id)
    {
        if (shared_) {
            shared_->MutexAbandon(thread_id);
            return;
        }
        if (owner_ != thread_id)
            return;
        owner_ = 0;
        count_ = 0;
        abandoned_ = true;
    }

private:
    std::unique_ptr<SharedSlot> shared_;
    DWORD owner_ = 0;
    DWORD count_ = 0;
    bool abandoned_ = false;
};

// Runs as the thread ends and abandons each listed mutex that still exists. Abandon's owner check
// leaves alone the mutexes the thread already released or lost.
OwnedMutexes::~OwnedMutexes()
{
    DWORD thread = GetCurrentThreadId();
    SignalChange change;
    for (std::weak_ptr<MutexObject>& weak : mutexes)
        if (std::shared_ptr<MutexObject> mutex = weak.lock())
            mutex->Abandon(thread);
}

// Injected creation failures per name: the error to return and how many more creations should
// fail.
struct CreationFailures {
    std::mutex lock;
    std::map<std::u16string, std::pair<DWORD, int>> by_name;
};

CreationFailures& Failures()
{
    static CreationFailures failures;
    return failures;
}

DWORD TakeCreationFailure(LPCWSTR name)
{
    if (!name)
        return 0;
    CreationFailures& failures = Failures();
    std::lock_guard<std::mutex> guard(failures.lock);
    auto it = failures.by_name.find(name);
    if (it == failures.by_name.end())
        return 0;
    DWORD error = it->second.first;
    // Each failed creation uses up one: a count of 2 fails the next two creations of that name,
    // then the entry is removed.
    if (--it->second.second <= 0)
        failures.by_name.erase(it);
    return error;
}

// The critical section's DebugInfo field carries the recursive_mutex that does the locking.
std::recursive_mutex* LockOf(LPCRITICAL_SECTION section) { return static_cast<std::recursive_mutex*>(section->DebugInfo); }

}  // namespace

thread_local DWORD t_thread_id_override = 0;

}  // namespace winplat

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    *section = CRITICAL_SECTION();
    // Plain new throws when out of memory; only the spin-count variant reports failure through its
    // result.
    section->DebugInfo = new std::recursive_mutex();
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spin_count)
{
    *section = CRITICAL_SECTION();
    section->DebugInfo = new (std::nothrow) std::recursive_mutex();
    // The spin count is stored, but locking does not use it.
    section->SpinCount = spin_count;
    return section->DebugInfo != nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    winplat::LockOf(section)->lock();
    // RecursionCount is raised only after the lock is held and, in Leave, lowered before it is
    // released, so only the owner ever touches it.
    ++section->RecursionCount;
}

BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section)
{
    if (!winplat::LockOf(section)->try_lock())
        return FALSE;
    ++section->RecursionCount;
    return TRUE;
}

void LeaveCriticalSection(LPCRITICAL_SECTION section)
{
    --section->RecursionCount;
    winplat::LockOf(section)->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION section)
{
    // The section cannot be entered again until it is initialized anew.
    delete winplat::LockOf(section);
    section->DebugInfo = nullptr;
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initial_owner, LPCWSTR name)
{
    // An injected failure is consumed before any object is made.
    if (DWORD error = winplat::TakeCreationFailure(name)) {
        SetLastError(error);
        return nullptr;
    }
    DWORD error = ERROR_SUCCESS;
    std::shared_ptr<winplat::MutexObject> mutex;
    // An empty name makes an unnamed mutex, the same as a null name.
    if (name && *name) {
        // The processes of the root share the name; within the process the
        // name table keeps one object per name.
        std::unique_ptr<winplat::SharedSlot> shared;
        DWORD owner = initial_owner ? GetCurrentThreadId() : 0;
        // When the shared slot is newly created, it records the initial owner itself.
        error = winplat::SharedSlot::Open(name, winplat::SharedKind::Mutex, owner, false, false, &shared);
        if (error != ERROR_SUCCESS && error != ERROR_ALREADY_EXISTS) {
            SetLastError(error);
            return nullptr;
        }
        // A null shared slot with success means the root offers no shared table, so the mutex
        // stays local to this process.
        bool made_owned = shared && error == ERROR_SUCCESS && initial_owner;
        bool shared_existed = error == ERROR_ALREADY_EXISTS;
        mutex = shared ? std::make_shared<winplat::MutexObject>(std::move(shared))
                       : std::make_shared<winplat::MutexObject>();
        bool existed = false;
        std::shared_ptr<winplat::KernelObject> object = winplat::FindOrEnterNamedObject(name, mutex, &existed);
        // If the process already has an object of that name, that object is used and the new one
        // is dropped. An existing object of another kind makes the call fail.
        if (existed) {
            mutex = std::dynamic_pointer_cast<winplat::MutexObject>(object);
            if (!mutex) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
        } else if (made_owned) {
            winplat::SignalChange change;
            mutex->NoteOwnedByThisThread();
        }
        // Opening an existing mutex never takes ownership.
        if (existed || shared_existed) {
            error = ERROR_ALREADY_EXISTS;
            initial_owner = FALSE;
        } else if (made_owned) {
            initial_owner = FALSE;  // owned already
        }
    } else {
        mutex = std::make_shared<winplat::MutexObject>();
    }
    if (initial_owner) {
        winplat::SignalChange change;
        mutex->Acquire(GetCurrentThreadId());
    }
    HANDLE handle = winplat::InsertHandle(mutex);
    // The error is set on success too, so the caller can read ERROR_ALREADY_EXISTS.
    SetLastError(error);
    return handle;
}

BOOL ReleaseMutex(HANDLE handle)
{
    std::shared_ptr<winplat::MutexObject> mutex = winplat::LookupHandleAs<winplat::MutexObject>(handle);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    winplat::SignalChange change;
    // Only the owning thread can release; any other thread gets ERROR_NOT_OWNER.
    if (!mutex->Release(GetCurrentThreadId())) {
        SetLastError(ERROR_NOT_OWNER);
        return FALSE;
    }
    return TRUE;
}

namespace winplat {
namespace test {

void FailMutexCreation(const WCHAR* name, DWORD error, int count)
{
    CreationFailures& failures = Failures();
    std::lock_guard<std::mutex> guard(failures.lock);
    // A count of 0 or less removes any pending failure for the name.
    if (count <= 0)
        failures.by_name.erase(name);
    else
        failures.by_name[name] = {error, count};
}

void SetCurrentThreadId(DWORD id) { t_thread_id_override = id; }

}  // namespace test

void test_state::ResetMutexCreationFailures()
{
    CreationFailures& failures = Failures();
    std::lock_guard<std::mutex> guard(failures.lock);
    failures.by_name.clear();
}

}  // namespace winplat
