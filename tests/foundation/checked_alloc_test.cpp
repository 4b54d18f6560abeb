// The checked allocations: the memory test on requests above 1,000,000 bytes,
// the figures it reads, and the refusal of counts whose byte count overflows.
#include <gtest/gtest.h>

#include <cstring>

#include "forced_memory.h"
#include "foundation/LCheckedAlloc.h"

namespace {

struct MemoryCase {
    uint64_t available_virtual;
    uint64_t available_page_file;
    uint64_t bytes;
    bool allowed;
};

const MemoryCase kMemoryCases[] = {
    {0, 0, 1000000, true},                     // never tested at 1,000,000
    {2000001, UINT64_MAX, 1000001, false},     // half is 1,000,000
    {2000002, UINT64_MAX, 1000001, true},      // half is exactly the request
    {UINT64_MAX, 2000001, 1000001, false},     // the page file decides
    {2000002, 2000001, 1000001, false},        // the smaller figure decides
    {2000001, 2000002, 1000001, false},
    {10000000, 10000000, 5000000, true},
    {10000000, 10000000, 5000001, false},
};

}  // namespace

TEST(CheckedAlloc, RefusesLargeRequestsWhenHalfTheAvailableMemoryIsLess)
{
    for (const MemoryCase& c : kMemoryCases) {
        vtest::ForcedMemory memory(c.available_virtual, c.available_page_file);
        unsigned char* block = static_cast<unsigned char*>(LCheckedAlloc(c.bytes));
        EXPECT_EQ(block != nullptr, c.allowed) << c.bytes << " bytes, available " << c.available_virtual
                                               << " / " << c.available_page_file;
        if (block) {
            memset(block, 0xA5, c.bytes);  // the whole block is there
            delete[] block;
        }
    }
}

TEST(CheckedAlloc, TestsTheByteCountOfAnArray)
{
    // 250,000 four-byte elements are 1,000,000 bytes; 250,001 are 1,000,004.
    const MemoryCase cases[] = {
        {0, 0, 250000, true},
        {2000007, 2000007, 250001, false},
        {2000008, 2000008, 250001, true},
    };
    for (const MemoryCase& c : cases) {
        vtest::ForcedMemory memory(c.available_virtual, c.available_page_file);
        unsigned int* block = LCheckedAllocArray<unsigned int>(c.bytes);
        EXPECT_EQ(block != nullptr, c.allowed) << c.bytes << " elements";
        if (block) {
            block[c.bytes - 1] = 7;
            delete[] block;
        }
    }
}

TEST(CheckedAlloc, CountsAFailingMemoryStatusAsFourGigabytes)
{
    vtest::ForcedMemory memory = vtest::ForcedMemory::Failing();
    EXPECT_EQ(LGetAvailableMemory(), 4294967295ull);
    EXPECT_TRUE(LIsAffordable(2147483647ull));
    EXPECT_FALSE(LIsAffordable(2147483648ull));
    EXPECT_EQ(LCheckedAlloc(2147483648ull), nullptr);
}

TEST(CheckedAlloc, ReportsTheSmallerOfVirtualMemoryAndPageFile)
{
    {
        vtest::ForcedMemory memory(123456789, 987654321);
        EXPECT_EQ(LGetAvailableMemory(), 123456789u);
    }
    {
        vtest::ForcedMemory memory(987654321, 123456789);
        EXPECT_EQ(LGetAvailableMemory(), 123456789u);
    }
}

TEST(CheckedAlloc, ZeroBytesGiveADistinctBlock)
{
    void* a = LCheckedAlloc(0);
    void* b = LCheckedAlloc(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    delete[] static_cast<unsigned char*>(a);
    delete[] static_cast<unsigned char*>(b);
}

// A byte count taken modulo 2^64 can be tiny and pass the memory test; the
// product is tested first, so no allocation is attempted for it.
TEST(CheckedAlloc, RefusesCountsWhoseByteCountOverflows)
{
    vtest::ForcedMemory memory(UINT64_MAX, UINT64_MAX);
    EXPECT_EQ(LCheckedAllocArray<unsigned int>(1ull << 62), nullptr) << "4 x 2^62 is 0 modulo 2^64";
    EXPECT_EQ(LCheckedAllocArray<unsigned int>((1ull << 62) + 1), nullptr) << "4 bytes modulo 2^64";
    EXPECT_EQ(LCheckedAllocArray<double>((1ull << 61) + 100), nullptr);
    EXPECT_EQ(LCheckedAllocArray<short>(UINT64_MAX), nullptr);
}

namespace {

struct WithDestructor {
    ~WithDestructor() { value = 0; }
    int value = 1;
};

}  // namespace

TEST(NewArray, RefusesCountsThatDoNotFitInsteadOfThrowing)
{
    EXPECT_EQ(LNewArray<char16_t>(UINT64_MAX / 2 + 1), nullptr);
    EXPECT_EQ(LNewArray<double>(UINT64_MAX / 4), nullptr);
    // Elements with a destructor need room for the array's count as well:
    // UINT64_MAX / 4 of these fill 2^64 bytes but for the header.
    EXPECT_EQ(LNewArray<WithDestructor>(UINT64_MAX / sizeof(WithDestructor)), nullptr);

    WithDestructor* three = LNewArray<WithDestructor>(3);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(three[2].value, 1) << "class elements are constructed";
    delete[] three;
}
