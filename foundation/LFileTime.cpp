// FILETIME against LDateTime (LFileTime.h).
#include "foundation/LFileTime.h"

#include "foundation/LDecodedTime.h"
#include "winplat/crt_time.h"
#include "winplat/file_time.h"

namespace {

LDateTime FromSystemTime(const SYSTEMTIME& st)
{
    std::tm fields{};
    // mktime reads these fields as local time.
    fields.tm_year = st.wYear - 1900;
    fields.tm_mon = st.wMonth - 1;
    fields.tm_mday = st.wDay;
    fields.tm_hour = st.wHour;
    fields.tm_min = st.wMinute;
    fields.tm_sec = st.wSecond;
    // With -1 the runtime decides from the zone's rules whether daylight saving applies.
    fields.tm_isdst = -1;
    crt::time64_t seconds = crt::_mktime64(&fields);
    // A time before 1970 and a mktime failure, which returns -1, both become 0.
    return LDateTime(seconds < 0 ? 0 : seconds);
}

}  // namespace

LDateTime LFileTimeToDateTime(const FILETIME& time)
{
    FILETIME local;
    SYSTEMTIME st;
    // Going to local time first lets FromSystemTime's mktime map the fields back to the same
    // instant.
    if (!FileTimeToLocalFileTime(&time, &local) || !FileTimeToSystemTime(&local, &st))
        return LDateTime();
    return FromSystemTime(st);
}

LDateTime LFileTimeToDateTimeNoZone(const FILETIME& time)
{
    SYSTEMTIME st;
    // Without a local step, the UTC fields are read as local, so the result is off by the zone's
    // offset.
    if (!FileTimeToSystemTime(&time, &st))
        return LDateTime();
    return FromSystemTime(st);
}

bool LDateTimeToFileTime(const LDateTime& time, FILETIME& out)
{
    LDecodedTime decoded;
    if (!time.Decode(decoded))
        return false;
    // Zero-initialised, so wMilliseconds is 0.
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(decoded.Year());
    st.wMonth = static_cast<WORD>(decoded.Month());
    st.wDay = static_cast<WORD>(decoded.Day());
    st.wHour = static_cast<WORD>(decoded.Hour());
    st.wMinute = static_cast<WORD>(decoded.Minute());
    st.wSecond = static_cast<WORD>(decoded.Second());
    FILETIME local;
    if (!SystemTimeToFileTime(&st, &local))
        return false;
    FILETIME utc;
    // The decoded fields are local time, so they are shifted to UTC; out is written only after
    // both conversions succeed.
    if (!LocalFileTimeToFileTime(&local, &utc))
        return false;
    out = utc;
    return true;
}
