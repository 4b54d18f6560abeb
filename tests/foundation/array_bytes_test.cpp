// The byte buffer LArray<unsigned char>: Resize, ResizeDiscard and
// SetSizeExact.
#include <gtest/gtest.h>

#include "forced_memory.h"
#include "foundation/LArray.h"

namespace {

// A buffer of count bytes 0, 1, 2, ...
void Fill(LArray<unsigned char>& bytes, uint64_t count)
{
    // The block is sized first, so every index below count can be written; for a count of 0 the
    // loop writes nothing.
    bytes.SetSizeExact(count);
    for (uint64_t i = 0; i < count; ++i)
        *bytes.At(i) = static_cast<unsigned char>(i);
}

// One row of the resize table: the size held before, the size asked for, whether requests above
// the scarce limit are refused, and the count expected after the call.
struct ResizeCase {
    const char* what;
    uint64_t from;
    uint64_t to;
    bool scarce_memory;
    uint64_t count;  // afterwards
};

// Under scarce memory 1,000,000 bytes still pass while 2,000,000 are refused; a refused resize
// leaves a count of 0, not the 10 bytes held before.
const ResizeCase kResizeCases[] = {
    {"grow", 4, 10, false, 10},
    {"shrink", 10, 4, false, 4},
    {"same size", 10, 10, false, 10},
    {"to nothing", 10, 0, false, 0},
    {"from nothing", 0, 6, false, 6},
    {"large while memory lasts", 10, 2000000, false, 2000000},
    {"refused", 10, 2000000, true, 0},
    {"small under scarce memory", 10, 1000000, true, 1000000},
};

}  // namespace

TEST(ByteArray, ResizeKeepsTheBytesThatFit)
{
    for (const ResizeCase& c : kResizeCases) {
        LArray<unsigned char> bytes;
        Fill(bytes, c.from);
        // Read only to show that a resize to the same size keeps the same block.
        const unsigned char* before = bytes.GetConstData();
        {
            // UINT64_MAX for both figures lifts any limit; the scope ends the forced figures
            // before the checks run.
            vtest::ForcedMemory memory(c.scarce_memory ? vtest::kScarceMemory : UINT64_MAX,
                                       c.scarce_memory ? vtest::kScarceMemory : UINT64_MAX);
            bytes.Resize(c.to);
        }
        ASSERT_EQ(bytes.GetCount(), c.count) << c.what;
        EXPECT_EQ(bytes.IsSet(), c.count > 0) << c.what;
        if (c.from == c.to) {
            EXPECT_EQ(bytes.GetConstData(), before) << "nothing is reallocated";
        }
        // Only the first min(count, from) bytes must survive: growing 4 to 10 and shrinking 10 to
        // 4 both check bytes 0 to 3, and a refused resize checks none.
        uint64_t kept = c.count < c.from ? c.count : c.from;
        for (uint64_t i = 0; i < kept; ++i)
            ASSERT_EQ(*bytes.GetAt(i), static_cast<unsigned char>(i)) << c.what << " byte " << i;
        // Writing the last counted byte reaches the end of the block, so a block shorter than its
        // count would be written past.
        if (c.count > 0)
            *bytes.At(c.count - 1) = 0xFF;  // the block reaches its count
    }
}

TEST(ByteArray, ResizeDiscardSizesAsResize)
{
    for (const ResizeCase& c : kResizeCases) {
        LArray<unsigned char> bytes;
        Fill(bytes, c.from);
        {
            vtest::ForcedMemory memory(c.scarce_memory ? vtest::kScarceMemory : UINT64_MAX,
                                       c.scarce_memory ? vtest::kScarceMemory : UINT64_MAX);
            bytes.ResizeDiscard(c.to);
        }
        EXPECT_EQ(bytes.GetCount(), c.count) << c.what;
        EXPECT_EQ(bytes.IsSet(), c.count > 0) << c.what;
        if (c.count > 0)
            *bytes.At(c.count - 1) = 0xFF;
    }
}

TEST(ByteArray, SetSizeExactReplacesTheBlock)
{
    LArray<unsigned char> bytes;
    Fill(bytes, 8);
    const unsigned char* block = bytes.GetConstData();
    bytes.SetSizeExact(8);
    EXPECT_EQ(bytes.GetConstData(), block) << "same size: nothing happens";

    // Memory figures do not matter: plain new[].
    {
        // The scarce limit refuses 2,000,000 bytes in Resize, yet this call must still succeed.
        vtest::ForcedMemory memory(vtest::kScarceMemory, vtest::kScarceMemory);
        bytes.SetSizeExact(2000000);
    }
    EXPECT_EQ(bytes.GetCount(), 2000000u);
    *bytes.At(1999999) = 1;

    bytes.SetSizeExact(0);
    EXPECT_FALSE(bytes.IsSet());
    EXPECT_EQ(bytes.GetCount(), 0u);

    Fill(bytes, 8);
    // A size no allocator can meet drops the 8 bytes held too: the array ends unset with a count
    // of 0.
    bytes.SetSizeExact(UINT64_MAX);
    EXPECT_FALSE(bytes.IsSet());
    EXPECT_EQ(bytes.GetCount(), 0u) << "a block that cannot be had is not claimed";
}

TEST(ByteArray, ConstructorIgnoresTheMemoryTest)
{
    vtest::ForcedMemory memory(vtest::kScarceMemory, vtest::kScarceMemory);
    LArray<unsigned char> bytes(2000000);
    EXPECT_TRUE(bytes.IsSet());
    EXPECT_EQ(bytes.GetCount(), 2000000u);
}
