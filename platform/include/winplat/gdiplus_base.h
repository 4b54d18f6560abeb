#pragma once
// GDI+ start-up and shutdown and the status values every GDI+ call answers.
//
// Contract:
// - Every flat function (gdiplus_flat.h) answers GdiplusNotInitialized while
//   GDI+ is not running, whatever its arguments; the C++ objects built then
//   hold no native object and report that status through GetLastStatus.
// - GdiplusStartup may be called again while GDI+ runs: each call hands out a
//   token of its own, and GDI+ runs until every token has been handed back to
//   GdiplusShutdown. A token not handed out (or handed back twice) is ignored.
// - Objects made while GDI+ ran may always be deleted, also after the last
//   shutdown (their memory belongs to the platform); every other call on them
//   then answers GdiplusNotInitialized.
// - Objects are not locked: one object is used by one thread at a time.
#include "winplat/types.h"

namespace Gdiplus {

typedef float REAL;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
    ProfileNotFound = 21
};
typedef Status GpStatus;

enum DebugEventLevel {
    DebugEventLevelFatal = 0,
    DebugEventLevelWarning = 1
};

typedef void(WINAPI* DebugEventProc)(DebugEventLevel level, CHAR* message);
typedef Status(WINAPI* NotificationHookProc)(ULONG_PTR* token);
typedef void(WINAPI* NotificationUnhookProc)(ULONG_PTR token);

// What the caller asks of GDI+. Only version 1 is offered. The debug callback
// is kept but never called: the platform has no debug events.
struct GdiplusStartupInput {
    UINT32 GdiplusVersion;
    DebugEventProc DebugEventCallback;
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;

    GdiplusStartupInput(DebugEventProc debugEventCallback = nullptr,
                        BOOL suppressBackgroundThread = FALSE,
                        BOOL suppressExternalCodecs = FALSE)
        : GdiplusVersion(1),
          DebugEventCallback(debugEventCallback),
          SuppressBackgroundThread(suppressBackgroundThread),
          SuppressExternalCodecs(suppressExternalCodecs)
    {
    }
};
static_assert(sizeof(GdiplusStartupInput) == 24, "GdiplusStartupInput layout on 64-bit Windows");

// Filled when the caller suppresses the background thread: the hook pair the
// caller then runs itself. The platform has no background work, so the hook
// answers Ok with a token of 0 and the unhook does nothing.
struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
};
static_assert(sizeof(GdiplusStartupOutput) == 16, "GdiplusStartupOutput layout on 64-bit Windows");

// Starts GDI+ (or adds one more start-up while it runs) and hands out a
// non-zero token. InvalidParameter without a token or input, or when the
// background thread is suppressed without an output to fill;
// UnsupportedGdiplusVersion for a version other than 1.
Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                             GdiplusStartupOutput* output);

// Hands a start-up token back; GDI+ stops when the last one is back.
void WINAPI GdiplusShutdown(ULONG_PTR token);

// The failure record every GDI+ C++ object keeps: each call stores a status
// other than Ok; GetLastStatus hands the last one out and forgets it.
class GdiplusObjectStatus
{
public:
    Status GetLastStatus() const
    {
        Status status = lastResult;
        lastResult = Ok;
        return status;
    }

protected:
    explicit GdiplusObjectStatus(Status status = Ok) : lastResult(status) {}
    Status SetStatus(Status status) const
    {
        if (status != Ok)
            lastResult = status;
        return status;
    }

    // The end of every Clone: records the status of the native copy and
    // wraps the copy through `wrap` (a call of the class's own constructor);
    // the copy is deleted again when the wrapper cannot be allocated.
    template <typename Native, typename Wrap>
    auto AdoptClone(Status status, Native* clone, Status(WINAPI* release)(Native*), Wrap wrap) const
        -> decltype(wrap(clone))
    {
        if (SetStatus(status) != Ok)
            return nullptr;
        auto result = wrap(clone);
        if (!result) {
            release(clone);
            SetStatus(OutOfMemory);
        }
        return result;
    }

    mutable Status lastResult;
};

}  // namespace Gdiplus
