#pragma once
// The fake clock as the platform's own waiting functions see it.
#include "winplat/types.h"

namespace winplat {

// When the fake clock is on, moves it on by the given milliseconds and
// answers true: the caller must then not really wait. Off, answers false and
// changes nothing.
bool FakeClockPassTime(DWORD milliseconds);

}  // namespace winplat
