// The cut 17-digit expansion from the exact value, for the doubles outside
// the integer fast path (subnormals, the very small and the very large).
// m * 2^e is the integer m << e when e >= 0 and m * 5^-e / 10^-e when e < 0,
// so its decimal digits are those of one big integer.
#include <cstring>

#include "crt_format_double.h"

namespace winplat {
namespace {

// 2^53 * 5^1074, the largest integer needed, has 2547 bits.
constexpr int kMaxLimbs = 84;
// That integer has at most 767 decimal digits: 86 groups of nine.
constexpr int kMaxGroups = 90;
constexpr uint32_t kGroupDivisor = 1000000000u;

// An unsigned integer of 32-bit limbs, least significant first.
class BigNumber {
public:
    explicit BigNumber(uint64_t value) : count_(0)
    {
        while (value) {
            limbs_[count_++] = static_cast<uint32_t>(value);
            value >>= 32;
        }
    }

    bool IsZero() const { return count_ == 0; }

    void MultiplyBy(uint32_t factor)
    {
        uint64_t carry = 0;
        for (int i = 0; i < count_; ++i) {
            uint64_t product = static_cast<uint64_t>(limbs_[i]) * factor + carry;
            limbs_[i] = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry)
            limbs_[count_++] = static_cast<uint32_t>(carry);
    }

    void ShiftLeft(int bits)
    {
        int whole = bits / 32;
        int part = bits % 32;
        if (part) {
            uint32_t carry = 0;
            for (int i = 0; i < count_; ++i) {
                uint32_t limb = limbs_[i];
                limbs_[i] = (limb << part) | carry;
                carry = limb >> (32 - part);
            }
            if (carry)
                limbs_[count_++] = carry;
        }
        if (whole) {
            std::memmove(limbs_ + whole, limbs_, sizeof(uint32_t) * count_);
            std::memset(limbs_, 0, sizeof(uint32_t) * whole);
            count_ += whole;
        }
    }

    // Divides in place; returns the remainder.
    uint32_t DivideBy(uint32_t divisor)
    {
        uint64_t remainder = 0;
        for (int i = count_ - 1; i >= 0; --i) {
            uint64_t current = (remainder << 32) | limbs_[i];
            limbs_[i] = static_cast<uint32_t>(current / divisor);
            remainder = current % divisor;
        }
        while (count_ && limbs_[count_ - 1] == 0)
            --count_;
        return static_cast<uint32_t>(remainder);
    }

private:
    uint32_t limbs_[kMaxLimbs];
    int count_;
};

}  // namespace

DecimalDigits CutToDecimalDigitsExact(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    int biased = static_cast<int>((bits >> 52) & 0x7FF);
    uint64_t m = bits & ((1ull << 52) - 1);
    int e = -1074;
    if (biased != 0) {
        m |= 1ull << 52;
        e = biased - 1075;
    }
    if (m == 0)
        return DecimalDigits{0, 0};

    BigNumber n(m);
    if (e > 0) {
        n.ShiftLeft(e);
    } else {
        constexpr int kFivesPerStep = 13;  // 5^13 < 2^32
        constexpr uint32_t kFiveTo13 = 1220703125u;
        int fives = -e;
        for (; fives >= kFivesPerStep; fives -= kFivesPerStep)
            n.MultiplyBy(kFiveTo13);
        uint32_t rest = 1;
        for (; fives > 0; --fives)
            rest *= 5;
        n.MultiplyBy(rest);
    }

    uint32_t groups[kMaxGroups];
    int group_count = 0;
    while (!n.IsZero())
        groups[group_count++] = n.DivideBy(kGroupDivisor);

    // The most significant group has no leading zeros; every other one has
    // nine digits.
    int lead_digits = 1;
    for (uint32_t top = groups[group_count - 1]; top >= 10; top /= 10)
        ++lead_digits;
    int total_digits = lead_digits + 9 * (group_count - 1);

    uint64_t digits = 0;
    int taken = 0;
    for (int g = group_count - 1; g >= 0 && taken < 17; --g) {
        uint32_t group = groups[g];
        int width = g == group_count - 1 ? lead_digits : 9;
        uint32_t scale = 1;
        for (int i = 1; i < width; ++i)
            scale *= 10;
        for (; scale && taken < 17; scale /= 10, ++taken)
            digits = digits * 10 + (group / scale) % 10;
    }
    for (; taken < 17; ++taken)
        digits *= 10;

    DecimalDigits result;
    result.digits = digits;
    result.exponent = total_digits - 1 + (e < 0 ? e : 0);
    return result;
}

}  // namespace winplat
