// Threads (CreateThread, suspension, priorities) and windows of classes:
// ownership by thread, stored values, posting from other threads.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "winplat/testing.h"
#include "winplat/threads.h"
#include "winplat/window_classes.h"
#include "winplat/winplat.h"

namespace {

// The fields are atomic because the new thread writes them while the test thread reads them.
struct RoutineRecord {
    std::atomic<int> runs{0};
    std::atomic<DWORD> seenId{0};
};

DWORD WINAPI CountingRoutine(LPVOID parameter)
{
    auto* record = static_cast<RoutineRecord*>(parameter);
    // The routine stores the id it runs under, so the test can compare it with the id that
    // CreateThread returned.
    record->seenId = GetCurrentThreadId();
    ++record->runs;
    // The value 42 becomes the thread's exit code.
    return 42;
}

// While this is set, the procedure records every message it receives. While it is null, nothing is
// recorded.
std::vector<UINT>* g_messages = nullptr;

LRESULT CALLBACK RecordingProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (g_messages)
        g_messages->push_back(message);
    // WM_USER is answered with wparam + lparam, so a dispatch result shows that this procedure
    // ran. For example, 40 + 2 gives the 42 checked below.
    return message == WM_USER ? static_cast<LRESULT>(wparam + lparam) : DefWindowProcW(window, message, wparam, lparam);
}

HINSTANCE Instance() { return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(0x7000)); }

ATOM RegisterTestClass(const WCHAR* name, int extra)
{
    WNDCLASSW c{};
    c.lpfnWndProc = &RecordingProcedure;
    // The extra window bytes are what make GWLP offsets from 0 upward usable. The class test asks
    // for 8.
    c.cbWndExtra = extra;
    c.hInstance = Instance();
    c.lpszClassName = name;
    return RegisterClassW(&c);
}

}  // namespace

TEST(Threads, SuspendedThreadRunsOnlyAfterResumeAndItsHandleSignalsTheEnd)
{
    RoutineRecord record;
    DWORD id = 0;
    // A suspended thread has not run its routine yet: its handle is unsignalled and its exit code
    // is STILL_ACTIVE.
    HANDLE thread = CreateThread(nullptr, 0, &CountingRoutine, &record, CREATE_SUSPENDED, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    DWORD code = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(record.runs.load(), 0);

    // ResumeThread answers the suspend count as it was before the call, so 1 means this call let
    // the thread run.
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(record.runs.load(), 1);
    EXPECT_EQ(record.seenId.load(), id);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    // After the thread has ended, the count is 0, and once the handle is closed the call gives -1
    // with ERROR_INVALID_HANDLE.
    EXPECT_EQ(ResumeThread(thread), 0u);
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_EQ(ResumeThread(thread), static_cast<DWORD>(-1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Threads, HandleClosedWhileTheThreadRunsLeavesItRunning)
{
    RoutineRecord record;
    HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    // Gate holds both values so that the capture-free lambda can serve as the thread routine.
    struct Gate {
        HANDLE event;
        RoutineRecord* record;
    } gate{event, &record};
    HANDLE thread = CreateThread(
        nullptr, 0,
        [](LPVOID p) -> DWORD {
            auto* g = static_cast<Gate*>(p);
            WaitForSingleObject(g->event, INFINITE);
            ++g->record->runs;
            return 0;
        },
        &gate, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The handle is closed while the thread still blocks on the event. Setting the event lets the
    // thread finish, and the loop spins until it has counted its run.
    ASSERT_TRUE(CloseHandle(thread));
    SetEvent(event);
    while (record.runs.load() == 0)
        std::this_thread::yield();
    CloseHandle(event);
}

TEST(Threads, PrioritiesAreRecordedAndCheckedByLevel)
{
    RoutineRecord record;
    HANDLE thread = CreateThread(nullptr, 0, &CountingRoutine, &record, CREATE_SUSPENDED, nullptr);
    ASSERT_NE(thread, nullptr);
    // A new thread starts at normal priority.
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_NORMAL);
    struct Case {
        int priority;
        bool accepted;
    } cases[] = {
        {THREAD_PRIORITY_LOWEST, true}, {THREAD_PRIORITY_HIGHEST, true}, {THREAD_PRIORITY_IDLE, true},
        {THREAD_PRIORITY_TIME_CRITICAL, true}, {3, false}, {-3, false}, {THREAD_PRIORITY_BELOW_NORMAL, true},
    };
    // expected follows the last value that was accepted. The refused values 3 and -3 leave the
    // priority unchanged.
    int expected = THREAD_PRIORITY_NORMAL;
    for (const Case& c : cases) {
        EXPECT_EQ(SetThreadPriority(thread, c.priority) != FALSE, c.accepted) << c.priority;
        if (c.accepted)
            expected = c.priority;
        EXPECT_EQ(GetThreadPriority(thread), expected) << c.priority;
    }
    // The current-thread pseudo-handle works for both setting and reading the priority.
    EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
    EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    // An event is not a thread, so setting its priority fails and reading it gives
    // THREAD_PRIORITY_ERROR_RETURN.
    EXPECT_FALSE(SetThreadPriority(event, THREAD_PRIORITY_NORMAL));
    EXPECT_EQ(GetThreadPriority(event), THREAD_PRIORITY_ERROR_RETURN);
    // The thread is resumed and waited for, so it ends before record goes out of scope.
    ResumeThread(thread);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    CloseHandle(event);
}

TEST(ClassWindows, ClassesRegisterOncePerInstanceAndWindowsKeepTheirValues)
{
    ATOM atom = RegisterTestClass(u"VellumProbe", 8);
    ASSERT_NE(atom, 0);
    // Class names are compared without regard to case, so "VELLUMPROBE" collides with the first
    // class.
    EXPECT_EQ(RegisterTestClass(u"VELLUMPROBE", 8), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"", 0, 0, 0, 0, 0, nullptr, nullptr, Instance(), nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));

    // The lowercase name still finds the class. Passing HWND_MESSAGE as the parent is accepted.
    HWND window = CreateWindowExW(0, u"vellumprobe", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Instance(), nullptr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    // Passing the atom in place of a name pointer finds the same class and makes a second,
    // distinct window.
    HWND byAtom = CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(atom)), u"", 0, 0, 0, 0, 0,
                                  nullptr, nullptr, Instance(), nullptr);
    ASSERT_NE(byAtom, nullptr);
    EXPECT_NE(byAtom, window);

    // SetWindowLongPtrW returns the previous value, which is 0 for a new window. Values are kept
    // per window, not per class.
    EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 0x1234), 0);
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0x1234);
    EXPECT_EQ(GetWindowLongPtrW(byAtom, GWLP_USERDATA), 0);
    // GWLP_WNDPROC reads back the class's procedure.
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&RecordingProcedure));
    struct Case {
        int index;
        bool valid;
    } cases[] = {{0, true}, {1, false}, {8, false}, {-100, false}};
    for (const Case& c : cases) {
        SetLastError(0);
        SetWindowLongPtrW(window, c.index, 77);
        // Validity is judged by the last error: a valid index leaves it at 0, and only a valid
        // index reads back 77.
        EXPECT_EQ(GetLastError() == 0, c.valid) << c.index;
        EXPECT_EQ(GetWindowLongPtrW(window, c.index), c.valid ? 77 : 0) << c.index;
    }
    // A window belongs to the thread that created it.
    EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());

    std::vector<UINT> messages;
    // Once recording starts, destroying the window sends exactly one message, WM_DESTROY.
    g_messages = &messages;
    EXPECT_TRUE(DestroyWindow(window));
    EXPECT_EQ(messages, std::vector<UINT>{WM_DESTROY});
    EXPECT_FALSE(IsWindow(window));
    // A destroyed window is gone: a second destroy and any read from it fail with
    // ERROR_INVALID_WINDOW_HANDLE.
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    g_messages = nullptr;
    EXPECT_TRUE(DestroyWindow(byAtom));
}

TEST(ClassWindows, PostsFromAnotherThreadReachTheOwnersQueueAndWakeItsWait)
{
    ASSERT_NE(RegisterTestClass(u"VellumPosts", 0), 0);
    HWND window = CreateWindowExW(0, u"VellumPosts", u"", 0, 0, 0, 0, 0, nullptr, nullptr, Instance(), nullptr);
    ASSERT_NE(window, nullptr);
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);  // older input is seen

    std::atomic<bool> destroyRefused{false};
    // The poster posts WM_USER with 40 and 2. It then tries to destroy the window, which must fail
    // with ERROR_ACCESS_DENIED because the test thread owns the window.
    std::thread poster([&] {
        EXPECT_TRUE(PostMessageW(window, WM_USER, 40, 2));
        destroyRefused = !DestroyWindow(window) && GetLastError() == ERROR_ACCESS_DENIED;
    });
    // Only the post ends this wait.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
    poster.join();
    EXPECT_TRUE(destroyRefused.load());

    ASSERT_TRUE(PeekMessageW(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, window);
    std::vector<UINT> messages;
    g_messages = &messages;
    // The dispatch answers 40 + 2 and records only WM_USER.
    EXPECT_EQ(DispatchMessageW(&msg), 42);
    EXPECT_EQ(messages, std::vector<UINT>{WM_USER});

    // A message queued before the window went stays, and reaches nobody.
    ASSERT_TRUE(PostMessageW(window, WM_USER, 1, 1));
    // The window is destroyed while a message for it is still queued. The message can still be
    // removed, but dispatching it returns 0 without calling the procedure.
    ASSERT_TRUE(DestroyWindow(window));
    messages.clear();
    ASSERT_TRUE(PeekMessageW(&msg, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(DispatchMessageW(&msg), 0);
    EXPECT_EQ(messages, std::vector<UINT>{});
    g_messages = nullptr;

    // Posting to a destroyed window fails.
    EXPECT_FALSE(PostMessageW(window, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST(ClassWindows, TimersAreKilledOnce)
{
    ASSERT_NE(RegisterTestClass(u"VellumTimers", 0), 0);
    HWND window = CreateWindowExW(0, u"VellumTimers", u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Instance(), nullptr);
    ASSERT_NE(window, nullptr);
    // SetTimer with a window answers the id it was given.
    EXPECT_EQ(SetTimer(window, 7, 100, nullptr), 7u);
    EXPECT_TRUE(KillTimer(window, 7));
    // A timer that was already killed cannot be killed again, which gives ERROR_TIMER_NOT_FOUND.
    EXPECT_FALSE(KillTimer(window, 7));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMER_NOT_FOUND));
    // No window has this handle, so SetTimer answers 0.
    EXPECT_EQ(SetTimer(reinterpret_cast<HWND>(0x77), 1, 100, nullptr), 0u);
    DestroyWindow(window);
}
