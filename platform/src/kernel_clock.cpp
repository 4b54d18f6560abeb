// Sleep and the tick count, with the test clock that records sleeps and
// moves on instead of waiting.
#include <sched.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <mutex>
#include <vector>

#include "kernel_clock.h"
#include "test_state.h"
#include "winplat/kernel.h"
#include "winplat/testing.h"

namespace {

// State shared by every thread, guarded by its one mutex. When on, Sleep and the tick count use
// now instead of the host clock, and each Sleep argument is appended to sleeps.
struct FakeClock {
    std::mutex lock;
    bool on = false;
    ULONGLONG now = 0;
    std::vector<DWORD> sleeps;
};

FakeClock& Clock()
{
    static FakeClock clock;
    return clock;
}

ULONGLONG MonotonicMilliseconds()
{
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Example: 2 s and 500000000 ns give 2500 ms.
    return static_cast<ULONGLONG>(ts.tv_sec) * 1000u + static_cast<ULONGLONG>(ts.tv_nsec) / 1000000u;
}

// The tick count starts near zero when the platform starts, as after boot.
const ULONGLONG g_start = MonotonicMilliseconds();

}  // namespace

// With the fake clock on, the sleep is recorded and now moves forward at once. The lock is
// released before any real sleep, so other threads can still use the clock.
void Sleep(DWORD milliseconds)
{
    {
        FakeClock& clock = Clock();
        std::lock_guard<std::mutex> guard(clock.lock);
        if (clock.on) {
            clock.sleeps.push_back(milliseconds);
            clock.now += milliseconds;
            return;
        }
    }
    // A zero sleep gives up the rest of the time slice instead of sleeping.
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // INFINITE sleeps forever, as on Windows; nanosleep takes it in pieces.
    struct timespec ts;
    // Example: 1500 ms gives 1 s and 500000000 ns.
    ts.tv_sec = milliseconds / 1000;
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // nanosleep writes the time left back into ts, so a sleep cut short by a signal resumes for
    // only what remains.
    while (nanosleep(&ts, &ts) != 0) {
    }
}

ULONGLONG GetTickCount64()
{
    FakeClock& clock = Clock();
    std::lock_guard<std::mutex> guard(clock.lock);
    if (clock.on)
        return clock.now;
    return MonotonicMilliseconds() - g_start;
}

// Truncated to 32 bits, so the value wraps about every 49.7 days of uptime.
DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }

DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }

namespace winplat {
extern thread_local DWORD t_thread_id_override;
}

DWORD GetCurrentThreadId()
{
    // A non-zero override for the calling thread takes precedence over the host thread id.
    return winplat::t_thread_id_override ? winplat::t_thread_id_override : static_cast<DWORD>(syscall(SYS_gettid));
}

namespace winplat {

bool FakeClockPassTime(DWORD milliseconds)
{
    FakeClock& clock = Clock();
    std::lock_guard<std::mutex> guard(clock.lock);
    if (!clock.on)
        return false;
    clock.now += milliseconds;
    return true;
}

namespace test {

// Clears the recorded sleeps but keeps now; ResetFakeClock also sets now back to zero.
void UseFakeClock(bool on)
{
    FakeClock& clock = Clock();
    std::lock_guard<std::mutex> guard(clock.lock);
    clock.on = on;
    clock.sleeps.clear();
}

// Moves now forward even while the clock is off, unlike FakeClockPassTime, which refuses then.
void AdvanceClock(DWORD milliseconds)
{
    FakeClock& clock = Clock();
    std::lock_guard<std::mutex> guard(clock.lock);
    clock.now += milliseconds;
}

std::vector<DWORD> TakeRecordedSleeps()
{
    FakeClock& clock = Clock();
    std::lock_guard<std::mutex> guard(clock.lock);
    std::vector<DWORD> taken;
    // The swap leaves the record empty, so each sleep is handed out only once.
    taken.swap(clock.sleeps);
    return taken;
}

}  // namespace test

void test_state::ResetFakeClock()
{
    FakeClock& clock = Clock();
    std::lock_guard<std::mutex> guard(clock.lock);
    clock.on = false;
    clock.now = 0;
    clock.sleeps.clear();
}

}  // namespace winplat
