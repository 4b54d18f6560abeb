// LArray<T> and LArrayView<T>: counts that never outrun the block, the
// allocation each element type's Reallocate uses, Assign and Detach.
#include <gtest/gtest.h>

#include <functional>

#include "forced_memory.h"
#include "foundation/LArray.h"
#include "foundation/LArrayOwner.h"
#include "foundation/LPointF.h"

namespace {

// A four-byte font-table record: no specialisation, so the default policy.
struct MetricRecord {
    // Two 2-byte fields make a 4-byte record, so 500,000 records ask for 2,000,000 bytes and
    // 250,000 for 1,000,000.
    unsigned short advance;
    short bearing;
};

}  // namespace

TEST(Array, ConstructorGivesStorageForItsCount)
{
    LArray<float> values(5);
    ASSERT_TRUE(values.IsSet());
    EXPECT_EQ(values.GetCount(), 5u);
    for (uint64_t i = 0; i < values.GetCount(); ++i)
        *values.At(i) = static_cast<float>(i);
    EXPECT_EQ(*values.GetAt(4), 4.0f);
}

TEST(Array, NeverClaimsElementsWithoutStorage)
{
    // 2^62 four-byte floats need 2^64 bytes, beyond what a 64-bit count holds, so nothing is
    // allocated and the count stays 0.
    LArray<float> unaffordable(1ull << 62);
    EXPECT_FALSE(unaffordable.IsSet());
    EXPECT_EQ(unaffordable.GetCount(), 0u);

    LArray<float> values(4);
    values.SetCount(4);
    // A failed Reallocate frees the block held before as well, so IsSet and the count both drop.
    EXPECT_FALSE(values.Reallocate(1ull << 62)) << "the byte count overflows";
    EXPECT_FALSE(values.IsSet());
    EXPECT_EQ(values.GetCount(), 0u) << "a failed reallocation leaves no count behind";

    vtest::ForcedMemory memory(vtest::kScarceMemory, vtest::kScarceMemory);
    LArray<unsigned int> offsets;
    ASSERT_TRUE(offsets.Reallocate(10));
    offsets.SetCount(10);
    // 250,001 four-byte offsets ask for 1,000,004 bytes, just above the 1,000,000-byte limit; the
    // 10 before asked for only 40.
    EXPECT_FALSE(offsets.Reallocate(250001)) << "refused by the memory test";
    EXPECT_EQ(offsets.GetCount(), 0u);
}

TEST(Array, ReallocateKeepsTheCountUntilItIsSet)
{
    LArray<unsigned short> glyphs;
    ASSERT_TRUE(glyphs.Reallocate(3));
    glyphs.SetCount(3);
    // Growing from 3 to 8 leaves the count at 3; only SetCount claims the new elements.
    ASSERT_TRUE(glyphs.Reallocate(8));
    EXPECT_EQ(glyphs.GetCount(), 3u) << "the caller sets the count next";
    glyphs.SetCount(8);
    *glyphs.At(7) = 0x1234;
    EXPECT_EQ(*glyphs.GetAt(7), 0x1234);

    // Shrinking to 2 clamps the count of 8 to 2, so the count never exceeds the block.
    ASSERT_TRUE(glyphs.Reallocate(2));
    EXPECT_EQ(glyphs.GetCount(), 2u) << "but never beyond the new block";
}

// Under scarce memory (every request above 1,000,000 bytes refused), each
// instance's Reallocate shows which allocation it uses.
TEST(Array, EachElementTypeReallocatesThroughItsOwnAllocator)
{
    struct Case {
        const char* what;
        std::function<bool()> reallocate;
        bool succeeds;
    };
    LArray<unsigned char> bytes;
    LArray<float> dashes;
    LArray<unsigned short> glyphs;
    LArray<unsigned int> offsets;
    LArray<short> bearings;
    LArray<MetricRecord> metrics;
    LArrayOwner<unsigned char> row;
    LArrayOwner<LPointF> points;
    // Bytes, unsigned int, short and other records at 2,000,000 bytes are refused, while float and
    // unsigned short at the same size pass; 250,000 records make exactly 1,000,000 bytes, at the
    // limit, and pass.
    const Case cases[] = {
        {"bytes: LCheckedAlloc", [&] { return bytes.Reallocate(2000000); }, false},
        {"bytes without limit: new[]", [&] { return bytes.ReallocateNoLimit(2000000); }, true},
        {"float: new[]", [&] { return dashes.Reallocate(500000); }, true},
        {"unsigned short: new[]", [&] { return glyphs.Reallocate(1000000); }, true},
        {"unsigned int: checked", [&] { return offsets.Reallocate(500000); }, false},
        {"short: checked", [&] { return bearings.Reallocate(1000000); }, false},
        {"other records: checked", [&] { return metrics.Reallocate(500000); }, false},
        {"small requests always pass", [&] { return metrics.Reallocate(250000); }, true},
        {"byte owner: LCheckedAlloc", [&] { return row.Reallocate(2000000); }, false},
        {"byte owner reset: new[]", [&] { return row.Reset(2000000); }, true},
        {"byte owner allocate: new[]", [&] { return row.Allocate(2000000); }, true},
        {"points: new[]", [&] { return points.Reallocate(250001); }, true},
    };
    // The limit is set only after the arrays and lambdas exist, so it applies just to the calls
    // made in the loop.
    vtest::ForcedMemory memory(vtest::kScarceMemory, vtest::kScarceMemory);
    for (const Case& c : cases)
        EXPECT_EQ(c.reallocate(), c.succeeds) << c.what;
}

TEST(Array, AssignCopiesIntoTheReallocatedBlock)
{
    LArray<float> source(3);
    *source.At(0) = 1.5f;
    *source.At(1) = 2.5f;
    *source.At(2) = 3.5f;

    LArray<float> target;
    // Assign copies into the block target already has, so it is reallocated to the source's count
    // first.
    target.Reallocate(source.GetCount());
    target.Assign(LArrayView<float>(source));
    ASSERT_EQ(target.GetCount(), 3u);
    EXPECT_EQ(*target.GetAt(0), 1.5f);
    EXPECT_EQ(*target.GetAt(2), 3.5f);
    // The copy has its own block, not the source's.
    EXPECT_NE(target.GetConstData(), source.GetConstData());
}

TEST(Array, AssignWithoutABlockWritesNothing)
{
    LArray<float> source(3);
    LArray<float> target;
    target.Reallocate(1ull << 62);  // fails, as an unchecked caller would not notice
    // With no block, Assign copies nothing and leaves the count at 0.
    target.Assign(LArrayView<float>(source));
    EXPECT_FALSE(target.IsSet());
    EXPECT_EQ(target.GetCount(), 0u);
}

TEST(Array, ViewCopiesPointerAndCount)
{
    LArray<float> values(2);
    // A view holds the array's pointer and count, not a copy; an empty array gives a null pointer
    // and 0.
    LArrayView<float> view(values);
    EXPECT_EQ(view.GetData(), values.GetConstData());
    EXPECT_EQ(view.GetCount(), 2u);

    LArray<float> empty;
    LArrayView<float> nothing(empty);
    EXPECT_EQ(nothing.GetData(), nullptr);
    EXPECT_EQ(nothing.GetCount(), 0u);
}

TEST(Array, DetachHandsTheBlockOver)
{
    LArray<unsigned char> bytes(4);
    unsigned char* block = bytes.GetData();
    // Detach passes ownership to the caller, who frees the block with delete[]; the array is left
    // empty and unset.
    unsigned char* taken = bytes.Detach();
    EXPECT_EQ(taken, block);
    EXPECT_FALSE(bytes.IsSet());
    EXPECT_TRUE(bytes.IsEmpty());
    delete[] taken;

    LArray<unsigned char> empty;
    EXPECT_EQ(empty.Detach(), nullptr);
    EXPECT_FALSE(empty.IsSet());
    EXPECT_EQ(empty.GetCount(), 0u);
}

TEST(Array, ClearFreesTheBlock)
{
    LArray<float> values(6);
    // Clear frees the block and leaves a null pointer.
    values.Clear();
    EXPECT_FALSE(values.IsSet());
    EXPECT_TRUE(values.IsEmpty());
    EXPECT_EQ(values.GetData(), nullptr);
}
