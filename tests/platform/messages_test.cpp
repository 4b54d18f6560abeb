// Thread message queues and the wait that wakes on input.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "message_queue.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

// The fake clock makes timed waits finish at once while advancing the tick count by their timeout,
// so waits can be measured exactly.
class Messages : public testing::Test
{
protected:
    void SetUp() override
    {
        winplat::test::UseFakeClock(true);
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // gives the thread its queue
        self_ = GetCurrentThreadId();
    }
    void TearDown() override { winplat::test::UseFakeClock(false); }

    DWORD self_ = 0;
};

}  // namespace

TEST_F(Messages, PostedMessagesComeBackInOrderThroughTheFilters)
{
    // The window value is only a token: no window exists. PostToThreadQueue puts a message
    // carrying that handle into the thread queue and returns an error code rather than a BOOL.
    HWND window = reinterpret_cast<HWND>(0x5000);
    ASSERT_TRUE(PostThreadMessageW(self_, WM_USER + 1, 11, 12));
    ASSERT_TRUE(PostThreadMessageW(self_, WM_APP, 21, 22));
    ASSERT_EQ(winplat::PostToThreadQueue(self_, window, WM_USER, 31, 32), static_cast<DWORD>(ERROR_SUCCESS));

    // PM_NOREMOVE keeps all three messages in the queue, so each case sees the first queued
    // message its filter accepts. A handle of -1 accepts only messages with no window. In the
    // fifth case the only WM_USER message carries the window, so nothing matches.
    struct Case {
        HWND filter;
        UINT min, max;
        UINT expect;  // WM_NULL: nothing
    } cases[] = {
        {nullptr, 0, 0, WM_USER + 1},
        {nullptr, WM_APP, WM_APP + 10, WM_APP},
        {window, 0, 0, WM_USER},
        {reinterpret_cast<HWND>(0x6000), 0, 0, WM_NULL},
        {reinterpret_cast<HWND>(-1), WM_USER, WM_USER, WM_NULL},
        {nullptr, WM_USER, WM_USER, WM_USER},
    };
    for (const Case& c : cases) {
        MSG msg{};
        BOOL found = PeekMessageW(&msg, c.filter, c.min, c.max, PM_NOREMOVE);
        EXPECT_EQ(found != FALSE, c.expect != WM_NULL) << c.min;
        if (found) {
            EXPECT_EQ(msg.message, c.expect) << c.min;
        }
    }

    MSG msg{};
    // The -1 filter takes the first windowless message, WM_USER + 1, out of the queue.
    ASSERT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(msg.wParam, 11u);
    EXPECT_EQ(msg.lParam, 12);
    EXPECT_EQ(msg.hwnd, nullptr);
    ASSERT_TRUE(GetMessageW(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP));
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    EXPECT_EQ(msg.wParam, 31u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, QuitComesAfterThePostedMessagesAndOnlyOnce)
{
    // Though posted first, WM_QUIT is returned only after the WM_USER message.
    PostQuitMessage(7);
    PostThreadMessageW(self_, WM_USER, 0, 0);
    MSG msg{};
    ASSERT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_FALSE(PeekMessageW(&msg, reinterpret_cast<HWND>(0x5000), 0, 0, PM_REMOVE))
        << "a window filter does not take the quit message";
    // A message range that excludes WM_QUIT still returns it.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE)) << "any range takes it";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    // GetMessageW answers 0 for WM_QUIT and passes the exit code 7 in wParam. The quit message is
    // given only once.
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, PostingNeedsAThreadWithAQueue)
{
    // One thread had a queue but has ended; the other is alive but never made a queue. Both are
    // refused.
    DWORD ended = 0;
    std::thread([&] {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        ended = GetCurrentThreadId();
    }).join();
    DWORD without_queue = 0;
    std::atomic<bool> posted{false};
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::thread idle([&] {
        without_queue = GetCurrentThreadId();
        posted = true;
        WaitForSingleObject(done, INFINITE);
    });
    // The atomic flag orders the store of without_queue before this thread reads it.
    while (!posted)
        std::this_thread::yield();
    for (DWORD id : {ended, without_queue}) {
        SetLastError(0);
        EXPECT_FALSE(PostThreadMessageW(id, WM_USER, 0, 0)) << id;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
    }
    SetEvent(done);
    idle.join();
    CloseHandle(done);
}

TEST_F(Messages, AFullQueueRefusesMorePosts)
{
    // The queue takes 10000 messages; the next post fails until one is removed.
    for (int i = 0; i < 10000; ++i)
        ASSERT_TRUE(PostThreadMessageW(self_, WM_USER, i, 0)) << i;
    SetLastError(0);
    EXPECT_FALSE(PostThreadMessageW(self_, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(PostThreadMessageW(self_, WM_USER, 0, 0));
}

TEST_F(Messages, MsgWaitWakesForAPostFromAnotherThread)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD waiter = self_;
    std::thread poster([waiter] { PostThreadMessageW(waiter, WM_USER + 5, 1, 2); });
    // With the event unset, WAIT_OBJECT_0 + 1, the index after the last handle, reports input.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
    poster.join();
    MSG msg{};
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "the wait leaves the input in the queue";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 5));

    std::thread setter([event] { SetEvent(event); });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    setter.join();
    CloseHandle(event);
}

TEST_F(Messages, MsgWaitReportsOnlyNewInputOfTheAskedKinds)
{
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    DWORD start = GetTickCount();
    // Fake clock trace: 100 here, 50 for the key and mouse wait, 0 for the reported post, then 50
    // and 50 for the two old-input waits, 250 in all.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 100, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(GetTickCount() - start, 100u);

    PostThreadMessageW(self_, WM_USER, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 50, QS_KEY | QS_MOUSE), static_cast<DWORD>(WAIT_TIMEOUT))
        << "a posted message is not keyboard or mouse input";
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 50, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 50, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT))
        << "reported input is old: a caller that leaves it unread does not spin";

    PostThreadMessageW(self_, WM_USER, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 50, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT))
        << "input the thread has looked at is old";
    EXPECT_EQ(GetTickCount() - start, 250u);

    PostThreadMessageW(self_, WM_USER, 0, 0);
    SetEvent(event);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0) << "handles come first";
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0)
        << "with no handles, the input is index 0";
    CloseHandle(event);
}

TEST_F(Messages, MsgWaitTakesAtMost63Handles)
{
    // MAXIMUM_WAIT_OBJECTS is 64. The message wait takes one fewer, since index nCount is used to
    // report input.
    std::vector<HANDLE> events(MAXIMUM_WAIT_OBJECTS);
    for (HANDLE& e : events)
        e = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetEvent(events[62]);
    EXPECT_EQ(MsgWaitForMultipleObjects(63, events.data(), FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 62);
    ResetEvent(events[62]);
    PostThreadMessageW(self_, WM_USER, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(63, events.data(), FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0 + 63);
    for (DWORD count : {64u, 65u}) {
        SetLastError(0);
        EXPECT_EQ(MsgWaitForMultipleObjects(count, events.data(), FALSE, 0, QS_ALLINPUT), WAIT_FAILED) << count;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << count;
    }
    for (HANDLE e : events)
        CloseHandle(e);
}

TEST_F(Messages, MsgWaitForAllNeedsEveryObjectAndInput)
{
    // Both events start signalled and auto-reset. A wait-all without new input times out and takes
    // neither event. The plain wait-all after it does take both, so both are set again before the
    // next step.
    HANDLE events[2] = {CreateEventW(nullptr, FALSE, TRUE, nullptr), CreateEventW(nullptr, FALSE, TRUE, nullptr)};
    EXPECT_EQ(MsgWaitForMultipleObjects(2, events, TRUE, 20, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 0), WAIT_OBJECT_0) << "nothing was taken";
    SetEvent(events[0]);
    SetEvent(events[1]);
    PostThreadMessageW(self_, WM_USER, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(2, events, TRUE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    // The successful wait-all took both auto-reset events, so neither remains signalled.
    EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    for (HANDLE e : events)
        CloseHandle(e);
}

TEST_F(Messages, GetMessageWaitsForAnotherThreadsPost)
{
    // GetMessageW blocks until the post arrives, whether the poster thread runs before or after
    // the call.
    DWORD waiter = self_;
    std::thread poster([waiter] { PostThreadMessageW(waiter, WM_APP + 1, 3, 4); });
    MSG msg{};
    EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_APP + 1));
    EXPECT_EQ(msg.lParam, 4);
    poster.join();
}

TEST_F(Messages, DispatchHandsWindowMessagesToTheWindowStandIn)
{
    // Static, so the captureless lambda below can reach the vector.
    static std::vector<UINT> seen;
    MSG thread_message{};
    thread_message.message = WM_USER;
    // A message with no window is not dispatched and returns 0, with or without a dispatcher.
    EXPECT_EQ(DispatchMessageW(&thread_message), 0);
    MSG window_message = thread_message;
    window_message.hwnd = reinterpret_cast<HWND>(0x5000);
    SetLastError(0);
    EXPECT_EQ(DispatchMessageW(&window_message), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE)) << "no windows exist yet";

    winplat::SetWindowMessageDispatcher([](const MSG* m) -> LRESULT {
        seen.push_back(m->message);
        return 99;
    });
    // Once a dispatcher is set, only messages with a window reach it, which is why seen ends with
    // a single WM_USER.
    EXPECT_EQ(DispatchMessageW(&window_message), 99);
    EXPECT_EQ(DispatchMessageW(&thread_message), 0);
    EXPECT_EQ(seen, std::vector<UINT>{WM_USER});
    EXPECT_FALSE(TranslateMessage(&window_message));
    winplat::SetWindowMessageDispatcher(nullptr);
}
