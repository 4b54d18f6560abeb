// Progress: forwarding, sub-ranges that compose ranges and status levels,
// the formatted texts, and the null progress's sleeps and waits on the fake
// clock.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "foundation/LNullProgress.h"
#include "foundation/LProgressForwarder.h"
#include "foundation/LSubRangeProgress.h"
#include "foundation/LWait.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

// The end of a chain that records what reaches it and answers as told.
class RecordingProgress : public LProgress
{
public:
    // One SetStatusText call: its text and the level it arrived with.
    struct Status {
        std::u16string text;
        uint32_t level;
    };

    bool IsCancelled() override { return cancelled; }
    // Records the wait and returns the scripted answer, so a test decides the outcome of every
    // wait.
    LResult Sleep(DWORD milliseconds) override
    {
        waited.push_back(milliseconds);
        return answer;
    }
    LResult Wait(HANDLE handle, DWORD milliseconds) override
    {
        waited.push_back(milliseconds);
        return answer;
    }
    LResult WaitAny(LHandleSet& set, DWORD milliseconds) override
    {
        // The handle count is added to the time, so one number shows that both arrived: a 30 ms
        // wait on 3 handles is recorded as 33.
        waited.push_back(milliseconds + set.count);
        return answer;
    }
    void SetText(const WCHAR* text) override { texts.push_back(text); }
    void SetStatusText(const WCHAR* text, uint32_t level) override { statuses.push_back({text, level}); }
    void SetProgress(double fraction) override { fractions.push_back(fraction); }
    // Both hooks add to one counter, so any hook that gets through shows as a count above 0.
    void Hook1() override { ++hooks; }
    void Hook2() override { ++hooks; }

    bool cancelled = false;
    // The result that every Sleep, Wait and WaitAny returns, kDone until a test changes it.
    LResult answer = LResult::kDone;
    std::vector<DWORD> waited;
    std::vector<std::u16string> texts;
    std::vector<Status> statuses;
    std::vector<double> fractions;
    int hooks = 0;
};

class NullProgressWaits : public testing::Test
{
protected:
    void SetUp() override
    {
        // On the fake clock, sleeps and timeouts move GetTickCount forward without real time
        // passing, so the elapsed times below are exact.
        winplat::test::UseFakeClock(true);
        // Throws away sleeps recorded before the test, so each test sees only its own.
        winplat::test::TakeRecordedSleeps();
        // A manual-reset event that starts unsignalled and is never set.
        never_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // Manual reset and signalled from the start, so it stays signalled however many waits see
        // it.
        signalled_ = CreateEventW(nullptr, TRUE, TRUE, nullptr);
        ASSERT_NE(never_, nullptr);
        ASSERT_NE(signalled_, nullptr);
    }
    void TearDown() override
    {
        CloseHandle(never_);
        CloseHandle(signalled_);
        // Puts the real clock back for the tests that follow.
        winplat::test::UseFakeClock(false);
    }

    LNullProgress progress_;
    HANDLE never_ = nullptr;
    HANDLE signalled_ = nullptr;
};

}  // namespace

TEST(Progress, ResultCodes)
{
    // Results compare by their code: 0 is done, 1 cancelled and 2 failed.
    EXPECT_EQ(LResult(0), LResult(LResult::kDone));
    EXPECT_EQ(LResult(1).GetCode(), LResult::kCancelled);
    EXPECT_NE(LResult(2), LResult(1));
    EXPECT_EQ(LResult(LResult::kFailed).GetCode(), 2);
}

TEST(Progress, ForwarderPassesEverythingButTheHooks)
{
    RecordingProgress parent;
    LProgressForwarder forwarder(&parent);
    EXPECT_FALSE(forwarder.IsCancelled());
    parent.cancelled = true;
    EXPECT_TRUE(forwarder.IsCancelled());

    for (int32_t code : {LResult::kDone, LResult::kCancelled, LResult::kFailed}) {
        parent.answer = code;
        LHandleSet set;
        set.count = 3;
        EXPECT_EQ(forwarder.Sleep(10), LResult(code));
        EXPECT_EQ(forwarder.Wait(nullptr, 20), LResult(code));
        EXPECT_EQ(forwarder.WaitAny(set, 30), LResult(code));
    }
    // Three rounds of 10, 20 and 30 + 3, one round for each result code.
    EXPECT_EQ(parent.waited, (std::vector<DWORD>{10, 20, 33, 10, 20, 33, 10, 20, 33}));

    forwarder.SetText(u"text");
    forwarder.SetStatusText(u"detail", 1);
    // SetStatus reaches the parent as a status text at level 0.
    forwarder.SetStatus(u"main");
    forwarder.SetProgress(0.25);
    forwarder.Hook1();
    forwarder.Hook2();
    EXPECT_EQ(parent.texts, std::vector<std::u16string>{u"text"});
    ASSERT_EQ(parent.statuses.size(), 2u);
    EXPECT_EQ(parent.statuses[0].level, 1u);
    EXPECT_EQ(parent.statuses[1].text, u"main");
    EXPECT_EQ(parent.statuses[1].level, 0u);
    EXPECT_EQ(parent.fractions, std::vector<double>{0.25});
    EXPECT_EQ(parent.hooks, 0) << "the hooks are not forwarded";
}

TEST(Progress, SubRangesComposeRangesAndStatusLevels)
{
    struct Range {
        double start;
        double span;
    };
    struct Case {
        std::vector<Range> ranges;  // outermost first
        double fraction;
        double reported;
        uint32_t level;
        uint32_t reported_level;
    };
    // For each range the reported value is start + fraction × span, worked from the innermost
    // range out, and each range adds 1 to the level. For the last case, 1.0 becomes 0 + 1.0 × 0.5
    // = 0.5, then 0.5 + 0.5 × 0.5 = 0.75, then 0 + 0.75 × 0.5 = 0.375, and level 3 becomes 6.
    const Case cases[] = {
        {{}, 0.5, 0.5, 0, 0},
        {{{0.2, 0.8}}, 0.5, 0.6, 0, 1},
        {{{0.2, 0.8}}, 0.0, 0.2, 1, 2},
        {{{0.2, 0.8}}, 1.0, 1.0, 0, 1},
        {{{0.2, 0.8}, {0.5, 0.5}}, 0.5, 0.8, 0, 2},   // 0.2 + (0.5 + 0.25) x 0.8
        {{{0.0, 0.5}, {0.5, 0.5}, {0.0, 0.5}}, 1.0, 0.375, 3, 6},
    };
    for (const Case& c : cases) {
        RecordingProgress root;
        // Each sub-range points at the one made before it; emplace_back on a deque never moves the
        // elements already in it, as a vector could.
        std::deque<LSubRangeProgress> chain;  // each element stays where it is made
        LProgress* top = &root;
        for (const Range& r : c.ranges) {
            chain.emplace_back(top, r.start, r.span);
            top = &chain.back();
        }
        top->SetProgress(c.fraction);
        top->SetStatusText(u"Encoding JPEG image", c.level);
        // Set only after the progress and the status have been sent, so they affect nothing but
        // the wait and the cancel check below.
        root.answer = LResult::kCancelled;
        root.cancelled = true;
        EXPECT_EQ(top->Sleep(5), LResult(LResult::kCancelled)) << "waits pass the whole chain";
        EXPECT_TRUE(top->IsCancelled());
        top->Hook1();
        ASSERT_EQ(root.fractions.size(), 1u);
        EXPECT_DOUBLE_EQ(root.fractions[0], c.reported) << c.ranges.size() << " ranges";
        ASSERT_EQ(root.statuses.size(), 1u);
        EXPECT_EQ(root.statuses[0].level, c.reported_level);
        EXPECT_EQ(root.statuses[0].text, u"Encoding JPEG image");
        // Without a range, top is the root itself and the hook lands directly on it.
        EXPECT_EQ(root.hooks, c.ranges.empty() ? 1 : 0) << "a sub-range keeps the hooks";
    }
}

TEST(Progress, FormattedTexts)
{
    RecordingProgress root;
    LSubRangeProgress sub(&root, 0.0, 1.0);
    // Sent through the sub-range, so level 0 arrives as 1.
    sub.SetStatusTextFormat(0, u"Page %d of %d", 3, 12);
    // The test expects 0.125 to be written as "0.13".
    sub.SetTextFormat(u"%s: %.2f", u"Scale", 0.125);
    ASSERT_EQ(root.statuses.size(), 1u);
    EXPECT_EQ(root.statuses[0].text, u"Page 3 of 12");
    EXPECT_EQ(root.statuses[0].level, 1u);
    EXPECT_EQ(root.texts, std::vector<std::u16string>{u"Scale: 0.13"});

    std::u16string long_name(9000, u'n');
    // Called on the root directly, so level 2 arrives unchanged.
    root.SetStatusTextFormat(2, u"%s", long_name.c_str());
    ASSERT_EQ(root.statuses.size(), 2u);
    // 8191 characters plus the terminator fill the 8192.
    EXPECT_EQ(root.statuses[1].text, std::u16string(8191, u'n')) << "cut to fit 8192 characters";
    EXPECT_EQ(root.statuses[1].level, 2u);
}

TEST_F(NullProgressWaits, NeverCancelsAndSleepsOnTheClock)
{
    EXPECT_FALSE(progress_.IsCancelled());
    DWORD start = GetTickCount();
    EXPECT_EQ(progress_.Sleep(250), LResult(LResult::kDone));
    // The sleep reached the platform once, with the full 250 ms.
    EXPECT_EQ(winplat::test::TakeRecordedSleeps(), std::vector<DWORD>{250});
    EXPECT_EQ(GetTickCount() - start, 250u);
    progress_.SetText(u"ignored");
    progress_.SetStatus(u"ignored");
    progress_.SetProgress(0.5);
}

TEST_F(NullProgressWaits, WaitIsDoneUnlessItTimesOut)
{
    struct Case {
        HANDLE handle;
        DWORD milliseconds;
        int32_t result;
        DWORD elapsed;
    };
    const Case cases[] = {
        {signalled_, 1000, LResult::kDone, 0},
        {never_, 1000, LResult::kFailed, 1000},
        {never_, 0, LResult::kFailed, 0},
        {reinterpret_cast<HANDLE>(0x7777), 1000, LResult::kDone, 0},  // a failed wait counts as done
    };
    for (const Case& c : cases) {
        DWORD start = GetTickCount();
        EXPECT_EQ(progress_.Wait(c.handle, c.milliseconds), LResult(c.result)) << c.milliseconds;
        // Only a timeout moves the clock, and then by the whole wait; a signalled handle or a
        // failed wait moves it by 0.
        EXPECT_EQ(GetTickCount() - start, c.elapsed);
    }
}

TEST_F(NullProgressWaits, WaitAnyIsDoneOnlyForASignalledHandle)
{
    LHandleSet set;
    set.handles[0] = never_;
    set.handles[1] = signalled_;
    set.count = 2;
    // Done because the second handle is signalled, even though the first never is.
    EXPECT_EQ(progress_.WaitAny(set, 1000), LResult(LResult::kDone));

    // Only never_ is left in the set, so this wait can end only by timing out.
    set.count = 1;
    DWORD start = GetTickCount();
    EXPECT_EQ(progress_.WaitAny(set, 1000), LResult(LResult::kFailed)) << "timeout";
    EXPECT_EQ(GetTickCount() - start, 1000u);

    // Input for the thread ends the wait at once, and is left in the queue.
    MSG msg;
    // Makes sure the thread has a message queue, which PostThreadMessageW needs before it can
    // succeed.
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    ASSERT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_USER + 7, 0, 0));
    start = GetTickCount();
    // Failed, and 0 ms elapsed, although 5000 ms were allowed.
    EXPECT_EQ(progress_.WaitAny(set, 5000), LResult(LResult::kFailed));
    EXPECT_EQ(GetTickCount() - start, 0u);
    // The posted message is still in the queue: the wait did not take it out.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 7));
}

TEST_F(NullProgressWaits, WaitAnyOnAFullSetFailsAtOnce)
{
    LHandleSet set;
    for (HANDLE& h : set.handles)
        h = signalled_;
    set.count = 64;  // more than the message wait takes
    DWORD start = GetTickCount();
    EXPECT_EQ(progress_.WaitAny(set, 1000), LResult(LResult::kFailed));
    EXPECT_EQ(GetTickCount() - start, 0u);
    // LMsgWaitForAny refuses 64 handles in the same way, without waiting.
    EXPECT_FALSE(LMsgWaitForAny(set, 1000));

    // 63 handles plus the message input come to 64, the most one wait can take.
    set.count = 63;
    EXPECT_EQ(progress_.WaitAny(set, 1000), LResult(LResult::kDone));
    // signalled_ is a manual-reset event, so it is still signalled after the waits above.
    EXPECT_TRUE(LWaitForObject(signalled_, 0));
}
