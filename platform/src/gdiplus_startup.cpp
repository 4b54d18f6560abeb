// GDI+ start-up tokens, the running state and the live object counts.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "gdiplus_object.h"

namespace winplat {
namespace gdiplus {
namespace {

// The arrays get one slot for each Kind value from 0 through Kind::Image.
constexpr int kKinds = static_cast<int>(Kind::Image) + 1;

struct StartupState {
    std::mutex lock;
    std::vector<ULONG_PTR> tokens;  // handed out and not yet back
    // Tokens begin at a fixed value and go up by one for each start-up, so tokens handed out in
    // one process do not repeat.
    ULONG_PTR next_token = 0x6d10;
    // The running flag is atomic, so IsRunning reads it without the mutex; it is written only
    // under the lock.
    std::atomic<bool> running{false};
    std::atomic<size_t> live[kKinds] = {};
    std::atomic<int> failing[kKinds] = {};
    std::atomic<size_t> late_disposals{0};
};

StartupState& State()
{
    static StartupState* state = new StartupState;  // outlives every static destructor
    return *state;
}

Gdiplus::Status WINAPI NotificationHook(ULONG_PTR* token)
{
    // The hook is offered only when the background thread is suppressed. It always hands back
    // token 0, and the unhook does nothing.
    if (!token)
        return Gdiplus::InvalidParameter;
    *token = 0;
    return Gdiplus::Ok;
}

void WINAPI NotificationUnhook(ULONG_PTR) {}

}  // namespace

bool IsRunning() { return State().running.load(); }

bool MayCreate(Kind kind)
{
    std::atomic<int>& failing = State().failing[static_cast<int>(kind)];
    int left = failing.load();
    // Each false result takes one unit from the failure count. On a lost race
    // compare_exchange_weak reloads left, so concurrent callers take distinct units. With a count
    // of 2, the first two calls fail and the third succeeds.
    while (left > 0) {
        if (failing.compare_exchange_weak(left, left - 1))
            return false;
    }
    return true;
}

void CountCreated(Kind kind) { ++State().live[static_cast<int>(kind)]; }
void CountDeleted(Kind kind) { --State().live[static_cast<int>(kind)]; }
void CountLateDisposal() { ++State().late_disposals; }

}  // namespace gdiplus
}  // namespace winplat

namespace Gdiplus {

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output)
{
    if (!token || !input)
        return InvalidParameter;
    // Only version 1 is accepted. An output record is required when the background thread is
    // suppressed.
    if (input->GdiplusVersion != 1)
        return UnsupportedGdiplusVersion;
    if (input->SuppressBackgroundThread && !output)
        return InvalidParameter;
    if (output) {
        bool hooks = input->SuppressBackgroundThread != FALSE;
        output->NotificationHook = hooks ? winplat::gdiplus::NotificationHook : nullptr;
        output->NotificationUnhook = hooks ? winplat::gdiplus::NotificationUnhook : nullptr;
    }
    winplat::gdiplus::StartupState& state = winplat::gdiplus::State();
    std::lock_guard<std::mutex> guard(state.lock);
    *token = state.next_token++;
    state.tokens.push_back(*token);
    state.running = true;
    return Ok;
}

void WINAPI GdiplusShutdown(ULONG_PTR token)
{
    winplat::gdiplus::StartupState& state = winplat::gdiplus::State();
    std::lock_guard<std::mutex> guard(state.lock);
    // Unknown or already-returned tokens are ignored, so calling shutdown twice is harmless.
    // Running stays true until every outstanding token is back: after two start-ups and one
    // shutdown, GDI+ is still running.
    auto it = std::find(state.tokens.begin(), state.tokens.end(), token);
    if (it == state.tokens.end())
        return;
    state.tokens.erase(it);
    state.running = !state.tokens.empty();
}

}  // namespace Gdiplus

namespace winplat {
namespace test {

size_t CountLiveGdiplusObjects(GdiplusObjectKind kind)
{
    return gdiplus::State().live[static_cast<int>(kind)].load();
}

size_t CountGdiplusLateDisposals() { return gdiplus::State().late_disposals.load(); }

int CountGdiplusStartups()
{
    gdiplus::StartupState& state = gdiplus::State();
    std::lock_guard<std::mutex> guard(state.lock);
    return static_cast<int>(state.tokens.size());
}

void FailGdiplusCreations(GdiplusObjectKind kind, int count)
{
    // Negative counts become 0. The count is replaced, not added to.
    gdiplus::State().failing[static_cast<int>(kind)] = count > 0 ? count : 0;
}

}  // namespace test
}  // namespace winplat
