#pragma once
// The per-thread message queues. Their contents, like every signal state,
// are guarded by WaitLock(), so a wait can watch handles and input at once.
#include <deque>

#include "winplat/messages.h"

namespace winplat {

class MessageQueue
{
public:
    // All members below run with WaitLock() held.

    // Appends a posted message and marks posted input as new.
    // ERROR_SUCCESS, or ERROR_NOT_ENOUGH_QUOTA when the queue is full.
    DWORD Post(const MSG& message);
    void PostQuit(int exit_code);

    // The oldest message matching the filter (PeekMessageW's rules), or the
    // quit message; removed when asked. Marks all input as seen.
    bool Take(HWND window, UINT filter_min, UINT filter_max, bool remove, MSG* message);

    // Kinds of input (QS_ bits) that arrived since the thread last looked.
    DWORD NewInput() const { return new_input_; }
    void MarkSeen(DWORD kinds) { new_input_ &= ~kinds; }

private:
    std::deque<MSG> posted_;
    bool quit_ = false;
    int quit_code_ = 0;
    DWORD new_input_ = 0;
};

// The calling thread's queue, made on first use; it lives until the thread
// ends. Call without WaitLock() held.
MessageQueue& CurrentThreadQueue();

// Posts to the queue of another (or the same) thread and wakes its waiters.
// ERROR_SUCCESS, ERROR_INVALID_THREAD_ID when the thread has no queue, or
// ERROR_NOT_ENOUGH_QUOTA. Call without WaitLock() held.
DWORD PostToThreadQueue(DWORD thread_id, HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The window stand-in hands DispatchMessageW the messages that have a window.
typedef LRESULT (*WindowMessageDispatcher)(const MSG* message);
void SetWindowMessageDispatcher(WindowMessageDispatcher dispatcher);
WindowMessageDispatcher GetWindowMessageDispatcher();

}  // namespace winplat
