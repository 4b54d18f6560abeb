#pragma once
// LDateTime: a point in time as seconds since 1970-01-01 00:00:00 UTC (the
// runtime's 64-bit time), 0 standing for no time at all; its conversions to
// and from the user's local calendar: fixed-form texts (year-month-day,
// hour:minute:second), the locale's texts, free-form dates in the locale's
// date order, and calendar parts. Local time follows the runtime's zone
// rules; a conversion the runtime refuses (outside 1970..3000) leaves the
// target as it was, and a time that cannot be decoded formats as 0 does.
//
// Output buffers: the ISO date kLIsoDateSize (11), the ISO time
// kLIsoTimeSize (9), everything else 260 characters. Every text is written
// bounded and terminated.
#include <cstdint>

#include "foundation/LDecodedTime.h"
#include "winplat/types.h"

constexpr int kLIsoDateSize = 11;
constexpr int kLIsoTimeSize = 9;
constexpr int kLDateTextSize = 260;

class LDateTime
{
public:
    LDateTime() = default;
    explicit LDateTime(int64_t seconds) : seconds_(seconds) {}

    static LDateTime Now();
    int64_t GetSeconds() const { return seconds_; }
    bool IsSet() const { return seconds_ != 0; }

    LDateTime operator+(int32_t seconds) const { return LDateTime(seconds_ + seconds); }
    LDateTime& operator+=(int32_t seconds)
    {
        seconds_ += seconds;
        return *this;
    }

    // The local time of year (00-69: 2000-2069; 70-1899: years since 1900;
    // from 1900 on as it is), month 1-12, day, hour, minute, second, with
    // the zone's daylight-saving rules, fields out of range normalised (day
    // 32 rolls into the next month, month 0 is December before). False, out
    // unchanged, when the runtime refuses it.
    static bool FromParts(LDateTime& out, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                          int32_t second);
    // This time n months on (or back), the day kept within the month
    // (31 January + 1 gives the last day of February).
    bool AddMonths(LDateTime& out, int32_t months) const;
    // The local broken-down time; false (out zero-filled) when it cannot be
    // decoded.
    bool Decode(LDecodedTime& out) const;

    // Keeps the local date (0 is first replaced by now) and sets the time
    // to secondsOfDay.
    void SetTimeOfDay(int32_t secondsOfDay);
    // When set: keeps the local date and takes hours, minutes and seconds
    // from digits separated by ':' (each field's digits after the ninth are
    // ignored, as is everything after a third ':').
    void SetTimeOfDayText(const WCHAR* text);
    // Seconds since local midnight; 0 for 0 or a time that cannot be decoded.
    int32_t GetSecondsOfDay() const;
    // 1 << weekday (Sunday 1 ... Saturday 64); 0 when it cannot be decoded.
    uint8_t GetWeekdayBit() const;
    // Local midnight of the day this module was built.
    static LDateTime GetBuildDate();
    // The build date of a compiler date text ("Mar  8 2017"); 0 for a
    // month it does not know.
    static LDateTime ParseBuildDate(const char* text);

    // Fixed forms (0 gives empty texts; the joined forms a single space).
    void FormatIsoParts(WCHAR* date, WCHAR* time) const;       // 2017-03-08, 13:05:09
    void FormatIsoPartsShort(WCHAR* date, WCHAR* time) const;  // 2017-03-08, 13:05
    void FormatIso(WCHAR* out) const;                          // 2017-03-08 13:05:09
    void FormatIsoShort(WCHAR* out) const;                     // 2017-03-08 13:05
    void FormatShortDate(WCHAR* out) const;                    // 03/08/17 in the locale's order
    void FormatTime(WCHAR* out) const;                         // 13:05:09
    void FormatTimeShort(WCHAR* out) const;                    // 13:05
    void FormatTimeDashed(WCHAR* out) const;                   // 13-05-09
    // The locale's short date, time, and both joined by a space.
    void FormatLocaleDate(WCHAR* out) const;
    void FormatLocaleTime(WCHAR* out) const;
    void FormatLocale(WCHAR* out) const;

    // An empty date text gives 0; otherwise "%d-%d-%d" and "%d:%d:%d" with
    // unread fields 2000 (a year 0), January, 1, 00:00:00. False, out
    // unchanged, when the runtime refuses the time.
    static bool ParseIsoParts(LDateTime& out, const WCHAR* dateText, const WCHAR* timeText);
    // The date at the start and the time from index 11.
    static bool ParseIso(LDateTime& out, const WCHAR* text);
    // A free-form date in the locale's order: fields separated by / \ . or
    // :, everything after '-' ignored, each field's digits after the ninth
    // ignored. No digit and no separator gives 0.
    static bool ParseLocaleDate(LDateTime& out, const WCHAR* text);

private:
    int64_t seconds_ = 0;
};

// Calendar helpers.
bool LIsLeapYear(int32_t year);
// 0 for a month outside 1..12.
int32_t LDaysInMonth(int32_t year, int32_t month);
// The user locale's date order, read once: 0 month-day-year,
// 1 day-month-year, 2 year-month-day.
int32_t LGetLocaleDateOrder();
// For tests: forget the order read, so the next call reads it again.
void LResetLocaleDateOrder();
// "" is valid; else year 1970..2038, month 1..12 and a day of that month.
bool LIsValidIsoDate(const WCHAR* text);
// A valid date and 00:00:00..23:59:59 after it; a missing or empty text, or
// one without the time, is not valid.
bool LIsValidIsoDateTime(const WCHAR* text);
// Whether a time lies in a schedule's window: not before start, before end
// (when end > 0), within [fromSeconds, toSeconds) of the day (a window with
// from > to runs across midnight), on a weekday of the mask.
bool LIsInScheduleWindow(int64_t time, int32_t secondsOfDay, uint8_t weekdayBit, int64_t start, int64_t end,
                         int32_t fromSeconds, int32_t toSeconds, uint8_t weekdayMask);
