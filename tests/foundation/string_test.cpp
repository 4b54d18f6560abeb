// LString's own operations: construction from text, copies, substrings,
// Assign and the trimming of spaces.
#include <gtest/gtest.h>

#include <string>

#include "foundation/LString.h"

namespace {

// The expected text is built from GetText and GetLength, so the length alone decides the contents;
// a stray null unit inside the text shows up as a mismatch instead of cutting the comparison
// short.
std::u16string Contents(const LString& s) { return std::u16string(s.GetText(), s.GetLength()); }

}  // namespace

// Unlike a default-constructed LString, construction from a text allocates even for an empty one.
// The capacity is the text length plus one unit for the terminator, so the 7 units of "Courier"
// get a capacity of 8.
TEST(String, ConstructionFromTextAlwaysAllocates)
{
    LString empty(u"");
    ASSERT_NE(empty.GetBuffer(), nullptr);
    EXPECT_EQ(empty.GetCapacity(), 1u);
    EXPECT_EQ(empty.GetLength(), 0u);

    LString text(u"Courier");
    EXPECT_EQ(Contents(text), u"Courier");
    EXPECT_EQ(text.GetCapacity(), 8u);
}

TEST(String, CopyHasExactlyTheRoomItNeeds)
{
    LString unallocated;
    LString copy_of_unallocated(unallocated);
    EXPECT_EQ(copy_of_unallocated.GetBuffer(), nullptr);

    LString empty(u"");
    LString copy_of_empty(empty);
    ASSERT_NE(copy_of_empty.GetBuffer(), nullptr);
    EXPECT_EQ(copy_of_empty.GetCapacity(), 1u);

    LString roomy(u"abc");
    roomy.Reserve(40);
    // A copy is sized from the source's length, not its capacity: "abc" reserved to 40 copies into
    // a 4-unit buffer of its own, while an unallocated source gives an unallocated copy.
    LString copy(roomy);
    EXPECT_EQ(Contents(copy), u"abc");
    EXPECT_EQ(copy.GetCapacity(), 4u);
    EXPECT_NE(copy.GetBuffer(), roomy.GetBuffer());
}

TEST(String, Substring)
{
    struct Case {
        const char16_t* text;
        uint64_t start;
        uint64_t count;
        const char16_t* result;  // null: unallocated
    };
    // The count is cut to the units left after the start: start 4 with count 10 in "abcdef" leaves
    // "ef". A start at or past the end, a count of 0 or an empty text gives an unallocated string,
    // not an empty allocated one.
    const Case cases[] = {
        {u"abcdef", 4, 10, u"ef"},
        {u"abcdef", 1, 3, u"bcd"},
        {u"abcdef", 0, 6, u"abcdef"},
        {u"abcdef", 5, 1, u"f"},
        {u"abc", 3, 1, nullptr},
        {u"abc", 7, 1, nullptr},
        {u"abc", 0, 0, nullptr},
        {u"abc", 1, 0, nullptr},
        {u"", 0, 5, nullptr},
    };
    for (const Case& c : cases) {
        LString s(c.text, c.start, c.count);
        if (!c.result) {
            EXPECT_EQ(s.GetBuffer(), nullptr) << c.start << "," << c.count;
            EXPECT_EQ(s.GetCapacity(), 0u);
            continue;
        }
        EXPECT_EQ(Contents(s), c.result) << c.start << "," << c.count;
        // Each substring that is produced is allocated exactly, with room for its length plus the
        // terminator.
        EXPECT_EQ(s.GetCapacity(), s.GetLength() + 1);
    }
}

TEST(String, AssignReplacesWithAnExactCopy)
{
    LString s(u"a long first text");
    s.Assign(u"new");
    EXPECT_EQ(Contents(s), u"new");
    EXPECT_EQ(s.GetCapacity(), 4u);

    // The source starts one unit into the string's own buffer, so Assign must read "ew" before it
    // replaces the old contents.
    s.Assign(s.GetText() + 1);  // from its own buffer
    EXPECT_EQ(Contents(s), u"ew");

    LString unallocated;
    unallocated.Assign(u"");
    EXPECT_NE(unallocated.GetBuffer(), nullptr);
    EXPECT_EQ(unallocated.GetCapacity(), 1u);
}

TEST(String, TrimsSpaces)
{
    struct Case {
        const char16_t* text;
        bool left;  // TrimLeft, else TrimRight
        const char16_t* result;
    };
    // Only the space character is trimmed: a tab at either end stays, spaces between letters stay,
    // and a text of spaces alone becomes empty.
    const Case cases[] = {
        {u"  ab ", true, u"ab "},
        {u"   ", true, u""},
        {u"\tab", true, u"\tab"},
        {u"ab", true, u"ab"},
        {u" a b", true, u"a b"},
        {u"ab  ", false, u"ab"},
        {u"   ", false, u""},
        {u" a b ", false, u" a b"},
        {u"ab\t", false, u"ab\t"},
        {u"", false, u""},
        {u"", true, u""},
    };
    for (const Case& c : cases) {
        LString s(c.text);
        if (c.left)
            s.TrimLeft();
        else
            s.TrimRight();
        std::u16string expected(c.result);
        EXPECT_EQ(Contents(s), expected) << (c.left ? "left" : "right");
        EXPECT_EQ(s.GetLength(), expected.size());
        EXPECT_EQ(s.GetText()[s.GetLength()], 0);
    }

    // Trimming an unallocated string must leave it unallocated.
    LString unallocated;
    unallocated.TrimLeft();
    unallocated.TrimRight();
    EXPECT_EQ(unallocated.GetBuffer(), nullptr);
}

TEST(String, TextLength)
{
    EXPECT_EQ(LString::GetTextLength(u""), 0u);
    EXPECT_EQ(LString::GetTextLength(u"Times"), 5u);
}
