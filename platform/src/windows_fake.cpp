// Windows without a screen: records behind handles, the per-thread active
// window, and the record of the calls that order and focus windows.
#include <map>
#include <mutex>

#include "call_recorder.h"
#include "class_windows.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/windows.h"

namespace winplat {
namespace {

// What a fake window keeps: its parent, its text, its dialog procedure and whether it is topmost.
struct Window {
    HWND parent = nullptr;
    std::u16string text;
    DLGPROC procedure = nullptr;
    bool topmost = false;
};

struct WindowTable {
    std::mutex lock;
    std::map<HWND, Window> windows;
    // Handles step by 2 from this value (0x10010, 0x10012, and so on) and are never reused.
    ULONG_PTR next = 0x10010;  // handles look like Windows' small even numbers
};

WindowTable& Table()
{
    static WindowTable* table = new WindowTable;  // outlives static destructors
    return *table;
}

CallRecorder<WindowCall>& Calls()
{
    static CallRecorder<WindowCall>* calls = new CallRecorder<WindowCall>;
    return *calls;
}

// Each thread keeps its own active and focus window.
thread_local HWND t_active = nullptr;
thread_local HWND t_focus = nullptr;

// A null handle never exists.
bool Exists(HWND window)
{
    WindowTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return window && table.windows.count(window) != 0;
}

}  // namespace

// The parent is stored as given, without checking that it exists.
HWND CreateFakeWindow(HWND parent, const WCHAR* text, DLGPROC procedure)
{
    WindowTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    HWND handle = reinterpret_cast<HWND>(table.next);
    table.next += 2;
    Window& window = table.windows[handle];
    window.parent = parent;
    window.text = RecordedText(text);
    window.procedure = procedure;
    return handle;
}

// An unknown window gets no call, and the result is 0.
INT_PTR SendDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DLGPROC procedure = nullptr;
    {
        WindowTable& table = Table();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.windows.find(window);
        if (it != table.windows.end())
            procedure = it->second.procedure;
    }
    // The procedure runs without the lock: it may call the window functions.
    return procedure ? procedure(window, message, wParam, lParam) : 0;
}

std::vector<WindowCall> TakeWindowCalls() { return Calls().Take(); }

}  // namespace winplat

HWND GetActiveWindow() { return winplat::t_active; }

// A null window clears the calling thread's active window. The call returns the window that was
// active before.
HWND SetActiveWindow(HWND window)
{
    if (window && !winplat::Exists(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND before = winplat::t_active;
    winplat::t_active = window;
    return before;
}

// An unknown window sets an error. A known window with no parent also returns null, but sets no
// error.
HWND GetParent(HWND window)
{
    winplat::WindowTable& table = winplat::Table();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.windows.find(window);
    if (it == table.windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return it->second.parent;
}

// True for windows in either table: the fake windows here, or the windows of classes.
BOOL IsWindow(HWND window) { return winplat::Exists(window) || winplat::IsClassWindow(window) ? TRUE : FALSE; }

BOOL SetWindowPos(HWND window, HWND insertAfter, int, int, int, int, UINT flags)
{
    // The call is recorded even when it fails, and then its topmost stays false.
    winplat::WindowCall call{"SetWindowPos", window, insertAfter, flags, false};
    {
        winplat::WindowTable& table = winplat::Table();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.windows.find(window);
        if (it == table.windows.end()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            winplat::Calls().Record(call);
            return FALSE;
        }
        // Only HWND_TOPMOST and HWND_NOTOPMOST change the topmost state, and only without
        // SWP_NOZORDER. The record keeps the state after the call.
        if (!(flags & SWP_NOZORDER)) {
            if (insertAfter == HWND_TOPMOST)
                it->second.topmost = true;
            else if (insertAfter == HWND_NOTOPMOST)
                it->second.topmost = false;
        }
        call.topmost = it->second.topmost;
    }
    winplat::Calls().Record(call);
    return TRUE;
}

BOOL BringWindowToTop(HWND window)
{
    // Existence is tested before recording. The call is recorded whether or not the window exists.
    bool exists = winplat::Exists(window);
    winplat::Calls().Record(winplat::WindowCall{"BringWindowToTop", window, nullptr, 0, false});
    if (!exists) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HWND SetFocus(HWND window)
{
    // The call is recorded before the window is checked, so failed calls appear in the record too.
    winplat::Calls().Record(winplat::WindowCall{"SetFocus", window, nullptr, 0, false});
    if (window && !winplat::Exists(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    HWND before = winplat::t_focus;
    winplat::t_focus = window;
    return before;
}

HWND GetFocus() { return winplat::t_focus; }

BOOL DestroyWindow(HWND window)
{
    bool erased;
    {
        winplat::WindowTable& table = winplat::Table();
        std::lock_guard<std::mutex> guard(table.lock);
        erased = table.windows.erase(window) != 0;
    }
    // A handle not among the fake windows is passed on to DestroyClassWindow, whose answer is
    // returned.
    if (!erased)
        return winplat::DestroyClassWindow(window);
    // Only the calling thread's active and focus windows are cleared. Other threads may still hold
    // the destroyed handle.
    if (winplat::t_active == window)
        winplat::t_active = nullptr;
    if (winplat::t_focus == window)
        winplat::t_focus = nullptr;
    return TRUE;
}
