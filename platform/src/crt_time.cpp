// The runtime's 64-bit time functions over the host's time-zone rules,
// limited to the range the Windows runtime accepts.
#include <atomic>
#include <cerrno>
#include <ctime>

#include "winplat/crt_time.h"

namespace {

std::atomic<bool> g_fixed{false};
std::atomic<crt::time64_t> g_fixed_seconds{0};

bool InRange(crt::time64_t t) { return t >= 0 && t <= crt::kMaxTime64; }

void Invalidate(std::tm* out)
{
    out->tm_sec = out->tm_min = out->tm_hour = out->tm_mday = out->tm_mon = out->tm_year = -1;
    out->tm_wday = out->tm_yday = out->tm_isdst = -1;
}

}  // namespace

namespace winplat {
namespace test {

void FixCurrentTime(bool on, crt::time64_t seconds)
{
    g_fixed_seconds.store(seconds);
    g_fixed.store(on);
}

}  // namespace test
}  // namespace winplat

namespace crt {

time64_t _time64(time64_t* now)
{
    time64_t t = g_fixed.load() ? g_fixed_seconds.load() : static_cast<time64_t>(std::time(nullptr));
    if (now)
        *now = t;
    return t;
}

errno_t _localtime64_s(std::tm* out, const time64_t* time)
{
    if (!out)
        return EINVAL;
    if (!time || !InRange(*time)) {
        Invalidate(out);
        return EINVAL;
    }
    time_t host = static_cast<time_t>(*time);
    tzset();
    if (!localtime_r(&host, out)) {
        Invalidate(out);
        return EINVAL;
    }
    return 0;
}

time64_t _mktime64(std::tm* local)
{
    if (!local)
        return -1;
    // Years far outside the range could overflow the host's arithmetic
    // before its own checks; months and days are bounded by int anyway.
    if (local->tm_year < 60 || local->tm_year > 1110)
        return -1;
    std::tm copy = *local;
    tzset();
    errno = 0;
    time_t t = mktime(&copy);
    if (t == static_cast<time_t>(-1) && errno != 0)
        return -1;
    if (!InRange(static_cast<time64_t>(t)))
        return -1;
    *local = copy;
    return static_cast<time64_t>(t);
}

}  // namespace crt
