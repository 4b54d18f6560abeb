// Worker threads: start and stop, the waits a body uses, the waits that
// also wake for window input, and self-deleting threads in a list.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "foundation/LThread.h"
#include "foundation/LThreadList.h"
#include "winplat/testing.h"
#include "winplat/threads.h"
#include "winplat/window_classes.h"
#include "winplat/winplat.h"

namespace {

// A thread whose body the test hands in.
class BodyThread : public LThread
{
public:
    // The body receives the thread object itself, so it can call that thread's own Sleep and Wait,
    // which watch this thread's stop event.
    explicit BodyThread(std::function<void(BodyThread&)> body) : body_(std::move(body)) {}
    // Stopping in the destructor ends the worker before body_ and any locals the body captured by
    // reference go away.
    ~BodyThread() override { StopAndWait(); }
    void Run() override
    {
        // The count goes up before the body runs, so a test can spin on runs to learn that the
        // body has begun.
        ++runs;
        body_(*this);
    }
    // This is atomic because the worker writes it while the test thread polls it.
    std::atomic<int> runs{0};

private:
    std::function<void(BodyThread&)> body_;
};

// A thread only waited on from the test's own thread; IsCancelled may be
// told to let time pass, as a slow check would.
class WaitingThread : public LThread
{
public:
    void Run() override {}
    // Each stop check is counted and can advance the fake clock by checkCost. The message-wait
    // rows use this to show that waking for input keeps the wait's deadline rather than starting
    // the timeout again.
    bool IsCancelled() override
    {
        ++checks;
        if (checkCost)
            winplat::test::AdvanceClock(checkCost);
        return LThread::IsCancelled();
    }
    // Fake-clock milliseconds added per stop check; 0 means checks take no time.
    DWORD checkCost = 0;
    int checks = 0;
};

// A manual-reset event stays signalled once set, so `fired` satisfies every wait in every row
// without being set again.
HANDLE NewEvent(bool signalled) { return CreateEventW(nullptr, TRUE, signalled ? TRUE : FALSE, nullptr); }

void PostInputToSelf()
{
    // This posts a thread message with no window, which the message waits see as input.
    // PostThreadMessageW fails if the thread has no queue yet, which is why SetUp calls
    // PeekMessageW first.
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER, 0, 0));
}

class FakeClock : public testing::Test
{
protected:
    void SetUp() override
    {
        // With the fake clock, elapsed times are compared exactly: a Stop(100) that times out
        // shows exactly 100 ms.
        winplat::test::UseFakeClock(true);
        MSG msg;
        // PM_NOREMOVE peeks without taking anything, but the call makes Windows create this
        // thread's message queue, so later posts to the thread succeed.
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue
    }
    // The real clock comes back so that tests without this fixture are not affected.
    void TearDown() override { winplat::test::UseFakeClock(false); }
};

}  // namespace

TEST(Thread, StopEndsABodySleepingInItsProgressAtOnce)
{
    HANDLE started = NewEvent(false);
    std::atomic<int> slept{-1};
    BodyThread thread([&](BodyThread& self) {
        SetEvent(started);
        // Sleep should return kCancelled as soon as the stop event is set, long before the 5000 ms
        // run out.
        slept = self.Sleep(5000).GetCode();
    });
    thread.Start(THREAD_PRIORITY_BELOW_NORMAL);
    ASSERT_NE(thread.thread, nullptr);
    // The priority is read from the live handle while the body is still running.
    EXPECT_EQ(GetThreadPriority(thread.thread), THREAD_PRIORITY_BELOW_NORMAL);
    // Waiting here means Stop meets a body that has already started, not one that has yet to run.
    WaitForSingleObject(started, INFINITE);
    // An INFINITE stop waits for the thread to end, then clears the handle and running. The stop
    // event stays set, so IsCancelled keeps answering true afterwards.
    thread.Stop(INFINITE);
    EXPECT_EQ(slept.load(), LResult::kCancelled);
    EXPECT_EQ(thread.thread, nullptr);
    EXPECT_FALSE(thread.running);
    EXPECT_TRUE(thread.IsCancelled());
    CloseHandle(started);
}

TEST_F(FakeClock, StartNeverRunsASecondBodyWhileTheFirstThreadLives)
{
    HANDLE release = NewEvent(false);
    // The body waits only on `release`, never on its stop, so any Stop with a finite timeout must
    // run out.
    BodyThread thread([&](BodyThread&) { WaitForSingleObject(release, INFINITE); });  // ignores its stop
    thread.Start(THREAD_PRIORITY_NORMAL);
    // Spin until Run has been entered, so the timed Stop below races with nothing.
    while (thread.runs.load() == 0)
        std::this_thread::yield();

    DWORD before = GetTickCount();
    // The timeout runs out after exactly 100 fake ms. The handle is kept because the thread is
    // still alive, yet running is cleared.
    thread.Stop(100);
    EXPECT_EQ(GetTickCount() - before, 100u);
    ASSERT_NE(thread.thread, nullptr);  // kept: the body still runs
    EXPECT_FALSE(thread.running);

    // A Start while the old thread lives waits 1000 ms for it, then gives up without running a new
    // body. 100 + 1000 = 1100 ms in all, and runs stays 1.
    thread.Start(THREAD_PRIORITY_NORMAL);  // waits 1000 ms for the old thread, in vain
    EXPECT_EQ(GetTickCount() - before, 1100u);
    EXPECT_EQ(thread.runs.load(), 1);

    SetEvent(release);
    // The kept handle lets the test wait until the old thread has truly ended before it starts
    // again.
    WaitForSingleObject(thread.thread, INFINITE);
    // Reset so the second body blocks as the first did. The restart below must succeed now that no
    // old thread lives.
    ResetEvent(release);
    thread.Start(THREAD_PRIORITY_NORMAL);
    while (thread.runs.load() < 2)
        std::this_thread::yield();
    SetEvent(release);
    // Released first so the body can return; runs of 2 shows exactly one more body ran.
    thread.StopAndWait();
    EXPECT_EQ(thread.runs.load(), 2);
    CloseHandle(release);
}

TEST_F(FakeClock, WaitAndWaitAnyReportHandleStopTimeoutAndFailure)
{
    WaitingThread thread;
    HANDLE quiet = NewEvent(false);
    HANDLE fired = NewEvent(true);
    // This value names no open handle, so every wait on it must fail rather than time out.
    HANDLE notAHandle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0xDEAD0));

    EXPECT_EQ(thread.Wait(fired, 50).GetCode(), LResult::kDone);
    // A wait that times out reports kFailed, the same code as a wait that cannot run at all.
    EXPECT_EQ(thread.Wait(quiet, 50).GetCode(), LResult::kFailed);
    EXPECT_EQ(thread.Wait(notAHandle, 50).GetCode(), LResult::kFailed);
    EXPECT_EQ(thread.Sleep(50).GetCode(), LResult::kDone);

    // Each row gives the handles put in the set, whether the stop event is set before the wait,
    // and the expected code.
    struct Case {
        std::vector<HANDLE> handles;
        bool stop;
        int32_t expect;
    } cases[] = {
        {{quiet, fired}, false, LResult::kDone},       // the second handle
        {{quiet, quiet}, true, LResult::kCancelled},   // the stop event after them
        {{quiet, quiet}, false, LResult::kFailed},     // timeout
        {{quiet, notAHandle}, false, LResult::kFailed},  // a failed wait is no success
        {std::vector<HANDLE>(63, quiet), true, LResult::kCancelled},
        {std::vector<HANDLE>(64, quiet), true, LResult::kFailed},  // no room for the stop
        {[&] {
             // 64 handles leave no room for the stop event, but a signalled handle among them
             // still gives kDone.
             std::vector<HANDLE> v(64, quiet);
             v[63] = fired;
             return v;
         }(),
         true, LResult::kDone},
    };
    // WaitAny appends the stop event after the caller's handles. 63 handles plus the stop fill all
    // 64 places WaitForMultipleObjects takes, and 64 handles push the stop out.
    for (const Case& c : cases) {
        LHandleSet set;
        for (HANDLE h : c.handles)
            set.handles[set.count++] = h;
        // One thread serves every row and its event stays set once set, so each row sets or resets
        // it explicitly.
        if (c.stop)
            thread.stopEvent.Set();
        else
            thread.stopEvent.Reset();
        EXPECT_EQ(thread.WaitAny(set, 50).GetCode(), c.expect) << c.handles.size() << " stop " << c.stop;
        // Any handle WaitAny adds for the stop is not left behind in the caller's set.
        EXPECT_EQ(set.count, c.handles.size());
    }
    // With stop set, even a wait on a quiet handle and a plain Sleep end cancelled.
    thread.stopEvent.Set();
    EXPECT_EQ(thread.Wait(quiet, 50).GetCode(), LResult::kCancelled);
    EXPECT_EQ(thread.Sleep(50).GetCode(), LResult::kCancelled);
    CloseHandle(quiet);
    CloseHandle(fired);
}

TEST_F(FakeClock, MessageWaitsKeepTheirDeadlineThroughInput)
{
    HANDLE quiet = NewEvent(false);
    HANDLE fired = NewEvent(true);
    HANDLE notAHandle = reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(0xDEAD0));
    enum Which { kSleep, kWait, kWaitAny };
    struct Case {
        Which which;
        std::vector<HANDLE> handles;  // one for MsgWait
        bool stop;
        bool input;
        DWORD checkCost;  // time each stop check takes
        int32_t expect;
        DWORD elapsed;
    } cases[] = {
        {kSleep, {}, false, false, 0, LResult::kDone, 100},
        {kSleep, {}, true, false, 0, LResult::kCancelled, 0},
        {kSleep, {}, false, true, 0, LResult::kDone, 100},   // input does not end the sleep
        {kSleep, {}, false, true, 30, LResult::kDone, 100},  // nor does it start the time again
        {kWait, {fired}, true, false, 0, LResult::kDone, 0},
        {kWait, {quiet}, true, false, 0, LResult::kCancelled, 0},
        {kWait, {quiet}, false, false, 0, LResult::kFailed, 100},
        {kWait, {quiet}, false, true, 30, LResult::kFailed, 100},
        {kWait, {notAHandle}, false, false, 0, LResult::kFailed, 0},
        {kWaitAny, {quiet, fired}, false, false, 0, LResult::kDone, 0},
        {kWaitAny, {quiet, quiet}, true, false, 0, LResult::kCancelled, 0},
        {kWaitAny, {quiet, quiet}, false, true, 30, LResult::kFailed, 100},
        {kWaitAny, {quiet, notAHandle}, false, false, 0, LResult::kFailed, 0},
        {kWaitAny, std::vector<HANDLE>(62, quiet), true, false, 0, LResult::kCancelled, 0},
        // 63 handles leave the stop event out; the input's place is not a stop.
        {kWaitAny, std::vector<HANDLE>(63, quiet), false, true, 0, LResult::kFailed, 100},
        {kWaitAny, std::vector<HANDLE>(63, quiet), true, false, 0, LResult::kFailed, 100},
    };
    // Row number used only in the failure messages.
    int row = 0;
    for (const Case& c : cases) {
        // A fresh thread for each row starts with a clear stop event and no checks counted.
        WaitingThread thread;
        thread.checkCost = c.checkCost;
        if (c.stop)
            thread.stopEvent.Set();
        if (c.input)
            PostInputToSelf();
        DWORD before = GetTickCount();
        LResult result = LResult::kDone;
        if (c.which == kSleep) {
            result = thread.MsgSleep(100);
        } else if (c.which == kWait) {
            result = thread.MsgWait(c.handles[0], 100);
        } else {
            LHandleSet set;
            for (HANDLE h : c.handles)
                set.handles[set.count++] = h;
            result = thread.MsgWaitAny(set, 100);
        }
        EXPECT_EQ(result.GetCode(), c.expect) << "row " << row;
        // Elapsed is 0 when the answer is known at once (stop set, handle signalled, handle
        // invalid) and 100 when the wait times out. With a checkCost of 30 it is still 100, not
        // 130, because the deadline survives the wake for input.
        EXPECT_EQ(GetTickCount() - before, c.elapsed) << "row " << row;
        // The waits must leave the input queued for the caller. Removing it here also keeps it out
        // of the next row.
        if (c.input) {
            MSG msg;
            EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) << "input is left in the queue, row " << row;
        }
        ++row;
    }
    CloseHandle(quiet);
    CloseHandle(fired);
}

namespace {

// A global count, because the window procedure has no other place to report to the test.
int g_dispatched = 0;

// Only WM_USER is counted; every message goes on to DefWindowProcW.
LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_USER)
        ++g_dispatched;
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

TEST(Thread, PumpDispatchesUntilTheQueueIsEmptyOrTheThreadStops)
{
    WNDCLASSW c{};
    c.lpfnWndProc = &CountingProcedure;
    c.lpszClassName = u"PumpProbe";
    ASSERT_NE(RegisterClassW(&c), 0);
    // HWND_MESSAGE makes a message-only window: it is never shown but still receives posted
    // messages.
    HWND window = CreateWindowExW(0, u"PumpProbe", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    WaitingThread thread;
    PostMessageW(window, WM_USER, 0, 0);
    PostMessageW(window, WM_USER, 0, 0);
    // With no stop, the pump dispatches both posted messages, empties the queue and returns false.
    EXPECT_FALSE(LPumpMessagesUntilStopped(thread));
    EXPECT_EQ(g_dispatched, 2);

    PostMessageW(window, WM_USER, 0, 0);
    // With the stop already set, the pump returns true before dispatching anything, so the count
    // stays 2 and the message stays queued.
    thread.stopEvent.Set();
    EXPECT_TRUE(LPumpMessagesUntilStopped(thread));
    EXPECT_EQ(g_dispatched, 2);
    MSG msg;
    // The leftover message is removed so it cannot reach a later test.
    EXPECT_TRUE(PeekMessageW(&msg, window, 0, 0, PM_REMOVE));
    DestroyWindow(window);
}

namespace {

// SelfDeleting objects deleted since the test began (each test sets it to 0).
std::atomic<int> g_deleted{0};

// Waits for its stop, then until StopAll has taken it out of the list, so
// that its end meets StopAll's stop and delete.
class SelfDeleting : public LThread
{
public:
    // deleted_ is optional; when it is null the destructor signals nothing.
    explicit SelfDeleting(LThreadList* list, HANDLE deleted = nullptr) : list_(list), deleted_(deleted) {}
    ~SelfDeleting() override
    {
        // The signal comes after the count, so a test waking on the event sees the count already
        // raised.
        ++g_deleted;
        if (deleted_)
            SetEvent(deleted_);
    }
    // With endAtOnce the body returns at once and the thread's own exit path deletes it. Otherwise
    // it waits for its stop, then polls the list until StopAll has unlinked it, so its return
    // overlaps StopAll's close and delete.
    void Run() override
    {
        if (endAtOnce)
            return;
        WaitForSingleObject(stopEvent.handle, INFINITE);
        for (;;) {
            bool listed = false;
            {
                // The list is walked only under its lock, so its links cannot change during the
                // scan.
                LCriticalSectionLock guard(&list_->lock);
                for (LThread* t = list_->head; t; t = t->next)
                    listed = listed || t == this;
            }
            if (!listed)
                return;
            // Yield between scans so StopAll's thread gets time to take the lock and unlink this
            // thread.
            std::this_thread::yield();
        }
    }
    bool endAtOnce = false;

private:
    // The list is not owned; it must outlive the thread.
    LThreadList* list_;
    HANDLE deleted_;
};

}  // namespace

TEST(ThreadList, SelfDeletingThreadLeavesTheListAndDeletesItself)
{
    g_deleted = 0;
    // This baseline is used later to show that the thread's own handle is closed, not leaked.
    size_t handlesBefore = winplat::test::CountOpenKernelHandles();
    LThreadList list;
    HANDLE deleted = NewEvent(false);
    auto* thread = new SelfDeleting(&list, deleted);
    // Run returns at once, so the thread leaves the list and deletes itself without any StopAll.
    thread->endAtOnce = true;
    // Added before it starts, so the thread's exit always finds itself in the list.
    list.Add(thread);
    thread->StartSelfDeleting(&list, THREAD_PRIORITY_LOWEST);
    // The destructor signals this event, so this returns only once the object is gone.
    ASSERT_EQ(WaitForSingleObject(deleted, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(g_deleted.load(), 1);
    {
        LCriticalSectionLock guard(&list.lock);
        EXPECT_EQ(list.head, nullptr);
    }
    CloseHandle(deleted);
    // Its own thread handle is closed by the routine, just before it returns.
    while (winplat::test::CountOpenKernelHandles() != handlesBefore)
        std::this_thread::yield();
}

TEST(ThreadList, StopAllAndThreadsEndingThemselvesCloseAndDeleteEachOnce)
{
    g_deleted = 0;
    size_t handlesBefore = winplat::test::CountOpenKernelHandles();
    // Twenty rounds give the race between StopAll and the threads' own exits many chances to show.
    for (int round = 0; round < 20; ++round) {
        LThreadList list;
        std::vector<SelfDeleting*> threads;
        for (int i = 0; i < 4; ++i) {
            auto* thread = new SelfDeleting(&list);
            list.Add(thread);
            thread->StartSelfDeleting(&list, THREAD_PRIORITY_NORMAL);
        }
        // Cleared first, so only calls made inside StopAll can leave an error behind.
        SetLastError(ERROR_SUCCESS);
        list.StopAll();
        // A handle closed twice, or waited on after its close, leaves its mark.
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "round " << round;
        // The count runs across rounds: four more per round means each thread is deleted exactly
        // once.
        EXPECT_EQ(g_deleted.load(), 4 * (round + 1));
        EXPECT_EQ(list.head, nullptr);
    }
    // Across all rounds, every thread handle ends up closed.
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), handlesBefore);
}
