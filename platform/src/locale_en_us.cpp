// The user's locale: English (United States) with a settable date order.
#include <atomic>
#include <string>

#include "winplat/crt_time.h"
#include "winplat/errors.h"
#include "winplat/kernel.h"
#include "winplat/locale.h"

namespace {

// 0 is month-day-year, 1 day-month-year and 2 year-month-day; it picks the short date picture and
// is the digit LOCALE_IDATE answers.
std::atomic<int> g_date_order{0};

const char16_t* ShortDateFormat()
{
    switch (g_date_order.load()) {
    case 1:
        return u"dd/MM/yyyy";
    case 2:
        return u"yyyy-MM-dd";
    default:
        return u"M/d/yyyy";
    }
}

// Copies text with its terminator as the locale functions answer.
int Answer(const std::u16string& text, LPWSTR buffer, int count)
{
    int needed = static_cast<int>(text.size()) + 1;
    // A count of zero asks only for the size, terminator included: "M/d/yyyy" answers 9.
    if (count == 0)
        return needed;
    if (!buffer || count < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return needed;
}

void AppendNumber(std::u16string& out, int value, int digits)
{
    std::string text = std::to_string(value);
    while (static_cast<int>(text.size()) < digits)
        text.insert(text.begin(), '0');
    for (char c : text)
        out.push_back(static_cast<char16_t>(c));
}

// Expands a format picture: runs of one letter are fields, quoted text is
// copied, anything else as it is.
std::u16string Expand(const char16_t* picture, const SYSTEMTIME& t)
{
    std::u16string out;
    for (const char16_t* p = picture; *p;) {
        char16_t c = *p;
        if (c == u'\'') {
            // A quote copies everything up to the next quote, or to the end when none follows; two
            // quotes in a row add nothing.
            for (++p; *p && *p != u'\''; ++p)
                out.push_back(*p);
            if (*p)
                ++p;
            continue;
        }
        // A run takes every consecutive copy of the letter; two or more give a zero-padded field,
        // so for 5 March "d/MM" gives "5/03".
        int run = 0;
        while (p[run] == c)
            ++run;
        switch (c) {
        case u'd':
            AppendNumber(out, t.wDay, run >= 2 ? 2 : 1);
            break;
        case u'M':
            AppendNumber(out, t.wMonth, run >= 2 ? 2 : 1);
            break;
        case u'y':
            // Three or more y give a four-digit year; one or two give its last two digits, so 2005
            // shows as "5" with "y" and "05" with "yy".
            if (run >= 3)
                AppendNumber(out, t.wYear, 4);
            else
                AppendNumber(out, t.wYear % 100, run >= 2 ? 2 : 1);
            break;
        case u'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            AppendNumber(out, t.wHour % 12 == 0 ? 12 : t.wHour % 12, run >= 2 ? 2 : 1);
            break;
        case u'H':
            AppendNumber(out, t.wHour, run >= 2 ? 2 : 1);
            break;
        case u'm':
            AppendNumber(out, t.wMinute, run >= 2 ? 2 : 1);
            break;
        case u's':
            AppendNumber(out, t.wSecond, run >= 2 ? 2 : 1);
            break;
        case u't':
            out += t.wHour < 12 ? (run >= 2 ? u"AM" : u"A") : (run >= 2 ? u"PM" : u"P");
            break;
        default:
            // Other characters, separators included, are copied with their whole run.
            out.append(static_cast<size_t>(run), c);
            break;
        }
        p += run;
    }
    return out;
}

bool NowLocal(SYSTEMTIME* t)
{
    crt::time64_t now = crt::_time64(nullptr);
    // std::tm counts years from 1900 and months from 0, hence the shifts below.
    std::tm local{};
    if (crt::_localtime64_s(&local, &now) != 0)
        return false;
    t->wYear = static_cast<WORD>(local.tm_year + 1900);
    t->wMonth = static_cast<WORD>(local.tm_mon + 1);
    t->wDayOfWeek = static_cast<WORD>(local.tm_wday);
    t->wDay = static_cast<WORD>(local.tm_mday);
    t->wHour = static_cast<WORD>(local.tm_hour);
    t->wMinute = static_cast<WORD>(local.tm_min);
    t->wSecond = static_cast<WORD>(local.tm_sec);
    t->wMilliseconds = 0;
    return true;
}

bool ValidDate(const SYSTEMTIME& t)
{
    // Years have to lie in 1601 to 30827, and days within the month's length from the table, where
    // February has 29.
    static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return t.wYear >= 1601 && t.wYear <= 30827 && t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 &&
           t.wDay <= kDays[t.wMonth - 1];
}

bool ValidTime(const SYSTEMTIME& t) { return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000; }

int Format(bool date, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int count)
{
    // A count of zero with a null buffer is a size query and passes.
    if (count < 0 || (count > 0 && !buffer)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // Every flag is refused, so only the default pictures and given ones are formatted.
    if (flags != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    SYSTEMTIME t{};
    // A null time means local now; only the half being formatted is checked, so a date call
    // ignores the hour.
    if (time)
        t = *time;
    else if (!NowLocal(&t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (date ? !ValidDate(t) : !ValidTime(t)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // With no picture given, 14:05:09 formats as "2:05:09 PM".
    const char16_t* picture = format ? format : date ? ShortDateFormat() : u"h:mm:ss tt";
    return Answer(Expand(picture, t), buffer, count);
}

}  // namespace

namespace winplat {
namespace test {

// Orders out of range fall back to 0, month-day-year.
void SetLocaleDateOrder(int order) { g_date_order.store(order >= 0 && order <= 2 ? order : 0); }

}  // namespace test
}  // namespace winplat

// The LCID is ignored: every locale answers as this one.
int GetLocaleInfoW(LCID, LCTYPE type, LPWSTR buffer, int count)
{
    if (count < 0 || (count > 0 && !buffer)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    switch (type) {
    case LOCALE_IDATE:
        // The order 1 answers "1".
        return Answer(std::u16string(1, static_cast<char16_t>(u'0' + g_date_order.load())), buffer, count);
    case LOCALE_SSHORTDATE:
        return Answer(ShortDateFormat(), buffer, count);
    case LOCALE_STIMEFORMAT:
        return Answer(u"h:mm:ss tt", buffer, count);
    case LOCALE_SDECIMAL:
        return Answer(u".", buffer, count);
    default:
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
}

int GetDateFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int count)
{
    return Format(true, flags, time, format, buffer, count);
}

int GetTimeFormatW(LCID, DWORD flags, const SYSTEMTIME* time, LPCWSTR format, LPWSTR buffer, int count)
{
    return Format(false, flags, time, format, buffer, count);
}
