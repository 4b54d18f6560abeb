// LDateTime: construction, calendar arithmetic and the time of day.
#include "foundation/LDateTime.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include "foundation/LSettingsText.h"
#include "winplat/crt_time.h"
#include "winplat/locale.h"

namespace {

// Each field of a free-form text keeps at most this many digits, so that it
// stays within an int32.
constexpr int kMostFieldDigits = 9;

// -1 marks the order as not yet read. Being atomic, concurrent first calls may each query the
// locale and store it, and later calls see a stored value.
std::atomic<int32_t> g_locale_order{-1};

// The year of FromParts as years since 1900.
int32_t YearsSince1900(int32_t year)
{
    // Examples: 5 gives 105 (2005), 85 stays 85 (1985), 150 stays 150 (2050), and 2017 gives 117.
    if (year < 70)
        return year + 100;
    if (year >= 1900)
        return year - 1900;
    return year;
}

bool Convert(LDateTime& out, std::tm& fields)
{
    // _mktime64 normalises the fields in place and answers -1 when it refuses them; out is
    // assigned only on success.
    crt::time64_t t = crt::_mktime64(&fields);
    if (t == -1)
        return false;
    out = LDateTime(t);
    return true;
}

}  // namespace

LDateTime LDateTime::Now() { return LDateTime(crt::_time64(nullptr)); }

bool LDateTime::FromParts(LDateTime& out, int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                          int32_t second)
{
    std::tm fields{};
    fields.tm_sec = second;
    fields.tm_min = minute;
    fields.tm_hour = hour;
    fields.tm_mday = day;
    fields.tm_mon = month - 1;
    fields.tm_year = YearsSince1900(year);
    // -1 lets the runtime decide from the zone rules whether daylight saving applies on that date.
    fields.tm_isdst = -1;
    return Convert(out, fields);
}

bool LDateTime::Decode(LDecodedTime& out) const
{
    out.fields = std::tm{};
    out.fields.tm_isdst = -1;
    crt::time64_t t = seconds_;
    // On failure the fields are cleared again, so out holds zeros whatever the runtime left in it.
    if (crt::_localtime64_s(&out.fields, &t) != 0) {
        out.fields = std::tm{};
        return false;
    }
    return true;
}

bool LDateTime::AddMonths(LDateTime& out, int32_t months) const
{
    LDecodedTime local;
    if (!Decode(local))
        return false;
    int32_t year = local.Year();
    int64_t m = static_cast<int64_t>(local.Month()) + months;
    // Example: November + 3 is 14, giving year + 1 and month (13 % 12) + 1 = 2.
    if (m > 12) {
        year += static_cast<int32_t>((m - 1) / 12);
        m = ((m - 1) % 12) + 1;
    } else if (m < 1) {
        year -= static_cast<int32_t>(std::llabs(m / 12) + 1);
        m = 12 - std::llabs(m % 12);
    }
    int32_t day = local.Day();
    int32_t last = LDaysInMonth(year, static_cast<int32_t>(m));
    // Example: 31 March + 1 month finds April's last day, 30, and asks for 30 April.
    if (day > last)
        day = last;
    return FromParts(out, year, static_cast<int32_t>(m), day, local.Hour(), local.Minute(), local.Second());
}

void LDateTime::SetTimeOfDay(int32_t secondsOfDay)
{
    // An unset time takes today's date, so the result is today at secondsOfDay.
    if (seconds_ == 0)
        *this = Now();
    LDecodedTime local;
    if (!Decode(local))
        return;
    // Example: 45000 gives 12:30:00; values of a day or more roll into later days when Convert
    // normalises them.
    local.fields.tm_hour = secondsOfDay / 3600;
    local.fields.tm_min = (secondsOfDay / 60) % 60;
    local.fields.tm_sec = secondsOfDay % 60;
    local.fields.tm_isdst = -1;
    // A refused conversion leaves *this as it was, which may already be now.
    Convert(*this, local.fields);
}

void LDateTime::SetTimeOfDayText(const WCHAR* text)
{
    if (seconds_ == 0 || !text)
        return;
    LDecodedTime local;
    if (!Decode(local))
        return;
    int32_t fields[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int counter = 0;
    for (const WCHAR* p = text; *p; ++p) {
        // Example: "9:5" gives 09:05:00; characters other than digits and ':' are skipped, so
        // "1a2" reads as 12.
        if (*p == u':') {
            ++counter;
        } else if (*p >= u'0' && *p <= u'9' && counter < 3 && digits[counter] < kMostFieldDigits) {
            fields[counter] = fields[counter] * 10 + (*p - u'0');
            ++digits[counter];
        }
    }
    local.fields.tm_hour = fields[0];
    local.fields.tm_min = fields[1];
    local.fields.tm_sec = fields[2];
    Convert(*this, local.fields);
}

int32_t LDateTime::GetSecondsOfDay() const
{
    LDecodedTime local;
    if (seconds_ == 0 || !Decode(local))
        return 0;
    return local.Hour() * 3600 + local.Minute() * 60 + local.Second();
}

uint8_t LDateTime::GetWeekdayBit() const
{
    LDecodedTime local;
    if (!Decode(local))
        return 0;
    return static_cast<uint8_t>(1u << local.Weekday());
}

LDateTime LDateTime::ParseBuildDate(const char* text)
{
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    LDateTime result;
    // Eleven characters are needed because the year is read from indices 7 to 10.
    if (!text || std::strlen(text) < 11)
        return result;
    int32_t month = 0;
    for (int i = 0; i < 12 && month == 0; ++i)
        if (std::strncmp(text, kMonths[i], 3) == 0)
            month = i + 1;
    // For "Mar  8 2017" the day is " 8", which strtol reads as 8 after the blank, and the year is
    // "2017".
    char day[3] = {text[4], text[5], 0};
    char year[5] = {text[7], text[8], text[9], text[10], 0};
    FromParts(result, static_cast<int32_t>(std::strtol(year, nullptr, 10)), month,
              static_cast<int32_t>(std::strtol(day, nullptr, 10)), 0, 0, 0);
    return result;
}

LDateTime LDateTime::GetBuildDate() { return ParseBuildDate(__DATE__); }

// Examples: 2000 is a leap year, 1900 is not, and 2024 is.
bool LIsLeapYear(int32_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }

int32_t LDaysInMonth(int32_t year, int32_t month)
{
    switch (month) {
    case 2:
        return LIsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    default:
        return 0;
    }
}

int32_t LGetLocaleDateOrder()
{
    int32_t order = g_locale_order.load();
    if (order >= 0)
        return order;
    WCHAR text[10] = {};
    // A failed query leaves an empty text for LStrToInt.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IDATE, text, 10) <= 0)
        text[0] = 0;
    order = LStrToInt(text);
    g_locale_order.store(order);
    return order;
}

void LResetLocaleDateOrder() { g_locale_order.store(-1); }

bool LIsInScheduleWindow(int64_t time, int32_t secondsOfDay, uint8_t weekdayBit, int64_t start, int64_t end,
                         int32_t fromSeconds, int32_t toSeconds, uint8_t weekdayMask)
{
    if (time < start)
        return false;
    // An end of 0 or less means the window has no end.
    if (end > 0 && time >= end)
        return false;
    // Example: from 79200 (22:00) to 21600 (06:00) runs across midnight and refuses 21600..79199;
    // from equal to to gives an empty window that refuses every time.
    if (fromSeconds <= toSeconds) {
        if (!(fromSeconds <= secondsOfDay && secondsOfDay < toSeconds))
            return false;
    } else if (toSeconds <= secondsOfDay && secondsOfDay < fromSeconds) {
        return false;
    }
    return (weekdayBit & weekdayMask) != 0;
}
