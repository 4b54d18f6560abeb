// The waits that also wake for window input, and the message pump that
// runs until the thread is told to stop.
#include "foundation/LThread.h"

#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/messages.h"
#include "winplat/sync.h"

namespace {

// The most handles a message wait takes: the queue has the last place.
constexpr uint32_t kMessageWaitHandles = MAXIMUM_WAIT_OBJECTS - 1;

enum class Outcome { kDone, kCancelled, kFailed, kAgain };

// Waits on handles and window input until classify answers other than
// kAgain; input (and anything classify sends on) waits again for what is
// left of the time.
template <typename Classify>
LResult WaitKeepingDeadline(const HANDLE* handles, DWORD count, DWORD milliseconds, Classify classify)
{
    DWORD remaining = milliseconds;
    for (;;) {
        DWORD start = GetTickCount();
        DWORD result = MsgWaitForMultipleObjects(count, handles, FALSE, remaining, QS_ALLINPUT);
        switch (classify(result)) {
        case Outcome::kDone:
            return LResult::kDone;
        case Outcome::kCancelled:
            return LResult::kCancelled;
        case Outcome::kFailed:
            return LResult::kFailed;
        case Outcome::kAgain:
            break;
        }
        if (remaining == INFINITE)
            continue;
        DWORD elapsed = GetTickCount() - start;
        remaining -= elapsed < remaining ? elapsed : remaining;
    }
}

}  // namespace

LResult LThread::MsgSleep(DWORD milliseconds)
{
    HANDLE stop = stopEvent.handle;
    return WaitKeepingDeadline(&stop, 1, milliseconds, [this](DWORD result) {
        if (result == WAIT_TIMEOUT)
            return Outcome::kDone;
        return IsCancelled() ? Outcome::kCancelled : Outcome::kAgain;
    });
}

LResult LThread::MsgWait(HANDLE handle, DWORD milliseconds)
{
    HANDLE handles[2] = {handle, stopEvent.handle};
    return WaitKeepingDeadline(handles, 2, milliseconds, [this](DWORD result) {
        if (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED_0)
            return Outcome::kDone;
        if (result == WAIT_TIMEOUT || result == WAIT_FAILED)
            return Outcome::kFailed;
        return IsCancelled() ? Outcome::kCancelled : Outcome::kAgain;
    });
}

LResult LThread::MsgWaitAny(LHandleSet& set, DWORD milliseconds)
{
    HANDLE handles[MAXIMUM_WAIT_OBJECTS];
    uint32_t count = set.count < MAXIMUM_WAIT_OBJECTS ? set.count : MAXIMUM_WAIT_OBJECTS;
    for (uint32_t i = 0; i < count; ++i)
        handles[i] = set.handles[i];
    if (count < MAXIMUM_WAIT_OBJECTS)
        handles[count] = stopEvent.handle;
    const DWORD waited = count + 1 < kMessageWaitHandles ? count + 1 : kMessageWaitHandles;
    // Only a wait that holds the stop event can report it; with 63 handles
    // the index after them is the window input's.
    const bool stopWaited = count < waited;
    return WaitKeepingDeadline(handles, waited, milliseconds, [&](DWORD result) {
        if (result == WAIT_TIMEOUT || result == WAIT_FAILED)
            return Outcome::kFailed;
        if (stopWaited && result == WAIT_OBJECT_0 + count)
            return Outcome::kCancelled;
        DWORD index = result >= WAIT_ABANDONED_0 ? result - WAIT_ABANDONED_0 : result - WAIT_OBJECT_0;
        if (index < count && index < waited)
            return Outcome::kDone;
        return IsCancelled() ? Outcome::kCancelled : Outcome::kAgain;
    });
}

bool LPumpMessagesUntilStopped(LThread& thread)
{
    while (!thread.IsCancelled()) {
        MSG message;
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            return false;
        DispatchMessageW(&message);
    }
    return true;
}
