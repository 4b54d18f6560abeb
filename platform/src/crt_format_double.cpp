// The cut 17-digit expansion in integer arithmetic. A normal double is
// m * 2^e with m < 2^53; with s = 16 - E (E the power of ten of its first
// digit) the 17 digits are floor(m * 2^e * 10^s), and writing 10^s as
// 5^s * 2^s keeps every intermediate below 2^128 over the range handled
// here, so each floor is taken once, exactly, on integers.
#include "crt_format_double.h"

#include <cstring>

namespace winplat {
namespace {

typedef unsigned __int128 uint128;

constexpr int kMaxFivePower = 55;  // 5^55 < 2^128
constexpr uint64_t kLowestDigits = 10000000000000000ull;   // 10^16
constexpr uint64_t kBeyondDigits = 100000000000000000ull;  // 10^17

struct PowersOfFive {
    uint128 value[kMaxFivePower + 1];
    constexpr PowersOfFive() : value()
    {
        value[0] = 1;
        for (int i = 1; i <= kMaxFivePower; ++i)
            value[i] = value[i - 1] * 5;
    }
};
constexpr PowersOfFive kFive;

// floor(b * log10(2)), possibly one too low or high for large |b|; the
// caller corrects it against the digit range.
int EstimateDecimalExponent(int b)
{
    constexpr int64_t kLog10Of2 = 78913;  // log10(2) * 2^18, rounded down
    int64_t product = static_cast<int64_t>(b) * kLog10Of2;
    return static_cast<int>(product >= 0 ? product / (1 << 18) : -((-product + (1 << 18) - 1) / (1 << 18)));
}

// floor(m * 2^e * 10^s) when every step fits 128 bits; false otherwise.
bool ScaleToDigits(uint64_t m, int e, int s, uint128* out)
{
    if (s >= 0) {
        if (s > 32)  // m * 5^s must stay below 2^128
            return false;
        uint128 n = static_cast<uint128>(m) * kFive.value[s];
        int shift = s + e;
        if (shift >= 0) {
            if (shift > 0 && (shift >= 64 || (n >> (128 - shift)) != 0))
                return false;
            *out = n << shift;
        } else {
            if (-shift >= 128)
                return false;
            *out = n >> -shift;
        }
        return true;
    }
    int t = -s;
    if (t > kMaxFivePower)
        return false;
    int shift = e - t;
    uint128 n;
    if (shift >= 0) {
        if (shift > 74)  // m < 2^53, so m << 74 < 2^127
            return false;
        n = static_cast<uint128>(m) << shift;
    } else {
        if (-shift >= 64)
            return false;
        n = m >> -shift;  // floor(floor(a / b) / c) = floor(a / (b * c))
    }
    *out = n / kFive.value[t];
    return true;
}

}  // namespace

bool CutToDecimalDigitsFast(double value, DecimalDigits* out)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0 || biased == 0x7FF)  // zero, subnormal, infinity, NaN
        return false;
    uint64_t m = (bits & ((1ull << 52) - 1)) | (1ull << 52);
    int e = biased - 1075;
    int exponent = EstimateDecimalExponent(52 + e);
    for (int attempt = 0; attempt < 3; ++attempt) {
        uint128 d;
        if (!ScaleToDigits(m, e, 16 - exponent, &d))
            return false;
        if (d >= kBeyondDigits) {
            d /= 10;  // one more floor by ten is the same single floor
            ++exponent;
            if (d >= kBeyondDigits)
                return false;
        }
        if (d < kLowestDigits) {
            --exponent;
            continue;
        }
        out->digits = static_cast<uint64_t>(d);
        out->exponent = exponent;
        return true;
    }
    return false;
}

DecimalDigits CutToDecimalDigits(double value)
{
    DecimalDigits result;
    if (value == 0)
        return DecimalDigits{0, 0};
    if (CutToDecimalDigitsFast(value, &result))
        return result;
    return CutToDecimalDigitsExact(value);
}

}  // namespace winplat
