#pragma once
// A constant table of 256 bytes: entry 0 is 0 and entry i is 255 / i
// (integer division) for i = 1..255.
#include <cstdint>

const uint8_t* LReciprocalTable255();
