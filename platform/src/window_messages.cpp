// Posting to a window's thread, dispatching to its procedure, the default
// procedure, and the record of timers.
#include <map>
#include <mutex>
#include <utility>

#include "class_windows.h"
#include "message_queue.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/window_classes.h"
#include "winplat/windows.h"

namespace winplat {
namespace {

LRESULT DispatchToWindow(const MSG* message)
{
    // A window with no procedure sets ERROR_INVALID_WINDOW_HANDLE and the message gives 0.
    WNDPROC procedure = FindWindowProcedure(message->hwnd, nullptr);
    if (!procedure) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

// DispatchMessageW reaches the windows of classes from the start.
const bool g_dispatcher_set = (SetWindowMessageDispatcher(&DispatchToWindow), true);

// Timers are keyed by window and id, each holding its elapse. next_thread_timer numbers the timers
// set without a window.
struct Timers {
    std::mutex lock;
    std::map<std::pair<HWND, UINT_PTR>, UINT> set;  // elapse by window and id
    UINT_PTR next_thread_timer = 1;
};

Timers& TheTimers()
{
    static Timers* timers = new Timers;  // outlives static destructors
    return *timers;
}

}  // namespace
}  // namespace winplat

BOOL PostMessageW(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    // Starts as the calling thread and is passed to FindWindowProcedure along with the window. The
    // message is then posted to this thread, so with no window it stays the caller.
    DWORD owner = GetCurrentThreadId();
    if (window && !winplat::FindWindowProcedure(window, &owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // With no window, the calling thread's queue is fetched before posting to that thread.
    if (!window)
        winplat::CurrentThreadQueue();
    DWORD error = winplat::PostToThreadQueue(owner, window, message, wparam, lparam);
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return FALSE;
    }
    return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM)
{
    // WM_CLOSE destroys the window. Every other message is ignored and gives 0.
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC)
{
    if (window && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    winplat::Timers& timers = winplat::TheTimers();
    std::lock_guard<std::mutex> guard(timers.lock);
    // Without a window, the id passed in is ignored and a fresh one is taken from the counter: 1,
    // then 2, and so on.
    if (!window)
        id = timers.next_thread_timer++;
    // Setting the same window and id again only replaces the elapse.
    timers.set[{window, id}] = elapse;
    // A window timer set with id 0 is stored under 0 but reported as 1.
    return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id)
{
    winplat::Timers& timers = winplat::TheTimers();
    std::lock_guard<std::mutex> guard(timers.lock);
    // Fails when no timer was set for this exact window and id pair.
    if (!timers.set.erase({window, id})) {
        SetLastError(ERROR_TIMER_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}
