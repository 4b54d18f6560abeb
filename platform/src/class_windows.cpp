// Window classes and the windows made from them: the two tables, creation,
// destruction and the window's stored values.
#include "class_windows.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "message_queue.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/windows.h"

namespace winplat {
namespace {

// More extra bytes than any class of ours asks for are refused.
constexpr int kMostExtraBytes = 4096;

// A registered class. Its atom is 0xC000 plus its place in the class table, so the first class
// gets 0xC000 and the third 0xC002.
struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    HINSTANCE instance = nullptr;
    WNDPROC procedure = nullptr;
    int window_extra = 0;
};

// One window's record, keyed by its handle in Tables::windows. procedure starts as the class's and
// instance as the creator's, and both change only through SetWindowLongPtrW; extra holds the
// class's window_extra bytes, zeroed at creation.
struct ClassWindow {
    const WindowClass* window_class = nullptr;
    WNDPROC procedure = nullptr;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;
    DWORD owner_thread = 0;
    LONG_PTR user_data = 0;
    std::vector<BYTE> extra;
};

// Both tables share one lock; each function here that reads or changes them takes it, except
// FindClass, which expects its caller to hold it.
struct Tables {
    std::mutex lock;
    std::vector<WindowClass*> classes;  // never removed: windows point at them
    std::map<HWND, ClassWindow> windows;
    // Far from the dialog stand-in's handles, and never reused.
    ULONG_PTR next_window = 0x400010;
};

Tables& TheTables()
{
    static Tables* tables = new Tables;  // outlives static destructors
    return *tables;
}

// Class names are atoms when the pointer is a small number (MAKEINTATOM).
bool IsAtom(LPCWSTR name) { return reinterpret_cast<ULONG_PTR>(name) < 0x10000; }

// Folds only ASCII a to z to upper case, so "Edit" and "EDIT" name the same class while any other
// characters must match exactly.
char16_t Fold(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c; }

bool SameName(const std::u16string& a, LPCWSTR b)
{
    // Walks until either name ends; they match only when both end at the same place, so "Edit"
    // differs from "EditBox".
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    return i == a.size() && b[i] == 0;
}

// Under the lock.
const WindowClass* FindClass(Tables& tables, LPCWSTR name, HINSTANCE instance)
{
    // A class of the asked instance is answered at once; failing that, the first-registered class
    // of that name under another instance, and null when none matches.
    const WindowClass* other = nullptr;
    for (const WindowClass* c : tables.classes) {
        bool match = IsAtom(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                                  : SameName(c->name, name);
        if (!match)
            continue;
        if (c->instance == instance)
            return c;
        if (!other)
            other = c;
    }
    return other;
}

ATOM Register(WNDPROC procedure, int class_extra, int window_extra, HINSTANCE instance, LPCWSTR name)
{
    // Atoms (pointers below 0x10000) and empty names are refused, so a class can be registered
    // only by a text name.
    if (!procedure || !name || class_extra < 0 || window_extra < 0 || window_extra > kMostExtraBytes ||
        IsAtom(name) || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Tables& tables = TheTables();
    std::lock_guard<std::mutex> guard(tables.lock);
    // The same name may be registered again under another instance; only a repeat within one
    // instance is refused.
    for (const WindowClass* c : tables.classes) {
        if (c->instance == instance && SameName(c->name, name)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    }
    auto* added = new (std::nothrow) WindowClass;
    // At most 0x3FFF classes are kept, which holds atoms within 0xC000..0xFFFE.
    if (!added || tables.classes.size() >= 0x3FFF) {
        delete added;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    added->name = name;
    added->atom = static_cast<ATOM>(0xC000 + tables.classes.size());
    added->instance = instance;
    added->procedure = procedure;
    added->window_extra = window_extra;
    tables.classes.push_back(added);
    return added->atom;
}

// The place of a stored value; false when the index names none.
bool FindPlace(ClassWindow& window, int index, LONG_PTR** field, BYTE** extra)
{
    *field = nullptr;
    *extra = nullptr;
    // GWLP_WNDPROC and GWLP_HINSTANCE answer true with neither place set; AccessValue then tells
    // them apart by index.
    switch (index) {
    case GWLP_USERDATA:
        *field = &window.user_data;
        return true;
    case GWLP_WNDPROC:
    case GWLP_HINSTANCE:
        return true;
    default:
        // An offset must leave 8 bytes inside the extra bytes: with window_extra 16, offsets 0 to
        // 8 work and 9 fails.
        if (index < 0 || static_cast<size_t>(index) + sizeof(LONG_PTR) > window.extra.size())
            return false;
        *extra = window.extra.data() + index;
        return true;
    }
}

// Answers the stored value before the call and, when value is not null, replaces it; the read and
// the write happen under one hold of the lock.
LONG_PTR AccessValue(HWND handle, int index, const LONG_PTR* value)
{
    Tables& tables = TheTables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.windows.find(handle);
    if (it == tables.windows.end()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    ClassWindow& window = it->second;
    LONG_PTR* field;
    BYTE* extra;
    if (!FindPlace(window, index, &field, &extra)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG_PTR before = 0;
    if (field) {
        before = *field;
        if (value)
            *field = *value;
    } else if (extra) {
        // Copied bytewise because an extra-byte offset need not be aligned for a LONG_PTR.
        __builtin_memcpy(&before, extra, sizeof before);
        if (value)
            __builtin_memcpy(extra, value, sizeof *value);
    } else if (index == GWLP_WNDPROC) {
        before = reinterpret_cast<LONG_PTR>(window.procedure);
        if (value)
            window.procedure = reinterpret_cast<WNDPROC>(*value);
    } else {
        before = reinterpret_cast<LONG_PTR>(window.instance);
        if (value)
            window.instance = reinterpret_cast<HINSTANCE>(*value);
    }
    return before;
}

}  // namespace

bool IsClassWindow(HWND window)
{
    Tables& tables = TheTables();
    std::lock_guard<std::mutex> guard(tables.lock);
    return tables.windows.count(window) != 0;
}

// Answers the window's procedure and, when asked, its owner thread, under the lock; null for an
// unknown handle, which the callers below take as no window.
WNDPROC FindWindowProcedure(HWND window, DWORD* owner_thread)
{
    Tables& tables = TheTables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.windows.find(window);
    if (it == tables.windows.end())
        return nullptr;
    if (owner_thread)
        *owner_thread = it->second.owner_thread;
    return it->second.procedure;
}

BOOL DestroyClassWindow(HWND window)
{
    // Only the owning thread may destroy a window; any other thread gets ERROR_ACCESS_DENIED and
    // the window stays.
    DWORD owner = 0;
    WNDPROC procedure = FindWindowProcedure(window, &owner);
    if (!procedure) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (owner != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // The procedure runs without the lock: it may call the window functions.
    procedure(window, WM_DESTROY, 0, 0);
    // The record is erased only after WM_DESTROY returns, so the procedure can still read the
    // window's stored values while handling it.
    Tables& tables = TheTables();
    std::lock_guard<std::mutex> guard(tables.lock);
    tables.windows.erase(window);
    return TRUE;
}

}  // namespace winplat

ATOM RegisterClassW(const WNDCLASSW* window_class)
{
    if (!window_class) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return winplat::Register(window_class->lpfnWndProc, window_class->cbClsExtra, window_class->cbWndExtra,
                             window_class->hInstance, window_class->lpszClassName);
}

ATOM RegisterClassExW(const WNDCLASSEXW* window_class)
{
    if (!window_class || window_class->cbSize != sizeof(WNDCLASSEXW)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return winplat::Register(window_class->lpfnWndProc, window_class->cbClsExtra, window_class->cbWndExtra,
                             window_class->hInstance, window_class->lpszClassName);
}

HWND CreateWindowExW(DWORD, LPCWSTR class_name, LPCWSTR, DWORD, int, int, int, int, HWND parent, HMENU,
                     HINSTANCE instance, LPVOID)
{
    if (!class_name) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // The parent is checked before the class, so a bad parent fails with
    // ERROR_INVALID_WINDOW_HANDLE even when the class is also unknown.
    if (parent && parent != HWND_MESSAGE && !IsWindow(parent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The creating thread owns the window, and gets its queue now.
    winplat::CurrentThreadQueue();
    // The queue above is made even when the class lookup below then fails.
    winplat::Tables& tables = winplat::TheTables();
    std::lock_guard<std::mutex> guard(tables.lock);
    const winplat::WindowClass* window_class = winplat::FindClass(tables, class_name, instance);
    if (!window_class) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Handles go up by 2 from 0x400010 (0x400010, 0x400012, ...) and are not given out again after
    // a window is destroyed.
    HWND handle = reinterpret_cast<HWND>(tables.next_window);
    tables.next_window += 2;
    winplat::ClassWindow& window = tables.windows[handle];
    window.window_class = window_class;
    window.procedure = window_class->procedure;
    // The window keeps the instance passed to CreateWindowExW, not the class's, so a window made
    // from another instance's class reports the caller's instance.
    window.instance = instance;
    window.parent = parent;
    window.owner_thread = GetCurrentThreadId();
    window.extra.assign(static_cast<size_t>(window_class->window_extra), 0);
    return handle;
}

LONG_PTR GetWindowLongPtrW(HWND window, int index) { return winplat::AccessValue(window, index, nullptr); }

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    return winplat::AccessValue(window, index, &value);
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD process_id)
{
    DWORD owner = 0;
    // A window is recognised through its procedure, so the same lookup answers both whether it
    // exists and which thread owns it.
    if (!winplat::FindWindowProcedure(window, &owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // The process id is the current process's, since every window in the table is created by a
    // call within this process.
    if (process_id)
        *process_id = GetCurrentProcessId();
    return owner;
}
