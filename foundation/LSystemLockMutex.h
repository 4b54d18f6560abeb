#pragma once
// LSystemLockMutex: a named system mutex that serialises processes by name.
#include "foundation/LStrFunctions.h"
#include "winplat/types.h"

class LSystemLockMutex
{
public:
    // The name (at most 259 characters kept).
    explicit LSystemLockMutex(const WCHAR* mutexName);
    ~LSystemLockMutex() { Unlock(); }
    LSystemLockMutex(const LSystemLockMutex&) = delete;
    LSystemLockMutex& operator=(const LSystemLockMutex&) = delete;

    // True at once when held already. Creation refused with
    // ERROR_ACCESS_DENIED is tried again every 50 ms while more than 50 ms
    // of the timeout are left. False when no mutex could be made, on a
    // timeout (the handle then closed) and on a failed wait; an abandoned
    // mutex counts as taken.
    bool Lock(DWORD timeout);
    void Unlock();
    bool IsHeld() const { return mutex != nullptr; }

    WCHAR name[kLNameSize];
    HANDLE mutex = nullptr;
};
