#pragma once
// LEvent: an event its owner creates (Create), waited on without limit,
// set and reset; closed with its holder.
#include "winplat/kernel.h"
#include "winplat/errors.h"
#include "winplat/sync.h"

class LEvent
{
public:
    LEvent() = default;
    ~LEvent()
    {
        if (handle)
            CloseHandle(handle);
    }
    LEvent(const LEvent&) = delete;
    LEvent& operator=(const LEvent&) = delete;

    // An unnamed event; false when it could not be made.
    bool Create(bool manualReset, bool signalled)
    {
        if (handle)
            CloseHandle(handle);
        handle = CreateEventW(nullptr, manualReset, signalled, nullptr);
        return handle != nullptr;
    }
    void Wait() { WaitForSingleObject(handle, INFINITE); }
    void Reset() { ResetEvent(handle); }
    void Set() { SetEvent(handle); }

    HANDLE handle = nullptr;
};
