// FILETIME against SYSTEMTIME and local file time, by the civil calendar.
#include <time.h>

#include "winplat/crt_time.h"
#include "winplat/errors.h"
#include "winplat/file_time.h"

namespace {

// FILETIME counts 100-nanosecond ticks, so a second is 10,000,000 ticks and a day 864,000,000,000.
constexpr long long kTicksPerSecond = 10000000LL;
constexpr long long kTicksPerDay = 86400LL * kTicksPerSecond;
// Days from 1601-01-01 to 1970-01-01.
constexpr long long kDays1601To1970 = 134774;

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    // Counting the year from March puts February 29 at its end, so leap days never shift the month
    // arithmetic. Trace 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe 135080; 4 ×
    // 146097 + 135080 − 719468 = 0.
    y -= m <= 2;
    // Floor division for negative years, so era counts whole 400-year cycles of 146097 days.
    long long era = (y >= 0 ? y : y - 399) / 400;
    unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of year from March 1: month index 0 is March, and (153 × index + 2) / 5 is the days
    // before that month, e.g. index 10 (January) gives 306.
    unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Inverse of DaysFromCivil: splits the count into 400-year eras, then years, then March-based
// months.
void CivilFromDays(long long z, long long* y, unsigned* m, unsigned* d)
{
    z += 719468;
    long long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days at 4-, 100- and 400-year marks before dividing by 365, so yoe stays
    // within 0..399.
    unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp 0..9 are March to December and 10..11 January and February; those last two belong to the
    // next civil year, hence the year carry below.
    unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = static_cast<long long>(yoe) + era * 400 + (*m <= 2);
}

// 1900 is not a leap year; 2000 is.
bool IsLeap(unsigned y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

unsigned DaysInMonth(unsigned y, unsigned m)
{
    // Indexed by m − 1, so m must be 1..12; SystemTimeToFileTime checks the month before calling
    // this.
    static const unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

unsigned long long Ticks(const FILETIME* t)
{
    return static_cast<unsigned long long>(t->dwHighDateTime) << 32 | t->dwLowDateTime;
}

void SetTicks(LPFILETIME t, unsigned long long ticks)
{
    t->dwLowDateTime = static_cast<DWORD>(ticks);
    t->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
}

// The zone's offset from UTC now, in ticks (east positive).
long long CurrentBiasTicks()
{
    // Uses the zone's offset at the current moment, whatever time is being converted.
    crt::time64_t now = crt::_time64(nullptr);
    time_t host = static_cast<time_t>(now);
    struct tm local;
    // If the local time cannot be worked out, the offset is 0 and times pass through as UTC.
    if (!localtime_r(&host, &local))
        return 0;
    // tm_gmtoff is seconds east of UTC; +3600 gives 36,000,000,000 ticks.
    return static_cast<long long>(local.tm_gmtoff) * kTicksPerSecond;
}

BOOL Fail(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

}  // namespace

BOOL SystemTimeToFileTime(const SYSTEMTIME* st, LPFILETIME file_time)
{
    if (!st || !file_time)
        return Fail(ERROR_INVALID_PARAMETER);
    // The month test comes before DaysInMonth in this chain, so a bad month never reaches its
    // table. February 29 passes only in leap years.
    if (st->wYear < 1601 || st->wYear > 30827 || st->wMonth < 1 || st->wMonth > 12 || st->wDay < 1 ||
        st->wDay > DaysInMonth(st->wYear, st->wMonth) || st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 ||
        st->wMilliseconds > 999)
        return Fail(ERROR_INVALID_PARAMETER);
    // Days since 1601-01-01; for that date itself DaysFromCivil gives −134774, so days and ticks
    // are 0.
    long long days = DaysFromCivil(st->wYear, st->wMonth, st->wDay) + kDays1601To1970;
    long long ticks = days * kTicksPerDay +
                      ((st->wHour * 60LL + st->wMinute) * 60LL + st->wSecond) * kTicksPerSecond +
                      st->wMilliseconds * 10000LL;
    SetTicks(file_time, static_cast<unsigned long long>(ticks));
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME st)
{
    if (!file_time || !st)
        return Fail(ERROR_INVALID_PARAMETER);
    unsigned long long ticks = Ticks(file_time);
    // Counts of 2^63 and above are refused, so the signed days and rest below stay non-negative.
    if (ticks >= 0x8000000000000000ULL)
        return Fail(ERROR_INVALID_PARAMETER);
    long long days = static_cast<long long>(ticks / kTicksPerDay);
    long long rest = static_cast<long long>(ticks % kTicksPerDay);
    long long y;
    unsigned m, d;
    CivilFromDays(days - kDays1601To1970, &y, &m, &d);
    st->wYear = static_cast<WORD>(y);
    st->wMonth = static_cast<WORD>(m);
    st->wDay = static_cast<WORD>(d);
    // Day 0 gives 1 (Monday, with Sunday as 0); day 6 gives 0.
    st->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    // rest is under one day, so the hour is 0..23.
    st->wHour = static_cast<WORD>(rest / (3600 * kTicksPerSecond));
    st->wMinute = static_cast<WORD>(rest / (60 * kTicksPerSecond) % 60);
    st->wSecond = static_cast<WORD>(rest / kTicksPerSecond % 60);
    st->wMilliseconds = static_cast<WORD>(rest / 10000 % 1000);
    return TRUE;
}

BOOL FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_file_time)
{
    if (!file_time || !local_file_time)
        return Fail(ERROR_INVALID_PARAMETER);
    // A zone one hour east adds 36,000,000,000 ticks; a result before 1601 fails rather than
    // wrapping.
    long long ticks = static_cast<long long>(Ticks(file_time)) + CurrentBiasTicks();
    if (ticks < 0)
        return Fail(ERROR_INVALID_PARAMETER);
    SetTicks(local_file_time, static_cast<unsigned long long>(ticks));
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local_file_time, LPFILETIME file_time)
{
    if (!local_file_time || !file_time)
        return Fail(ERROR_INVALID_PARAMETER);
    // Subtracts the same current offset, so it undoes FileTimeToLocalFileTime when both run under
    // one offset.
    long long ticks = static_cast<long long>(Ticks(local_file_time)) - CurrentBiasTicks();
    if (ticks < 0)
        return Fail(ERROR_INVALID_PARAMETER);
    SetTicks(file_time, static_cast<unsigned long long>(ticks));
    return TRUE;
}
