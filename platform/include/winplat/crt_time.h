#pragma once
// The runtime library's 64-bit time functions, with Windows' range: times
// from 1970-01-01 00:00:00 to 3000-12-31 23:59:59 UTC. Local time follows
// the host's time zone (TZ, with the system's zone data), as the Windows
// runtime follows the system's.
#include <cstdint>
#include <ctime>

namespace crt {

typedef int64_t time64_t;
typedef int errno_t;

// The last second the functions accept.
constexpr time64_t kMaxTime64 = 32535215999LL;

// The current time (or the time a test fixed, winplat::test::FixCurrentTime);
// also stored in *now when it is not null.
time64_t _time64(time64_t* now);
// The local broken-down time of *time: 0, or EINVAL (out then all -1 fields)
// for a null pointer or a time outside the range.
errno_t _localtime64_s(std::tm* out, const time64_t* time);
// The time of a local broken-down time, normalising its fields in place
// (tm_isdst -1: the zone's rules decide); -1 for a time outside the range.
time64_t _mktime64(std::tm* local);

// Reads text as the format asks, as the Windows runtime's swscanf: white
// space in the format skips any white space; %d, %i, %u and %x read a number
// (with "l" 32-bit, "ll" or "I64" 64-bit, "h" 16-bit; an optional width);
// %c and %s characters (%s up to white space); '*' reads without storing;
// %% and other characters must match. Answers the fields stored, or -1 when
// the text ended before the first conversion.
int swscanf(const char16_t* text, const char16_t* format, ...);

}  // namespace crt

namespace winplat {
namespace test {

// While on, _time64 answers `seconds` instead of the clock.
void FixCurrentTime(bool on, crt::time64_t seconds = 0);

}  // namespace test
}  // namespace winplat
