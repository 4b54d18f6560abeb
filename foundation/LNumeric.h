#pragma once
// Small numeric helpers: rounding, clamping, minimum and maximum, angle
// conversion, element counts and the 16-bit byte swap for big-endian data.
#include <cmath>
#include <cstddef>
#include <cstdint>

// The smaller of two unsigned 64-bit values.
inline uint64_t LMin(uint64_t a, uint64_t b) { return b < a ? b : a; }

// The larger value: a when a > b, otherwise b.
inline double LMax(double a, double b) { return a > b ? a : b; }
inline uint64_t LMax(uint64_t a, uint64_t b) { return b < a ? a : b; }
inline uint32_t LMaxU32(uint32_t a, uint32_t b) { return b < a ? a : b; }
// The smaller and the larger of two int32 values (named apart from the
// 64-bit forms, which calls with mixed operands would find ambiguous).
inline int32_t LMinInt32(int32_t a, int32_t b) { return b < a ? b : a; }
inline int32_t LMaxInt32(int32_t a, int32_t b) { return b < a ? a : b; }

// Rounds half away from zero in single precision: ceil(x - 0.5) below zero,
// floor(x + 0.5) otherwise (so -0.0 gives +0.0).
inline float LRoundFloat(float x) { return x < 0.0f ? std::ceil(x - 0.5f) : std::floor(x + 0.5f); }
// The same in double precision.
inline double LRoundDouble(double x) { return x < 0.0 ? std::ceil(x - 0.5) : std::floor(x + 0.5); }

// Rounds half away from zero to an int32, saturating at the int32 range (a
// value that is not a number gives 0).
inline int32_t LRoundToInt32(double x)
{
    if (!(x == x))
        return 0;
    double rounded = LRoundDouble(x);
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}

// -value; the most negative int32, whose negation does not fit, gives
// INT32_MAX.
inline int32_t LNegateSaturated(int32_t value) { return value == INT32_MIN ? INT32_MAX : -value; }

// a + b held at the int32 range: device coordinates a driver is handed may
// lie anywhere in it, and moving them by a band's top must not wrap.
inline int32_t LAddInt32Saturated(int32_t a, int32_t b)
{
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX)
        return INT32_MAX;
    if (sum < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(sum);
}

// x when low < x < high; high when x >= high (and x > low); low otherwise,
// which includes an x that is not a number.
inline double LClamp(double x, double low, double high)
{
    if (low < x && x < high)
        return x;
    if (x >= high && x > low)
        return high;
    return low;
}

// Exchanges two values.
template <typename T>
inline void LSwap(T& a, T& b)
{
    T held = a;
    a = b;
    b = held;
}

// Degrees times 0.01745329251. Keep this ten-digit constant rather than
// pi / 180 to full precision: the coordinates written from rotated text
// depend on its digits.
inline double LDegreesToRadians(double degrees) { return degrees * 0.01745329251; }

// The element count of an array; for a character literal its NUL included.
template <typename T, size_t N>
constexpr size_t LCountOf(const T (&)[N])
{
    return N;
}

// Exchanges the two bytes of a 16-bit value.
constexpr uint16_t LSwapBytesU16(uint16_t value)
{
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

// A 16-bit value in big-endian order; the host is little-endian.
constexpr uint16_t LHostToBigEndianU16(uint16_t value) { return LSwapBytesU16(value); }

// low when v is not above low, high when v is not below high, else v (a v
// that is not a number gives low).
inline float LClampFloat(float v, float low, float high)
{
    if (!(v > low))
        return low;
    if (!(v < high))
        return high;
    return v;
}
