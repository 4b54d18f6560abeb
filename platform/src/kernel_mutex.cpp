// Critical sections and mutexes (winplat/sync_locks.h).
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "kernel_names.h"
#include "waitable_object.h"
#include "winplat/kernel.h"
#include "winplat/sync_locks.h"

namespace winplat {
namespace {

class MutexObject;

// The mutexes the thread owns; those still owned when it ends are abandoned.
struct OwnedMutexes {
    std::vector<std::weak_ptr<MutexObject>> mutexes;
    ~OwnedMutexes();
};
thread_local OwnedMutexes t_owned;

class MutexObject : public WaitableObject, public std::enable_shared_from_this<MutexObject>
{
public:
    bool IsSignalledFor(DWORD thread_id) const override { return owner_ == 0 || owner_ == thread_id; }
    bool Acquire(DWORD thread_id) override
    {
        if (owner_ == thread_id) {
            ++count_;
            return false;
        }
        owner_ = thread_id;
        count_ = 1;
        t_owned.mutexes.push_back(weak_from_this());
        bool abandoned = abandoned_;
        abandoned_ = false;
        return abandoned;
    }
    // With a SignalChange held.
    bool Release(DWORD thread_id)
    {
        if (owner_ != thread_id || owner_ == 0)
            return false;
        if (--count_ == 0)
            owner_ = 0;
        return true;
    }
    void Abandon(DWORD thread_id)
    {
        if (owner_ != thread_id)
            return;
        owner_ = 0;
        count_ = 0;
        abandoned_ = true;
    }

private:
    DWORD owner_ = 0;
    DWORD count_ = 0;
    bool abandoned_ = false;
};

OwnedMutexes::~OwnedMutexes()
{
    DWORD thread = GetCurrentThreadId();
    SignalChange change;
    for (std::weak_ptr<MutexObject>& weak : mutexes)
        if (std::shared_ptr<MutexObject> mutex = weak.lock())
            mutex->Abandon(thread);
}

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
    if (--it->second.second <= 0)
        failures.by_name.erase(it);
    return error;
}

std::recursive_mutex* LockOf(LPCRITICAL_SECTION section) { return static_cast<std::recursive_mutex*>(section->DebugInfo); }

}  // namespace

thread_local DWORD t_thread_id_override = 0;

}  // namespace winplat

void InitializeCriticalSection(LPCRITICAL_SECTION section)
{
    *section = CRITICAL_SECTION();
    section->DebugInfo = new std::recursive_mutex();
}

BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION section, DWORD spin_count)
{
    *section = CRITICAL_SECTION();
    section->DebugInfo = new (std::nothrow) std::recursive_mutex();
    section->SpinCount = spin_count;
    return section->DebugInfo != nullptr;
}

void EnterCriticalSection(LPCRITICAL_SECTION section)
{
    winplat::LockOf(section)->lock();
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
    delete winplat::LockOf(section);
    section->DebugInfo = nullptr;
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initial_owner, LPCWSTR name)
{
    if (DWORD error = winplat::TakeCreationFailure(name)) {
        SetLastError(error);
        return nullptr;
    }
    auto mutex = std::make_shared<winplat::MutexObject>();
    std::shared_ptr<winplat::KernelObject> object = mutex;
    DWORD error = ERROR_SUCCESS;
    if (name && *name) {
        bool existed = false;
        object = winplat::FindOrEnterNamedObject(name, object, &existed);
        mutex = std::dynamic_pointer_cast<winplat::MutexObject>(object);
        if (!mutex) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (existed) {
            error = ERROR_ALREADY_EXISTS;
            initial_owner = FALSE;
        }
    }
    if (initial_owner) {
        winplat::SignalChange change;
        mutex->Acquire(GetCurrentThreadId());
    }
    HANDLE handle = winplat::InsertHandle(std::move(object));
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
    if (count <= 0)
        failures.by_name.erase(name);
    else
        failures.by_name[name] = {error, count};
}

void SetCurrentThreadId(DWORD id) { t_thread_id_override = id; }

}  // namespace test
}  // namespace winplat
