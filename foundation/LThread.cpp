// Starting and stopping a worker thread, and the waits its body uses.
#include "foundation/LThread.h"

#include "foundation/LThreadList.h"
#include "foundation/LThreadStatus.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/process.h"
#include "winplat/sync.h"
#include "winplat/threads.h"

namespace {

// How long Start waits for a thread whose body has ended.
constexpr DWORD kFinishedThreadWait = 1000;

}  // namespace

LThread::LThread(const char* tag) : tag(tag) { stopEvent.Create(true, false); }

LThread::~LThread()
{
    if (thread)
        CloseHandle(thread);
}

bool LThread::IsCancelled() { return WaitForSingleObject(stopEvent.handle, 0) != WAIT_TIMEOUT; }

LResult LThread::Sleep(DWORD milliseconds)
{
    return WaitForSingleObject(stopEvent.handle, milliseconds) == WAIT_TIMEOUT ? LResult::kDone
                                                                                : LResult::kCancelled;
}

LResult LThread::Wait(HANDLE handle, DWORD milliseconds)
{
    HANDLE handles[2] = {stopEvent.handle, handle};
    DWORD result = WaitForMultipleObjects(2, handles, FALSE, milliseconds);
    if (result == WAIT_OBJECT_0)
        return LResult::kCancelled;
    if (result == WAIT_OBJECT_0 + 1 || result == WAIT_ABANDONED_0 + 1)
        return LResult::kDone;
    return LResult::kFailed;
}

LResult LThread::WaitAny(LHandleSet& set, DWORD milliseconds)
{
    if (set.count > MAXIMUM_WAIT_OBJECTS)
        return LResult::kFailed;
    HANDLE handles[MAXIMUM_WAIT_OBJECTS];
    for (uint32_t i = 0; i < set.count; ++i)
        handles[i] = set.handles[i];
    DWORD count = set.count;
    if (count < MAXIMUM_WAIT_OBJECTS)
        handles[count++] = stopEvent.handle;
    DWORD result = WaitForMultipleObjects(count, handles, FALSE, milliseconds);
    if (set.count < MAXIMUM_WAIT_OBJECTS && result == WAIT_OBJECT_0 + set.count)
        return LResult::kCancelled;
    if (result == WAIT_TIMEOUT || result == WAIT_FAILED)
        return LResult::kFailed;
    return LResult::kDone;
}

void LThread::Start(int priority)
{
    LCriticalSectionLock guard(&lock);
    if (thread) {
        if (running)
            return;
        // The last body has returned but its thread may still be ending;
        // while it lives, this object stays its own.
        if (WaitForSingleObject(thread, kFinishedThreadWait) == WAIT_TIMEOUT)
            return;
        CloseHandle(thread);
        thread = nullptr;
    }
    stopEvent.Reset();
    running = true;
    thread = CreateThread(nullptr, 0, &LThread::ThreadRoutine, this, 0, nullptr);
    if (!thread) {
        running = false;
        return;
    }
    SetThreadPriority(thread, priority);
}

void LThread::Stop(DWORD milliseconds)
{
    if (!thread)
        return;
    stopEvent.Set();
    SetThreadPriority(thread, GetThreadPriority(GetCurrentThread()));
    if (WaitForSingleObject(thread, milliseconds) == WAIT_TIMEOUT) {
        running = false;
        return;
    }
    CloseHandle(thread);
    thread = nullptr;
}

void LThread::StopAndWait() { Stop(INFINITE); }

void LThread::StartSelfDeleting(LThreadList* list, int priority)
{
    ownerList = list;
    running = true;
    // Suspended until the handle is stored: the routine closes it.
    thread = CreateThread(nullptr, 0, &LThread::SelfDeletingRoutine, this, CREATE_SUSPENDED, nullptr);
    if (!thread) {
        running = false;
        return;
    }
    SetThreadPriority(thread, priority);
    ResumeThread(thread);
}

DWORD LThread::ThreadRoutine(void* parameter)
{
    LThread* self = static_cast<LThread*>(parameter);
    LThreadStatus::RegisterThread(self->tag);
    self->Run();
    self->running = false;
    LThreadStatus::UnregisterThread();
    return 0;
}

DWORD LThread::SelfDeletingRoutine(void* parameter)
{
    LThread* self = static_cast<LThread*>(parameter);
    LThreadStatus::RegisterThread(self->tag);
    self->Run();
    // Out of the list first: when StopAll has taken this thread, it waits
    // for the handle and deletes the object, so nothing here touches it.
    if (self->ownerList->Unlink(self)) {
        self->running = false;
        CloseHandle(self->thread);
        self->thread = nullptr;
        delete self;
    }
    LThreadStatus::UnregisterThread();
    return 0;
}
