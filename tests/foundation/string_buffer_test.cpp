// What LString and LStringA share: unallocated strings, exact growth,
// appending (also text from the string's own buffer), Reserve, Clear and
// SetLength. Each test runs for both classes.
#include <gtest/gtest.h>

#include <string>

#include "foundation/LString.h"
#include "foundation/LStringA.h"

namespace {

template <typename S>
class StringBufferTest : public testing::Test
{
protected:
    typedef typename S::Unit Unit;
    typedef std::basic_string<Unit> Text;

    // An ASCII text in the string's units.
    static Text T(const char* ascii)
    {
        Text text;
        for (; *ascii; ++ascii)
            text.push_back(static_cast<Unit>(*ascii));
        return text;
    }
    static Text Contents(const S& s) { return Text(s.GetText(), s.GetLength()); }
    // Appends an ASCII text.
    static void Put(S& s, const char* ascii) { s.Append(T(ascii).c_str()); }
};

typedef testing::Types<LString, LStringA> StringTypes;
TYPED_TEST_SUITE(StringBufferTest, StringTypes);

}  // namespace

TYPED_TEST(StringBufferTest, UnallocatedReadsAsEmptyText)
{
    TypeParam s;
    ASSERT_NE(s.GetText(), nullptr);
    EXPECT_EQ(s.GetText()[0], 0);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_EQ(s.GetCapacity(), 0u);
    EXPECT_TRUE(s.IsEmpty());
    s.Clear();
    EXPECT_EQ(s.GetBuffer(), nullptr) << "Clear allocates nothing";
}

TYPED_TEST(StringBufferTest, CapacityConstructor)
{
    TypeParam none(uint64_t{0});
    EXPECT_EQ(none.GetBuffer(), nullptr) << "a capacity of 0 stays unallocated";
    EXPECT_EQ(none.GetCapacity(), 0u);

    TypeParam s(uint64_t{16});
    ASSERT_NE(s.GetBuffer(), nullptr);
    EXPECT_EQ(s.GetCapacity(), 16u);
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_TRUE(s.IsEmpty());
}

TYPED_TEST(StringBufferTest, AppendGrowsExactly)
{
    struct Case {
        const char* start;
        const char* added;
        const char* result;
        uint64_t capacity;
    };
    const Case cases[] = {
        {"", "", "", 1},  // "" into an unallocated string allocates one unit
        {"", "abc", "abc", 4},
        {"de", "abc", "deabc", 6},
        {"de", "", "de", 3},
    };
    for (const Case& c : cases) {
        TypeParam s;
        TestFixture::Put(s, c.start);
        s.Append(TestFixture::T(c.added).c_str());
        EXPECT_EQ(TestFixture::Contents(s), TestFixture::T(c.result)) << c.start << " + " << c.added;
        EXPECT_EQ(s.GetCapacity(), c.capacity) << c.start << " + " << c.added;
        EXPECT_EQ(s.GetText()[s.GetLength()], 0);
    }
}

TYPED_TEST(StringBufferTest, AppendingAnEmptyStringAllocatesNothing)
{
    TypeParam s;
    TypeParam empty;
    s.Append(empty);
    EXPECT_EQ(s.GetBuffer(), nullptr);

    TypeParam other;
    TestFixture::Put(other, "xyz");
    s.Append(other);
    EXPECT_EQ(TestFixture::Contents(s), TestFixture::T("xyz"));
    EXPECT_EQ(s.GetCapacity(), 4u);
}

// The appended text lies in the buffer that the growth replaces: it must be
// copied before that buffer is freed (AddressSanitizer reports the read of a
// freed block otherwise).
TYPED_TEST(StringBufferTest, AppendsTextFromItsOwnBuffer)
{
    TypeParam s;
    TestFixture::Put(s, "abcdef");
    ASSERT_EQ(s.GetCapacity(), 7u);
    s.Append(s.GetText() + 2);
    EXPECT_EQ(TestFixture::Contents(s), TestFixture::T("abcdefcdef"));

    TypeParam t;
    TestFixture::Put(t, "xy");
    t.Append(t);
    t.Append(t);
    EXPECT_EQ(TestFixture::Contents(t), TestFixture::T("xyxyxyxy"));

    // With room to spare no buffer changes hands.
    TypeParam u;
    TestFixture::Put(u, "abc");
    u.Reserve(20);
    u.Append(u.GetText());
    EXPECT_EQ(TestFixture::Contents(u), TestFixture::T("abcabc"));
}

TYPED_TEST(StringBufferTest, ReserveNeverShrinks)
{
    TypeParam s;
    TestFixture::Put(s, "abc");
    const auto* buffer = s.GetBuffer();
    EXPECT_TRUE(s.Reserve(2));
    EXPECT_TRUE(s.Reserve(4));
    EXPECT_EQ(s.GetBuffer(), buffer) << "enough room: same buffer";
    EXPECT_EQ(s.GetCapacity(), 4u);

    EXPECT_TRUE(s.Reserve(50));
    EXPECT_EQ(s.GetCapacity(), 50u);
    EXPECT_EQ(TestFixture::Contents(s), TestFixture::T("abc"));

    TypeParam unallocated;
    EXPECT_TRUE(unallocated.Reserve(8));
    EXPECT_TRUE(unallocated.IsEmpty());
    EXPECT_EQ(unallocated.GetText()[0], 0);
}

// A growth that cannot be had (here a count whose byte size does not fit)
// keeps the text and writes nothing.
TYPED_TEST(StringBufferTest, FailedGrowthKeepsTheText)
{
    TypeParam s;
    TestFixture::Put(s, "abc");
    const auto* buffer = s.GetBuffer();
    EXPECT_FALSE(s.Reserve(UINT64_MAX));
    EXPECT_EQ(s.GetBuffer(), buffer);
    EXPECT_EQ(s.GetCapacity(), 4u);
    EXPECT_EQ(TestFixture::Contents(s), TestFixture::T("abc"));

    s.SetLength(UINT64_MAX - 1);
    EXPECT_EQ(s.GetLength(), 3u) << "a length beyond the buffer is not taken";

    TypeParam unallocated;
    EXPECT_FALSE(unallocated.Reserve(UINT64_MAX));
    unallocated.SetLength(5);
    EXPECT_EQ(unallocated.GetBuffer(), nullptr);
    EXPECT_EQ(unallocated.GetLength(), 0u);
}

TYPED_TEST(StringBufferTest, ClearKeepsTheBuffer)
{
    TypeParam s;
    TestFixture::Put(s, "hello");
    const auto* buffer = s.GetBuffer();
    s.Clear();
    EXPECT_EQ(s.GetBuffer(), buffer);
    EXPECT_EQ(s.GetCapacity(), 6u);
    EXPECT_EQ(s.GetLength(), 0u);
    EXPECT_TRUE(s.IsEmpty());
}

TYPED_TEST(StringBufferTest, SetLengthCutsTheText)
{
    TypeParam s;
    TestFixture::Put(s, "abcdef");
    s.SetLength(2);
    EXPECT_EQ(TestFixture::Contents(s), TestFixture::T("ab"));
    EXPECT_EQ(s.GetText()[2], 0);

    // Filling the buffer directly, then setting the length.
    s.Reserve(10);
    auto* buffer = s.GetBuffer();
    for (int i = 0; i < 9; ++i)
        buffer[i] = static_cast<typename TypeParam::Unit>('k');
    s.SetLength(9);
    EXPECT_EQ(TestFixture::Contents(s), TestFixture::T("kkkkkkkkk"));
}
