// Notification windows carrying work from threads to a window's thread,
// the progress relay and the window progress notifier.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/LOneShotTimer.h"
#include "foundation/LProgressRelay.h"
#include "foundation/LQueuedNotifyDataHandler.h"
#include "foundation/LTQN.h"
#include "foundation/LWindowProgress.h"
#include "winplat/threads.h"
#include "winplat/window_classes.h"
#include "winplat/winplat.h"

namespace {

// One recorded call to OnNotify; data holds the bytes that came with the notification, or "<null>"
// when the data pointer was null.
struct Notification {
    uint32_t code;
    std::string data;  // "<null>" for a value notification
    uint64_t sizeOrValue;
};

// Records every notification that reaches OnNotify, in arrival order, so a test can compare them
// with what was posted.
class RecordingHandler : public LQueuedNotifyDataHandler
{
public:
    void OnNotify(uint32_t code, const unsigned char* data, uint64_t sizeOrValue) override
    {
        // With a data pointer, sizeOrValue is taken as the byte count to copy; with a null pointer
        // it is kept only as the value.
        seen.push_back({code, data ? std::string(reinterpret_cast<const char*>(data), sizeOrValue) : "<null>",
                        sizeOrValue});
    }
    std::vector<Notification> seen;
};

// PeekMessageW with a null window takes messages for every window of the calling thread, so this
// runs every queued handler on this thread until the queue is empty.
void PumpAll()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
}

}  // namespace

TEST(QueuedNotify, PostsFromAnotherThreadArriveInOrderOnTheWindowsThread)
{
    RecordingHandler handler;
    ASSERT_NE(handler.window, nullptr);
    // The posts come from a separate thread, while the handler's window belongs to this one;
    // OnNotify therefore runs only when this thread pumps, after join.
    std::thread worker([&] {
        EXPECT_TRUE(handler.PostData(7, "abc", 3));
        EXPECT_TRUE(handler.PostCode(8));
        // The full 64-bit value must come back intact, including the high 32 bits 0x11223344.
        EXPECT_TRUE(handler.PostCodeValue(9, 0x1122334455667788ull));
        // Data posted as a null pointer with size 0 still arrives as a data notification with a
        // non-null pointer of zero length, shown as "" and not "<null>".
        EXPECT_TRUE(handler.PostData(10, nullptr, 0));
    });
    worker.join();
    PumpAll();
    ASSERT_EQ(handler.seen.size(), 4u);
    struct Expect {
        uint32_t code;
        const char* data;
        uint64_t sizeOrValue;
    } expected[] = {{7, "abc", 3}, {8, "<null>", 0}, {9, "<null>", 0x1122334455667788ull}, {10, "", 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(handler.seen[i].code, expected[i].code) << i;
        EXPECT_EQ(handler.seen[i].data, expected[i].data) << i;
        EXPECT_EQ(handler.seen[i].sizeOrValue, expected[i].sizeOrValue) << i;
    }
}

// LeakSanitizer fails the test process if a queued block is not freed.
TEST(QueuedNotify, ClosingWithThreeBlocksQueuedFreesThemUnhandled)
{
    RecordingHandler handler;
    HWND window = handler.window;
    ASSERT_TRUE(handler.PostData(1, "first", 5));
    ASSERT_TRUE(handler.PostData(2, "second", 6));
    ASSERT_TRUE(handler.PostData(3, "third", 5));
    ASSERT_TRUE(handler.PostCode(4));
    // Close destroys the window and clears the handler's window field, and the three queued data
    // notifications are dropped without calling OnNotify.
    handler.Close();
    EXPECT_EQ(handler.window, nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(handler.seen.empty());
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));  // the code notification stays: no block
    // The notification left behind is the code-only one posted as message WM_USER + 1; nothing
    // else is left in the queue.
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

    // Once the window is gone, every kind of post reports failure.
    EXPECT_FALSE(handler.PostData(5, "late", 4));
    EXPECT_FALSE(handler.PostCode(5));
}

// Both handlers use one window class, yet each window delivers its notifications only to its own
// handler: a gets code 1 and b gets code 2.
TEST(QueuedNotify, TwoHandlersShareTheClassAndKeepTheirOwnNotifications)
{
    RecordingHandler a;
    RecordingHandler b;
    ASSERT_NE(a.window, nullptr);
    ASSERT_NE(b.window, nullptr);
    a.PostCode(1);
    b.PostCode(2);
    PumpAll();
    ASSERT_EQ(a.seen.size(), 1u);
    ASSERT_EQ(b.seen.size(), 1u);
    EXPECT_EQ(a.seen[0].code, 1u);
    EXPECT_EQ(b.seen[0].code, 2u);
}

namespace {

// Counts the calls that reach OnNotify.
class CountingTqn : public LTQN
{
public:
    void OnNotify() override { ++calls; }
    int calls = 0;
};

// Records the id handed to OnTimer on each firing.
class RecordingTimer : public LOneShotTimer
{
public:
    void OnTimer(UINT_PTR id) override { fired.push_back(id); }
    std::vector<UINT_PTR> fired;
};

}  // namespace

TEST(Tqn, OnlyWmUserReachesTheHandler)
{
    CountingTqn tqn;
    ASSERT_NE(tqn.window, nullptr);
    // A post from another thread counts as well, once this thread pumps.
    std::thread worker([&] { EXPECT_TRUE(PostMessageW(tqn.window, WM_USER, 5, 6)); });
    worker.join();
    PostMessageW(tqn.window, WM_USER + 1, 0, 0);
    PostMessageW(tqn.window, WM_USER, 0, 0);
    PumpAll();
    // Two of the three posted messages are WM_USER and are counted; the WM_USER + 1 message
    // reaches the window but not OnNotify.
    EXPECT_EQ(tqn.calls, 2);
    HWND window = tqn.window;
    tqn.Close();
    EXPECT_FALSE(IsWindow(window));
    // After Close the window handle is no longer valid, so posting to it fails.
    EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
}

TEST(OneShotTimer, FireKillsTheTimerThenHandsOverItsId)
{
    CountingTqn owner;
    RecordingTimer timer;
    // The timer borrows the owner's window, so it needs no window of its own; the owner must
    // outlive it.
    timer.window = owner.window;
    ASSERT_EQ(SetTimer(timer.window, 17, 250, nullptr), 17u);
    // Fire is called directly, without waiting 250 ms, to check that it kills the window's timer
    // with id 17 before passing 17 to OnTimer.
    LOneShotTimer::Fire(17, &timer);
    EXPECT_EQ(timer.fired, std::vector<UINT_PTR>{17});
    EXPECT_FALSE(KillTimer(timer.window, 17));  // gone already
    // The test expects Fire to return when given a null timer.
    LOneShotTimer::Fire(17, nullptr);
}

namespace {

struct TargetCall {
    std::string what;
    std::u16string text;
    double value;
};

// Records each call that reaches the target: its kind, any text, and the level or fraction as a
// double.
class RecordingNullProgress : public LNullProgress
{
public:
    void SetText(const WCHAR* text) override { calls.push_back({"text", text, 0}); }
    void SetStatusText(const WCHAR* text, uint32_t level) override { calls.push_back({"status", text, double(level)}); }
    void SetProgress(double fraction) override { calls.push_back({"progress", u"", fraction}); }
    void Hook1() override { calls.push_back({"hook1", u"", 0}); }
    void Hook2() override { calls.push_back({"hook2", u"", 0}); }
    std::vector<TargetCall> calls;
};

// Runs the scripted calls on the relay's worker thread; the destructor waits for that thread, so
// it never outlives the target.
class ScriptedRelay : public LProgressRelay
{
public:
    explicit ScriptedRelay(LProgress* target) : LProgressRelay(target, "Rel") {}
    ~ScriptedRelay() { StopAndWait(); }
    void Run() override
    {
        SetText(u"Copying");
        SetStatusText(u"first", 0);
        // The status text is replaced before the target is called, so both notifications for level
        // 0 read "second".
        SetStatusText(u"second", 0);  // replaces the first before it is shown
        SetStatusText(u"detail", 1);
        // Only status levels 0 and 1 are forwarded; level 2 never reaches the target.
        SetStatusText(u"ignored", 2);
        // Fractions reach the target cut toward zero to hundredths: 0.505 arrives as 0.5 and
        // -0.019 as -0.01.
        SetProgress(0.505);
        SetProgress(1.0);
        SetProgress(-0.019);
        Hook1();
        Hook2();
    }
};

}  // namespace

TEST(ProgressRelay, WorkerCallsReachTheTargetOnTheWindowsThread)
{
    RecordingNullProgress target;
    ScriptedRelay relay(&target);
    relay.Start(THREAD_PRIORITY_NORMAL);
    // StopAndWait ends the worker; the target is called only while this thread pumps, on the
    // window's thread.
    relay.StopAndWait();
    PumpAll();
    struct Expect {
        const char* what;
        std::u16string text;
        double value;
    } expected[] = {
        {"text", u"Copying", 0},   {"status", u"second", 0}, {"status", u"second", 0},
        {"status", u"detail", 1},  {"progress", u"", 0.5},   {"progress", u"", 1.0},
        {"progress", u"", -0.01},  {"hook1", u"", 0},        {"hook2", u"", 0},
    };
    // Nine calls arrive: one text, three status texts, three fractions and the two hooks, in the
    // order Run made them.
    ASSERT_EQ(target.calls.size(), sizeof expected / sizeof expected[0]);
    for (size_t i = 0; i < target.calls.size(); ++i) {
        EXPECT_EQ(target.calls[i].what, expected[i].what) << i;
        EXPECT_EQ(target.calls[i].text, expected[i].text) << i;
        EXPECT_DOUBLE_EQ(target.calls[i].value, expected[i].value) << i;
    }
}

TEST(WindowProgress, NotifiesTheFirstTextAndProgressPastTheStep)
{
    CountingTqn owner;
    const UINT message = WM_APP + 3;
    // Each notification is a post of this message to the owner's window.
    LWindowProgress progress(owner.window, message);
    // Counts and removes the pending posts of this message to the owner window, so every step
    // starts from an empty queue.
    auto notified = [&] {
        int n = 0;
        MSG msg;
        while (PeekMessageW(&msg, owner.window, message, message, PM_REMOVE))
            ++n;
        return n;
    };
    progress.SetText(u"one");
    progress.SetText(u"two");
    // Only the first text is notified and kept: "two" changes neither the text nor the queue.
    EXPECT_EQ(notified(), 1);
    EXPECT_EQ(std::u16string(progress.text), u"one");

    struct Step {
        double fraction;
        bool notifies;
    } steps[] = {{0.03, false}, {0.05, true}, {0.06, false}, {0.0, true}, {1.0, true}, {1.0, true}, {0.97, false}};
    for (const Step& s : steps) {
        progress.SetProgress(s.fraction);
        EXPECT_EQ(notified(), s.notifies ? 1 : 0) << s.fraction;
    }
    // lastProgress holds the last notified fraction: 0.97 is not notified, so it stays at 1.0.
    EXPECT_DOUBLE_EQ(progress.lastProgress, 1.0);

    // With no window nothing can be posted, yet the fraction is still recorded.
    LWindowProgress unattached(nullptr, message);
    unattached.SetProgress(0.5);
    EXPECT_DOUBLE_EQ(unattached.lastProgress, 0.5);
}
