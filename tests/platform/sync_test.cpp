// Events and the waits on kernel objects.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "kernel_names.h"
#include "kernel_object.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

// A test body runs with the fake clock on, so that every timeout is instant.
class Waits : public testing::Test
{
protected:
    // The fake clock is turned off again after each test, so that tests outside this fixture wait
    // in real time.
    void SetUp() override { winplat::test::UseFakeClock(true); }
    void TearDown() override { winplat::test::UseFakeClock(false); }
};

// NewEvent makes an unnamed event with default security.
HANDLE NewEvent(bool manual, bool initial) { return CreateEventW(nullptr, manual, initial, nullptr); }

}  // namespace

TEST_F(Waits, AutoResetEventReleasesOneWaitThenResets)
{
    // This auto-reset event starts signalled. The first zero wait takes the signal, and the second
    // times out.
    HANDLE event = NewEvent(false, true);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ASSERT_TRUE(SetEvent(event));
    ASSERT_TRUE(SetEvent(event));  // a second signal before a wait adds nothing
    // After the two SetEvent calls, one wait succeeds and the next fails, so the signals did not
    // add up.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_TRUE(CloseHandle(event));
}

TEST_F(Waits, ManualResetEventStaysSignalledUntilReset)
{
    HANDLE event = NewEvent(true, false);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(event);
    // Waits do not take the signal of a manual-reset event, so all three succeed.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ASSERT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(event);
}

TEST_F(Waits, TimeoutMovesTheFakeClockWithoutBlocking)
{
    HANDLE event = NewEvent(true, false);
    DWORD start = GetTickCount();
    // Under the fake clock, a wait that times out moves the tick count by exactly its timeout,
    // here 250.
    EXPECT_EQ(WaitForSingleObject(event, 250), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(GetTickCount() - start, 250u);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(GetTickCount() - start, 250u) << "a zero timeout only tests";
    SetEvent(event);
    // The event is already signalled, so none of the 1000 ms is added to the clock.
    EXPECT_EQ(WaitForSingleObject(event, 1000), WAIT_OBJECT_0);
    EXPECT_EQ(GetTickCount() - start, 250u) << "a satisfied wait takes no time";
    // Waits move the clock directly rather than through the recorded sleeps.
    EXPECT_TRUE(winplat::test::TakeRecordedSleeps().empty()) << "waits are not sleeps";
    CloseHandle(event);
}

TEST_F(Waits, EventSetByAnotherThreadEndsAnInfiniteWait)
{
    for (bool manual : {false, true}) {
        HANDLE event = NewEvent(manual, false);
        // The setter may run before or after the wait starts, and either way the infinite wait
        // ends.
        std::thread setter([event] { SetEvent(event); });
        EXPECT_EQ(WaitForSingleObject(event, INFINITE), WAIT_OBJECT_0);
        setter.join();
        // After the wait, a manual-reset event is still signalled, while an auto-reset one was
        // reset by that wait.
        EXPECT_EQ(WaitForSingleObject(event, 0), manual ? WAIT_OBJECT_0 : static_cast<DWORD>(WAIT_TIMEOUT))
            << "manual " << manual;
        CloseHandle(event);
    }
}

TEST_F(Waits, WaitForAnyAnswersTheLowestSignalledIndex)
{
    HANDLE events[3] = {NewEvent(false, false), NewEvent(false, false), NewEvent(false, false)};
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 40), static_cast<DWORD>(WAIT_TIMEOUT));
    // Index 2 is signalled before index 1, which shows that the answer follows index order, not
    // the order of signalling.
    SetEvent(events[2]);
    SetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    // The previous wait reset only events[1], so events[2] is still signalled and answers now.
    // After that, all three are reset.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2)
        << "only the object that satisfied the wait is taken";
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    std::thread setter([&] { SetEvent(events[0]); });
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, INFINITE), WAIT_OBJECT_0);
    setter.join();
    for (HANDLE e : events)
        CloseHandle(e);
}

TEST_F(Waits, WaitForAllTakesEveryObjectOrNone)
{
    HANDLE events[2] = {NewEvent(false, true), NewEvent(false, false)};
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, 30), static_cast<DWORD>(WAIT_TIMEOUT));
    // A wait for all that fails takes nothing, so events[0] is still signalled, and this wait
    // takes it.
    EXPECT_EQ(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0) << "a failed wait for all took the first";

    // events[0] is signalled again because the check above took its signal.
    SetEvent(events[0]);
    std::thread setter([&] { SetEvent(events[1]); });
    EXPECT_EQ(WaitForMultipleObjects(2, events, TRUE, INFINITE), WAIT_OBJECT_0);
    setter.join();
    EXPECT_EQ(WaitForMultipleObjects(2, events, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT))
        << "both auto-reset events were taken";
    for (HANDLE e : events)
        CloseHandle(e);
}

TEST_F(Waits, HandleCountsAndDuplicates)
{
    // The array holds one event more than the limit, so the count checks below can reach past the
    // limit.
    HANDLE events[MAXIMUM_WAIT_OBJECTS + 1];
    for (HANDLE& e : events)
        e = NewEvent(true, false);
    // The last of the first MAXIMUM_WAIT_OBJECTS events sits at index 63, so the answer is
    // WAIT_OBJECT_0 + 63.
    SetEvent(events[MAXIMUM_WAIT_OBJECTS - 1]);
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, events, FALSE, 0), WAIT_OBJECT_0 + 63);

    struct Case {
        DWORD count;
        BOOL all;
    };
    // A count of zero and a count one over the limit both fail with ERROR_INVALID_PARAMETER. The
    // array is valid either way, so only the count is at fault.
    for (Case c : {Case{0, FALSE}, Case{MAXIMUM_WAIT_OBJECTS + 1, FALSE}}) {
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(c.count, events, c.all, 0), WAIT_FAILED) << c.count;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }

    HANDLE twice[2] = {events[0], events[0]};
    SetEvent(events[0]);
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0) << "waiting for any allows repeats";
    SetLastError(0);
    // A wait for all refuses a repeated handle even though that event is signalled. A wait for any
    // took it above.
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    for (HANDLE e : events)
        CloseHandle(e);
}

TEST_F(Waits, HandlesThatCannotBeWaitedOnFail)
{
    // A KernelObject with nothing added can be put into the handle table but cannot be waited on.
    struct NotWaitable : winplat::KernelObject {
    };
    HANDLE closed = NewEvent(true, true);
    CloseHandle(closed);
    HANDLE plain = winplat::InsertHandle(std::make_shared<NotWaitable>());
    HANDLE good = NewEvent(true, true);
    struct Case {
        const char* what;
        HANDLE handle;
    } cases[] = {
        {"null", nullptr},
        {"closed", closed},
        {"never opened", reinterpret_cast<HANDLE>(0x7FFFFF0)},
        {"not waitable", plain},
        {"pseudo-handle", INVALID_HANDLE_VALUE},
    };
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_EQ(WaitForSingleObject(c.handle, 0), WAIT_FAILED) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << c.what;
        // A good, signalled handle comes first in the pair. The wait still fails as a whole
        // instead of answering index 0, so every handle is checked before any is taken.
        HANDLE pair[2] = {good, c.handle};
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(2, pair, FALSE, 0), WAIT_FAILED) << c.what << " after a signalled one";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << c.what;
        SetLastError(0);
        EXPECT_FALSE(SetEvent(c.handle)) << c.what;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE)) << c.what;
    }
    CloseHandle(plain);
    CloseHandle(good);
}

TEST_F(Waits, NamedEventsShareOneObjectUntilTheLastHandleCloses)
{
    // The handle count is a baseline, so the last check shows that every handle opened here was
    // closed.
    size_t open_before = winplat::test::CountOpenKernelHandles();
    HANDLE first = CreateEventW(nullptr, TRUE, FALSE, u"Vellum.Job");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Opening the same name again returns a new handle to the existing object, with
    // ERROR_ALREADY_EXISTS.
    HANDLE second = CreateEventW(nullptr, FALSE, TRUE, u"Vellum.Job");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // This call asked for an auto-reset event that starts signalled, but the existing object keeps
    // its own unsignalled manual-reset state.
    EXPECT_EQ(WaitForSingleObject(second, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "the first state stays";
    SetEvent(first);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(second, 0), WAIT_OBJECT_0) << "still the manual-reset event";

    // A name that differs only in case makes a separate object.
    HANDLE other_case = CreateEventW(nullptr, TRUE, FALSE, u"vellum.job");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "names are case-sensitive";
    EXPECT_EQ(WaitForSingleObject(other_case, 0), static_cast<DWORD>(WAIT_TIMEOUT));

    CloseHandle(first);
    CloseHandle(second);
    // Once both handles are closed, the name is free, and a new unsignalled object is made under
    // it.
    HANDLE again = CreateEventW(nullptr, TRUE, FALSE, u"Vellum.Job");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the name went with its last handle";
    EXPECT_EQ(WaitForSingleObject(again, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(again);
    CloseHandle(other_case);
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), open_before);
}

TEST_F(Waits, NameHeldByAnotherKindOfObjectIsRefused)
{
    struct Other : winplat::KernelObject {
    };
    bool existed = false;
    // A different kind of kernel object is entered under the name first. Creating an event with
    // that name then fails with ERROR_INVALID_HANDLE.
    auto other = winplat::FindOrEnterNamedObject(u"Vellum.Lock", std::make_shared<Other>(), &existed);
    SetLastError(0);
    EXPECT_EQ(CreateEventW(nullptr, TRUE, FALSE, u"Vellum.Lock"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}
