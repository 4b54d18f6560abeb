#pragma once
// FILETIME against the library's LDateTime (seconds since 1970).
#include "foundation/LDateTime.h"
#include "winplat/types.h"

// Through local file time and the runtime's mktime (daylight saving as the
// zone's rules decide); 0 when the time cannot be converted.
LDateTime LFileTimeToDateTime(const FILETIME& time);
// The UTC fields handed to mktime as if they were local.
LDateTime LFileTimeToDateTimeNoZone(const FILETIME& time);
// The local broken-down time, milliseconds 0, back to UTC file time; false
// (out unchanged) when it cannot be converted.
bool LDateTimeToFileTime(const LDateTime& time, FILETIME& out);
