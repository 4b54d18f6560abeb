// Posting, peeking, getting and dispatching thread messages.
#include "message_queue.h"
#include "waitable_object.h"
#include "winplat/errors.h"
#include "winplat/messages.h"

BOOL PostThreadMessageW(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Null window marks a thread message. The target thread must already have a queue: one is made
    // the first time that thread calls a queue function through CurrentThreadQueue. Otherwise this
    // fails with ERROR_INVALID_THREAD_ID. A queue holding 10000 posted messages gives
    // ERROR_NOT_ENOUGH_QUOTA.
    DWORD error = winplat::PostToThreadQueue(thread_id, nullptr, message, wparam, lparam);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

BOOL PeekMessageW(LPMSG message, HWND window, UINT filter_min, UINT filter_max, UINT remove)
{
    // Fetched before WaitLock() is taken because CurrentThreadQueue locks it itself on first use.
    winplat::MessageQueue& queue = winplat::CurrentThreadQueue();
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(winplat::WaitLock());
    // Only the PM_REMOVE bit is read. Take clears the queue's new-input bits even when nothing
    // matches, so a later MsgWaitForMultipleObjects does not wake for input already looked at.
    return queue.Take(window, filter_min, filter_max, (remove & PM_REMOVE) != 0, message);
}

BOOL GetMessageW(LPMSG message, HWND window, UINT filter_min, UINT filter_max)
{
    winplat::MessageQueue& queue = winplat::CurrentThreadQueue();
    if (!message) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::unique_lock<std::mutex> lock(winplat::WaitLock());
    // The wait ends only once Take finds and removes a matching message, so on return *message
    // always holds one.
    winplat::TimedWait(lock, INFINITE,
                       [&] { return queue.Take(window, filter_min, filter_max, true, message); });
    // WM_QUIT gives 0 and any other message gives 1; -1 is kept for the null-argument error above.
    return message->message == WM_QUIT ? 0 : 1;
}

void PostQuitMessage(int exit_code)
{
    winplat::MessageQueue& queue = winplat::CurrentThreadQueue();
    // Held across PostQuit, as PostToThreadQueue holds one across Post, so a GetMessageW waiting
    // on this queue sees the quit.
    winplat::SignalChange change;
    queue.PostQuit(exit_code);
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* message)
{
    // Thread messages have no window to go to, so they return 0 without touching the last error.
    if (!message || !message->hwnd)
        return 0;
    // Null until SetWindowMessageDispatcher registers one.
    winplat::WindowMessageDispatcher dispatcher = winplat::GetWindowMessageDispatcher();
    if (!dispatcher) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return dispatcher(message);
}
