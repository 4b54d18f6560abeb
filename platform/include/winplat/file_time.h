#pragma once
// FILETIME (100 ns ticks since 1601, UTC) against SYSTEMTIME and local file
// time. Local file time is UTC moved by the zone's current bias (the offset
// in force now, as Windows applies it, not the one of the date converted).
#include "winplat/types.h"

// Years 1601..30827; an invalid SYSTEMTIME (month 13, day 31 of April, hour
// 24, ...) fails with ERROR_INVALID_PARAMETER. wDayOfWeek is ignored.
BOOL SystemTimeToFileTime(const SYSTEMTIME* system_time, LPFILETIME file_time);
// Fails for ticks of 0x8000000000000000 and above.
BOOL FileTimeToSystemTime(const FILETIME* file_time, LPSYSTEMTIME system_time);
BOOL FileTimeToLocalFileTime(const FILETIME* file_time, LPFILETIME local_file_time);
BOOL LocalFileTimeToFileTime(const FILETIME* local_file_time, LPFILETIME file_time);
