#pragma once
// The file offset of every object number, in five bytes an entry instead of
// eight: a job of many pages holds millions of objects, and their offsets
// are most of the writer's memory that grows with the pages. An offset
// takes at most 40 bits (the cross-reference table's ten digits need 34);
// -1 marks a number reserved and not yet written.
#include <cstdint>

#include "pdf/PdfVector.h"

class PdfXrefOffsets
{
public:
    static constexpr int64_t kUnwritten = -1;

    uint64_t GetCount() const { return low_.GetCount(); }
    // A new entry; false when memory runs out (nothing added).
    bool Append(int64_t offset)
    {
        if (!low_.Append(LowOf(offset)))
            return false;
        if (!high_.Append(HighOf(offset))) {
            // The two lists keep one count.
            low_.DropLast();
            return false;
        }
        return true;
    }
    int64_t operator[](uint64_t index) const
    {
        const uint8_t high = high_[index];
        if (high == kUnwrittenHigh)
            return kUnwritten;
        return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low_[index]);
    }
    // An offset below 0 or beyond 40 bits is stored as kUnwritten.
    void Set(uint64_t index, int64_t offset)
    {
        low_[index] = LowOf(offset);
        high_[index] = HighOf(offset);
    }

private:
    static constexpr uint8_t kUnwrittenHigh = 0xFF;

    static uint32_t LowOf(int64_t offset) { return offset < 0 ? 0 : static_cast<uint32_t>(offset); }
    static uint8_t HighOf(int64_t offset)
    {
        if (offset < 0 || (static_cast<uint64_t>(offset) >> 32) >= kUnwrittenHigh)
            return kUnwrittenHigh;
        return static_cast<uint8_t>(static_cast<uint64_t>(offset) >> 32);
    }

    PdfVector<uint32_t> low_;
    PdfVector<uint8_t> high_;
};
