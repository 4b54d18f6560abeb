// MsgWaitForMultipleObjects: the shared wait, also woken by new queue input.
#include "kernel_wait.h"
#include "message_queue.h"
#include "winplat/messages.h"

namespace {

// New input of the asked kinds in the calling thread's queue. Reporting it
// makes it old, so a caller that leaves it unread does not wake again for it.
class QueueInput : public winplat::WaitInput
{
public:
    QueueInput(winplat::MessageQueue& queue, DWORD kinds) : queue_(queue), kinds_(kinds) {}
    bool IsReady() const override { return (queue_.NewInput() & kinds_) != 0; }
    void Consume() override { queue_.MarkSeen(kinds_); }

private:
    winplat::MessageQueue& queue_;
    const DWORD kinds_;
};

}  // namespace

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all, DWORD milliseconds,
                                DWORD wake_mask)
{
    // The queue takes the last of the 64 places a wait has.
    QueueInput input(winplat::CurrentThreadQueue(), wake_mask);
    return winplat::WaitForHandles(count, handles, wait_all != FALSE, milliseconds,
                                   MAXIMUM_WAIT_OBJECTS - 1, &input);
}
