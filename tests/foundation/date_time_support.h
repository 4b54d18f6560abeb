#pragma once
// Time helpers of the foundation tests: the process's time zone set as the
// TZ variable sets it, and a moment from its parts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "foundation/LDateTime.h"

namespace vtest {

inline void UseZone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

inline LDateTime At(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    LDateTime t;
    EXPECT_TRUE(LDateTime::FromParts(t, y, m, d, h, mi, s));
    return t;
}

}  // namespace vtest
