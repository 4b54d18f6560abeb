/*
 * Converts between FILETIME tick counts, their split high and low DWORD form, and host timespec
 * values. Moving between epochs adds or takes away kTicksBefore1970, and moving between units
 * scales 100-nanosecond ticks against seconds and nanoseconds.
 */
#pragma once
// FILETIME values: 100-nanosecond ticks since 1601-01-01 UTC.
#include <time.h>

#include "winplat/types.h"

namespace winplat {

// Ticks from 1601-01-01 to 1970-01-01.
constexpr LONGLONG kTicksBefore1970 = 116444736000000000LL;
constexpr LONGLONG kTicksPerSecond = 10000000LL;

// A host time as ticks; times before 1601 become 0.
inline ULONGLONG TicksFromTimespec(const struct timespec& ts)
{
    LONGLONG seconds = static_cast<LONGLONG>(ts.tv_sec);
    // −11,644,473,600 seconds is 1601-01-01, so anything earlier clamps to tick 0.
    if (seconds < -kTicksBefore1970 / kTicksPerSecond)
        return 0;
    // Nanoseconds below one tick are dropped; Unix time 0 gives 116,444,736,000,000,000.
    return static_cast<ULONGLONG>(seconds * kTicksPerSecond + kTicksBefore1970 + ts.tv_nsec / 100);
}

inline struct timespec TimespecFromTicks(ULONGLONG ticks)
{
    LONGLONG since_1970 = static_cast<LONGLONG>(ticks) - kTicksBefore1970;
    LONGLONG seconds = since_1970 / kTicksPerSecond;
    LONGLONG rest = since_1970 % kTicksPerSecond;
    // One tick before 1970 gives seconds 0 and rest −1, which becomes seconds −1 and 999,999,900
    // nanoseconds.
    if (rest < 0) {  // floor, so that the nanoseconds stay positive
        rest += kTicksPerSecond;
        --seconds;
    }
    struct timespec ts;
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>(rest * 100);
    return ts;
}

inline ULONGLONG TicksFromFileTime(const FILETIME& ft)
{
    return (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

inline FILETIME FileTimeFromTicks(ULONGLONG ticks)
{
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

}  // namespace winplat
