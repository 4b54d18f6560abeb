#pragma once
// LBackoff: the wait between attempts of an operation that another process
// holds up (a sharing violation), inside a budget of milliseconds.
//
// For a budget of t ms the first wait is ceil(t / 128) ms; each later wait
// doubles, and a wait is taken only while what is left of the budget is
// strictly larger than it. So 200 ms waits 2, 4, 8, 16, 32 and 64 ms (seven
// attempts, 126 ms asleep), 0 or 1 ms never waits, and the time asleep never
// exceeds the budget. The arithmetic is 64-bit, so that a budget near 2^32
// still ends (with 2^32 - 1: seven waits from 2^25 to 2^31 ms).
//
// Use:
//   LBackoff backoff(budget);
//   while (!Attempt())
//       if (GetLastError() != ERROR_SHARING_VIOLATION || !backoff.WaitForRetry())
//           fail;
#include <cstdint>

#include "winplat/types.h"

class LBackoff
{
public:
    explicit LBackoff(DWORD budget) : remaining_(budget), wait_((static_cast<uint64_t>(budget) + 127) >> 7) {}

    // After a failed attempt: sleeps the next wait and answers true when it
    // fits in what is left of the budget; false, without sleeping, when the
    // attempts are over.
    bool WaitForRetry();

private:
    uint64_t remaining_;
    uint64_t wait_;
};
