/*
 * Wraps a zero-initialized std::tm and turns its offsets into calendar values: tm_year counts from
 * 1900 and tm_mon from 0, so Year and Month add 1900 and 1.
 */
#pragma once
// LDecodedTime: the runtime's local broken-down time of an LDateTime.
#include <cstdint>
#include <ctime>

struct LDecodedTime {
    std::tm fields{};

    int32_t Year() const { return fields.tm_year + 1900; }
    int32_t Month() const { return fields.tm_mon + 1; }
    int32_t Day() const { return fields.tm_mday; }
    int32_t Hour() const { return fields.tm_hour; }
    int32_t Minute() const { return fields.tm_min; }
    int32_t Second() const { return fields.tm_sec; }
    int32_t Weekday() const { return fields.tm_wday; }
};
