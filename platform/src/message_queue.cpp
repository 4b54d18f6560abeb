// The per-thread message queues and the table that finds them by thread.
#include <atomic>
#include <memory>
#include <unordered_map>

#include "message_queue.h"
#include "waitable_object.h"
#include "winplat/kernel.h"

namespace winplat {
namespace {

// As on Windows, a queue takes at most this many posted messages.
constexpr size_t kPostedMessageLimit = 10000;
constexpr DWORD kPostedInput = QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;

// Queues by thread id, under WaitLock().
std::unordered_map<DWORD, MessageQueue*>& Queues()
{
    static auto* queues = new std::unordered_map<DWORD, MessageQueue*>;  // outlives every thread
    return *queues;
}

// Owns the thread's queue and takes it out of the table when the thread ends.
struct QueueSlot {
    std::unique_ptr<MessageQueue> queue;
    DWORD thread_id = 0;
    ~QueueSlot()
    {
        if (!queue)
            return;
        std::lock_guard<std::mutex> guard(WaitLock());
        Queues().erase(thread_id);
    }
};
thread_local QueueSlot t_queue;

std::atomic<WindowMessageDispatcher> g_dispatcher{nullptr};

bool Matches(const MSG& message, HWND window, UINT filter_min, UINT filter_max)
{
    if (window == reinterpret_cast<HWND>(-1)) {
        if (message.hwnd)
            return false;
    } else if (window && message.hwnd != window) {
        return false;
    }
    if (filter_min == 0 && filter_max == 0)
        return true;
    return message.message >= filter_min && message.message <= filter_max;
}

}  // namespace

DWORD MessageQueue::Post(const MSG& message)
{
    if (posted_.size() >= kPostedMessageLimit)
        return ERROR_NOT_ENOUGH_QUOTA;
    posted_.push_back(message);
    new_input_ |= kPostedInput;
    return ERROR_SUCCESS;
}

void MessageQueue::PostQuit(int exit_code)
{
    quit_ = true;
    quit_code_ = exit_code;
    new_input_ |= kPostedInput;
}

bool MessageQueue::Take(HWND window, UINT filter_min, UINT filter_max, bool remove, MSG* message)
{
    new_input_ = 0;
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (Matches(*it, window, filter_min, filter_max)) {
            *message = *it;
            if (remove)
                posted_.erase(it);
            return true;
        }
    }
    // The quit message is a thread message; any message range takes it.
    if (!quit_ || (window && window != reinterpret_cast<HWND>(-1)))
        return false;
    *message = MSG{};
    message->message = WM_QUIT;
    message->wParam = static_cast<WPARAM>(static_cast<LONG_PTR>(quit_code_));
    message->time = GetTickCount();
    if (remove)
        quit_ = false;
    return true;
}

MessageQueue& CurrentThreadQueue()
{
    if (!t_queue.queue) {
        t_queue.thread_id = GetCurrentThreadId();
        t_queue.queue.reset(new MessageQueue);
        std::lock_guard<std::mutex> guard(WaitLock());
        Queues()[t_queue.thread_id] = t_queue.queue.get();
    }
    return *t_queue.queue;
}

DWORD PostToThreadQueue(DWORD thread_id, HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    MSG posted{};
    posted.hwnd = window;
    posted.message = message;
    posted.wParam = wparam;
    posted.lParam = lparam;
    posted.time = GetTickCount();
    SignalChange change;
    auto it = Queues().find(thread_id);
    if (it == Queues().end())
        return ERROR_INVALID_THREAD_ID;
    return it->second->Post(posted);
}

void SetWindowMessageDispatcher(WindowMessageDispatcher dispatcher) { g_dispatcher = dispatcher; }

WindowMessageDispatcher GetWindowMessageDispatcher() { return g_dispatcher; }

}  // namespace winplat
