// LDateTime: the fixed-form and locale texts, and reading them back.
#include "foundation/LDateTime.h"
#include "foundation/LFormatString.h"
#include "winplat/crt.h"
#include "winplat/crt_time.h"
#include "winplat/locale.h"

namespace {

// Caps each field that ParseLocaleDate collects at nine digits, so the largest value, 999999999,
// still fits in int32_t; any further digits of a longer run are skipped.
constexpr int kMostFieldDigits = 9;

// The decoded local time; false for 0 and for a time that cannot be decoded.
bool DecodeSet(const LDateTime& time, LDecodedTime& local) { return time.IsSet() && time.Decode(local); }

// Accepts a null buffer, so callers can blank whichever outputs they were given.
void Empty(WCHAR* out)
{
    if (out)
        out[0] = 0;
}

// _mktime64 reads the fields as local time; when it fails with -1, out keeps its old value and the
// answer is false.
bool ConvertFields(LDateTime& out, std::tm& fields)
{
    crt::time64_t t = crt::_mktime64(&fields);
    if (t == -1)
        return false;
    out = LDateTime(t);
    return true;
}

// Turns a year into an offset from 1900, keeping two-digit years near 1970: 24 gives 124 (2024),
// 99 gives 99 (1999), 2024 gives 124; a year from 70 to 1899 passes through unchanged.
int32_t YearsSince1900(int32_t year)
{
    if (year < 70)
        return year + 100;
    if (year >= 1900)
        return year - 1900;
    return year;
}

// Copies the decoded fields into the SYSTEMTIME that the Windows locale formatters take;
// milliseconds stay 0.
SYSTEMTIME LocalSystemTime(const LDecodedTime& local)
{
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(local.Year());
    t.wMonth = static_cast<WORD>(local.Month());
    t.wDayOfWeek = static_cast<WORD>(local.Weekday());
    t.wDay = static_cast<WORD>(local.Day());
    t.wHour = static_cast<WORD>(local.Hour());
    t.wMinute = static_cast<WORD>(local.Minute());
    t.wSecond = static_cast<WORD>(local.Second());
    return t;
}

// Writes "YYYY-MM-DD" into date, and "HH:MM:SS" or, without seconds, "HH:MM" into clock; an unset
// or undecodable time blanks both.
void FormatParts(const LDateTime& time, WCHAR* date, WCHAR* clock, bool seconds)
{
    LDecodedTime local;
    if (!DecodeSet(time, local)) {
        Empty(date);
        Empty(clock);
        return;
    }
    LFormatStringW(date, kLIsoDateSize, u"%.4d-%.2d-%.2d", local.Year(), local.Month(), local.Day());
    if (seconds)
        LFormatStringW(clock, kLIsoTimeSize, u"%.2d:%.2d:%.2d", local.Hour(), local.Minute(), local.Second());
    else
        LFormatStringW(clock, kLIsoTimeSize, u"%.2d:%.2d", local.Hour(), local.Minute());
}

}  // namespace

void LDateTime::FormatIsoParts(WCHAR* date, WCHAR* time) const { FormatParts(*this, date, time, true); }

void LDateTime::FormatIsoPartsShort(WCHAR* date, WCHAR* time) const { FormatParts(*this, date, time, false); }

// Joins the two parts with one space, e.g. "2024-05-06 07:08:09"; out holds kLDateTextSize
// characters.
void LDateTime::FormatIso(WCHAR* out) const
{
    WCHAR date[kLIsoDateSize];
    WCHAR time[kLIsoTimeSize];
    FormatIsoParts(date, time);
    LFormatStringW(out, kLDateTextSize, u"%s %s", date, time);
}

void LDateTime::FormatIsoShort(WCHAR* out) const
{
    WCHAR date[kLIsoDateSize];
    WCHAR time[kLIsoTimeSize];
    FormatIsoPartsShort(date, time);
    LFormatStringW(out, kLDateTextSize, u"%s %s", date, time);
}

void LDateTime::FormatShortDate(WCHAR* out) const
{
    LDecodedTime local;
    if (!DecodeSet(*this, local)) {
        Empty(out);
        return;
    }
    // Keeps only the last two digits of the year: 2024 gives 24, 2005 gives 5, which %.2d prints
    // as "05".
    int32_t year = local.Year() % 100;
    // Order 1 prints day/month/year, order 2 year/month/day, and any other value month/day/year;
    // ParseLocaleDate reads the fields back in these same orders.
    switch (LGetLocaleDateOrder()) {
    case 1:
        LFormatStringW(out, kLDateTextSize, u"%.2d/%.2d/%.2d", local.Day(), local.Month(), year);
        break;
    case 2:
        LFormatStringW(out, kLDateTextSize, u"%.2d/%.2d/%.2d", year, local.Month(), local.Day());
        break;
    default:
        LFormatStringW(out, kLDateTextSize, u"%.2d/%.2d/%.2d", local.Month(), local.Day(), year);
        break;
    }
}

void LDateTime::FormatTime(WCHAR* out) const
{
    LDecodedTime local;
    if (!DecodeSet(*this, local))
        return Empty(out);
    LFormatStringW(out, kLDateTextSize, u"%.2d:%.2d:%.2d", local.Hour(), local.Minute(), local.Second());
}

void LDateTime::FormatTimeShort(WCHAR* out) const
{
    LDecodedTime local;
    if (!DecodeSet(*this, local))
        return Empty(out);
    LFormatStringW(out, kLDateTextSize, u"%.2d:%.2d", local.Hour(), local.Minute());
}

void LDateTime::FormatTimeDashed(WCHAR* out) const
{
    LDecodedTime local;
    if (!DecodeSet(*this, local))
        return Empty(out);
    // Uses hyphens instead of colons between hour, minute and second.
    LFormatStringW(out, kLDateTextSize, u"%.2d-%.2d-%.2d", local.Hour(), local.Minute(), local.Second());
}

void LDateTime::FormatLocaleDate(WCHAR* out) const
{
    LDecodedTime local;
    // Only Decode is tested here, not IsSet; when it fails, a zeroed SYSTEMTIME is passed, and a
    // result of 0 or less from Windows leaves out empty.
    SYSTEMTIME t = Decode(local) ? LocalSystemTime(local) : SYSTEMTIME{};
    if (GetDateFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, out, kLDateTextSize) <= 0)
        Empty(out);
}

void LDateTime::FormatLocaleTime(WCHAR* out) const
{
    LDecodedTime local;
    SYSTEMTIME t = Decode(local) ? LocalSystemTime(local) : SYSTEMTIME{};
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &t, nullptr, out, kLDateTextSize) <= 0)
        Empty(out);
}

void LDateTime::FormatLocale(WCHAR* out) const
{
    // Both halves get full kLDateTextSize buffers because the locale formatters may fill that many
    // characters.
    WCHAR date[kLDateTextSize];
    WCHAR time[kLDateTextSize];
    FormatLocaleDate(date);
    FormatLocaleTime(time);
    LFormatStringW(out, kLDateTextSize, u"%s %s", date, time);
}

bool LDateTime::ParseIsoParts(LDateTime& out, const WCHAR* dateText, const WCHAR* timeText)
{
    // A null or empty date is not an error: it gives the unset LDateTime and true.
    if (!dateText || !dateText[0]) {
        out = LDateTime();
        return true;
    }
    // These defaults cover fields that swscanf does not reach: "2024-05" keeps day 1, and a
    // missing time means midnight.
    int32_t year = 0, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    crt::swscanf(dateText, u"%d-%d-%d", &year, &month, &day);
    if (timeText)
        crt::swscanf(timeText, u"%d:%d:%d", &hour, &minute, &second);
    std::tm fields{};
    fields.tm_year = YearsSince1900(year);
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // -1 lets _mktime64 decide whether daylight saving applies.
    fields.tm_isdst = -1;
    return ConvertFields(out, fields);
}

bool LDateTime::ParseIso(LDateTime& out, const WCHAR* text)
{
    if (!text)
        return ParseIsoParts(out, nullptr, nullptr);
    // The time starts after the ten date characters and one separator: "2024-05-06 07:08" gives
    // the time "07:08"; a text of exactly 11 characters passes an empty time, which keeps
    // midnight.
    bool hasTime = crt::wcsnlen(text, 11) >= 11;
    return ParseIsoParts(out, text, hasTime ? text + 11 : nullptr);
}

bool LDateTime::ParseLocaleDate(LDateTime& out, const WCHAR* text)
{
    int state = 0;
    int32_t fields[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    // state / 2 is the field being read (0 to 2), and state is odd while inside that field's
    // digits; once state reaches 6, no more digits are taken.
    for (const WCHAR* p = text; p && *p; ++p) {
        WCHAR c = *p;
        if (c == u'-') {
            state = 6;
        } else if (c == u'/' || c == u'\\' || c == u'.' || c == u':') {
            // Moves to the next field's even state: from 1 to 2, from 3 to 4, and after the third
            // field to 6, which ends reading; a separator before any digit skips that field, so
            // "/5/24" leaves the first field unread.
            if (state < 6)
                state = (state & 6) + 2;
        } else if (c >= u'0' && c <= u'9' && state < 6) {
            int field = state / 2;
            if ((state & 1) == 0) {
                fields[field] = c - u'0';
                digits[field] = 1;
                ++state;
            } else if (digits[field] < kMostFieldDigits) {
                fields[field] = fields[field] * 10 + (c - u'0');
                ++digits[field];
            }
        }
    }
    // State stays 0 only when the text held no digit, separator or '-', e.g. when it is null or
    // empty; out is then cleared and the parse succeeds.
    if (state == 0) {
        out = LDateTime();
        return true;
    }
    int32_t day = 1, month = 0, year = 0;
    // Fields never read keep day 1, month 0 and year 0.
    bool read[3] = {digits[0] > 0, digits[1] > 0, digits[2] > 0};
    // -1 marks a field without digits, so the order switch below keeps that field's default.
    int32_t first = read[0] ? fields[0] : -1, second = read[1] ? fields[1] : -1, third = read[2] ? fields[2] : -1;
    // Example "3/14/24" in the default order: month 3, day 14, year 24, which YearsSince1900 turns
    // into 124.
    switch (LGetLocaleDateOrder()) {
    case 1:
        if (first >= 0) day = first;
        if (second >= 0) month = second;
        if (third >= 0) year = third;
        break;
    case 2:
        if (first >= 0) year = first;
        if (second >= 0) month = second;
        if (third >= 0) day = third;
        break;
    default:
        if (first >= 0) month = first;
        if (second >= 0) day = second;
        if (third >= 0) year = third;
        break;
    }
    std::tm fields2{};
    fields2.tm_mday = day;
    fields2.tm_mon = month - 1;
    fields2.tm_year = YearsSince1900(year);
    fields2.tm_isdst = -1;
    return ConvertFields(out, fields2);
}

bool LIsValidIsoDate(const WCHAR* text)
{
    // An empty text counts as valid here, unlike in LIsValidIsoDateTime.
    if (!text || !text[0])
        return true;
    int32_t year = 0, month = 0, day = 0;
    crt::swscanf(text, u"%d-%d-%d", &year, &month, &day);
    // Years are limited to 1970 through 2038; "2024-02-30" fails on LDaysInMonth.
    return year >= 1970 && year <= 2038 && month >= 1 && month <= 12 && day >= 1 && day <= LDaysInMonth(year, month);
}

bool LIsValidIsoDateTime(const WCHAR* text)
{
    if (!text || !text[0])
        return false;
    // The time fields start at -1, so a text holding only a date fails the hour test.
    int32_t year = 0, month = 0, day = 0, hour = -1, minute = -1, second = -1;
    crt::swscanf(text, u"%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    bool date = year >= 1970 && year <= 2038 && month >= 1 && month <= 12 && day >= 1 &&
                day <= LDaysInMonth(year, month);
    return date && hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}
