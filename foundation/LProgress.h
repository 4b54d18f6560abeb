#pragma once
// LProgress: what a long operation (an encoder, a pixel loop, deflate, a
// copy) is handed to ask whether the user cancelled, to sleep or wait, and
// to report its status text and progress. Every chain of progress objects
// ends in an LNullProgress; LSubRangeProgress hands a slice of the range to
// a sub-operation.
//
// Progress objects are locals of their caller and are never deleted through
// this interface, which therefore has no virtual destructor. The virtual
// operations keep this order.
#include <cstdint>

#include "foundation/LHandleSet.h"
#include "foundation/LResult.h"
#include "winplat/types.h"

class LProgress
{
public:
    virtual bool IsCancelled() = 0;
    // Sleeping and waiting: kDone when the time passed or the handle was
    // signalled, kCancelled when the operation is to stop, kFailed on a
    // timeout (Wait, WaitAny) or a failed wait (WaitAny).
    virtual LResult Sleep(DWORD milliseconds) = 0;
    virtual LResult Wait(HANDLE handle, DWORD milliseconds) = 0;
    virtual LResult WaitAny(LHandleSet& set, DWORD milliseconds) = 0;
    // Kept in the interface, unused by the system: does nothing here.
    virtual void SetText(const WCHAR* text) {}
    // Level 0 is the main status line, level 1 a detail line under it; each
    // sub-range adds one. Does nothing here.
    virtual void SetStatusText(const WCHAR* text, uint32_t level) {}
    // fraction: 0.0 to 1.0. Does nothing here.
    virtual void SetProgress(double fraction) {}
    // Reserved; nothing calls them, and no implementation forwards them.
    virtual void Hook1() {}
    virtual void Hook2() {}

    // SetStatusText(text, 0).
    void SetStatus(const WCHAR* text);
    // Format with the runtime's bounded wide formatting (LFormatStringW) into
    // 8192 characters (the text cut to 8191), then SetText / SetStatusText.
    void SetTextFormat(const WCHAR* format, ...);
    void SetStatusTextFormat(uint32_t level, const WCHAR* format, ...);

protected:
    LProgress() = default;
    LProgress(const LProgress&) = default;
    LProgress& operator=(const LProgress&) = default;
    ~LProgress() = default;
};
