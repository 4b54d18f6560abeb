#pragma once
// LThread: a worker thread that is also the progress object its body uses;
// cancelling it is setting its stop event. The owner starts and stops it
// (Start, Stop, StopAndWait on the owning thread); the body (Run) polls
// IsCancelled or waits through Sleep, Wait and WaitAny, which end early when
// the stop event is set. The Msg waits also wake for window input on the
// calling thread without taking it, and keep their deadline.
//
// A self-deleting thread (StartSelfDeleting) belongs to an LThreadList: the
// caller adds it to the list first; when its body returns it takes itself
// out of the list and deletes itself, unless LThreadList::StopAll took it
// first, which then stops and deletes it. Nobody may touch such a thread
// after its body returned.
#include <atomic>

#include "foundation/LCriticalSection.h"
#include "foundation/LEvent.h"
#include "foundation/LProgress.h"

class LThreadList;

class LThread : public LProgress
{
public:
    // tag: up to four characters for the status facility (null: the thread
    // id's digits). The text must outlive the thread.
    explicit LThread(const char* tag = nullptr);
    LThread(const LThread&) = delete;
    LThread& operator=(const LThread&) = delete;

    // True once the stop event is set (or cannot be waited on).
    bool IsCancelled() override;
    // kCancelled when the stop event is set (or the wait fails), kDone when
    // the time passed.
    LResult Sleep(DWORD milliseconds) override;
    // kDone when handle was signalled, kCancelled on a stop, kFailed on a
    // timeout or a failed wait.
    LResult Wait(HANDLE handle, DWORD milliseconds) override;
    // kDone when one of the set's handles was signalled, kCancelled on a
    // stop, kFailed on a timeout or a failed wait. The stop event takes the
    // place after the set's handles: a set of 64 has none left, so that
    // wait cannot report a stop.
    LResult WaitAny(LHandleSet& set, DWORD milliseconds) override;

    // The body, on the worker thread.
    virtual void Run() = 0;
    // Closes the thread handle if one is still held; the body must have
    // ended (or be left to run without this object).
    virtual ~LThread();

    // Starts the body on a new thread with the priority. Nothing happens
    // while a body runs; a handle whose body ended is waited for up to
    // 1000 ms and closed; when that thread is still alive nothing starts,
    // so that one object never runs two bodies.
    void Start(int priority);
    // Sets the stop event, lends the worker the caller's priority and waits
    // for it. When it ends in time the handle is closed; otherwise the
    // object keeps the handle, marked not running.
    void Stop(DWORD milliseconds);
    void StopAndWait();
    // Starts a thread that deletes itself (above) on behalf of list.
    void StartSelfDeleting(LThreadList* list, int priority);

    // Waits of a thread that also serves a window: they wake for window
    // input (QS_ALLINPUT) without taking it and wait again for the rest of
    // the time. MsgSleep: kDone when the time passed, kCancelled on a stop.
    LResult MsgSleep(DWORD milliseconds);
    // kDone when handle was signalled (or abandoned), kCancelled on a stop,
    // kFailed on a timeout or a failed wait.
    LResult MsgWait(HANDLE handle, DWORD milliseconds);
    // As WaitAny, over at most 63 handles (a message wait's limit): sets of
    // 63 or more leave the stop event out; a set of 64 loses its last handle.
    LResult MsgWaitAny(LHandleSet& set, DWORD milliseconds);

    HANDLE thread = nullptr;
    std::atomic<bool> running{false};
    LEvent stopEvent;
    LCriticalSection lock;
    const char* tag;
    LThread* next = nullptr;
    LThreadList* ownerList = nullptr;

private:
    static DWORD ThreadRoutine(void* parameter);
    static DWORD SelfDeletingRoutine(void* parameter);
};

// Takes window messages off the calling thread's queue and dispatches them
// until the thread's stop is requested (true) or the queue is empty (false).
bool LPumpMessagesUntilStopped(LThread& thread);
