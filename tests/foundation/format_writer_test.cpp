// The engines' sinks on their own: UTF-8 from UTF-16 units, growth that
// cannot be had, and fixed buffers down to capacity 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdarg>
#include <string>

#include "string_bytes.h"
#include "failing_allocation.h"
#include "foundation/LFixedStringWriter.h"
#include "foundation/LFormat.h"
#include "foundation/LFormatEngine.h"
#include "foundation/LStringA.h"
#include "foundation/LStringAWriter.h"
#include "foundation/LUtf8StringWriter.h"

namespace {

using vtest::Bytes;

// Formats through the UTF-16 engine into a UTF-8 string. The writer is built without a mode, which
// overwrites what the string held. Terminate runs before the length is read, so the value returned
// is the count of bytes the format produced.
uint64_t FormatUtf8(LStringA& target, const WCHAR* format, ...)
{
    LUtf8StringWriter writer(target);
    va_list args;
    va_start(args, format);
    FormatStringW(writer, format, args);
    va_end(args);
    writer.Terminate();
    return target.GetLength();
}

}  // namespace

TEST(FormatWriters, Utf8WriterKeepsSurrogatePairsTogether)
{
    struct Case {
        std::u16string units;
        std::string bytes;
    };
    // Each case pairs UTF-16 units with the UTF-8 bytes expected for them. A surrogate half with
    // no partner comes out as the three bytes of U+FFFD, and the character that follows it is
    // still written.
    const Case cases[] = {
        {u"abc", "abc"},
        {u"\u00E9", "\xC3\xA9"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},  // one character of four bytes
        {u"a\U0001F600b\U00010348", "a\xF0\x9F\x98\x80" "b\xF0\x90\x8D\x88"},
        {std::u16string{0xD83D, u'a'}, "\xEF\xBF\xBD" "a"},  // a half alone is U+FFFD
        {std::u16string{0xD83D}, "\xEF\xBF\xBD"},            // held to the end, then put
        {std::u16string{0xDE00, u'z'}, "\xEF\xBF\xBD" "z"},
        {std::u16string{0xD83D, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    };
    // Each case is written twice, once as a single run and once unit by unit. So a surrogate pair
    // split across two Put calls must still join into one four-byte character.
    for (const Case& c : cases) {
        LStringA target;
        {
            // The writer lives in its own block and Terminate is never called on it. The bytes are
            // checked only after it goes, so its destructor must put out any high surrogate it
            // still holds, as the lone 0xD83D case needs.
            LUtf8StringWriter writer(target);
            writer.PutRun(c.units.data(), c.units.size());
        }
        EXPECT_EQ(Bytes(target), c.bytes);
        LStringA by_unit;
        LUtf8StringWriter writer(by_unit);
        for (WCHAR u : c.units)
            writer.Put(u);
        // Here the bytes are read while the writer is still alive, so it is Terminate, not
        // destruction, that has to flush a held high surrogate.
        writer.Terminate();
        EXPECT_EQ(Bytes(by_unit), c.bytes);
    }

    LStringA formatted;
    formatted.Append("old");
    // The "old" text is replaced, not kept. The expected 12 bytes are "caf" (3), é (2), "=5 " (3)
    // and the emoji (4).
    EXPECT_EQ(FormatUtf8(formatted, u"%s=%d \U0001F600", u"caf\u00E9", 5), 12u);
    EXPECT_EQ(Bytes(formatted), "caf\xC3\xA9=5 \xF0\x9F\x98\x80") << "overwrite mode";
}

// When the buffer cannot grow, what does not fit is dropped: the sanitizer
// build would report any write past the buffer.
TEST(FormatWriters, FailedGrowthDropsInsteadOfOverrunning)
{
    LStringA s;
    {
        LStringAWriter writer(s);
        // Creating the writer has already given the string a buffer of 260 units, before
        // allocation is made to fail.
        ASSERT_EQ(s.GetCapacity(), 260u);
        // While this object is in scope, allocations are made to fail, so the buffer cannot grow
        // past its 260 units.
        vtest::FailingAllocations failing;
        std::string text(300, 'r');
        writer.PutRun(text.data(), 100);
        for (int i = 0; i < 100; ++i)
            writer.Put('p');
        writer.PutRun(text.data(), text.size());
        // One unit of the 260 is kept for the terminator, so 259 are written. They are 100 'r',
        // then 100 'p', then only 59 of the 300 'r'. Nothing lands past the buffer.
        EXPECT_EQ(writer.GetCount(), 259u);
    }
    EXPECT_EQ(s.GetCapacity(), 260u);
    EXPECT_EQ(Bytes(s), std::string(100, 'r') + std::string(100, 'p') + std::string(59, 'r'));

    // The capacity is given up front, so AppendFormat has a buffer even though growth fails. "head
    // " takes 5 of the 259 usable units, which leaves 254 'x'. The "|7" is dropped entirely.
    LStringA appended(uint64_t{260});
    appended.Append("head ");
    {
        vtest::FailingAllocations failing;
        EXPECT_EQ(appended.AppendFormat("%s|%d", std::string(400, 'x').c_str(), 7), 259u);
    }
    EXPECT_EQ(Bytes(appended), "head " + std::string(254, 'x'));

    // With no buffer at all nothing is written, and the string stays empty.
    LStringA unallocated;
    {
        vtest::FailingAllocations failing;
        // Both Format and LFormatAppendA report 0 when no buffer can be had at all.
        EXPECT_EQ(unallocated.Format("%d %s", 5, "text"), 0u);
        EXPECT_EQ(LFormatAppendA(unallocated, "more"), 0u);
    }
    // The buffer pointer stays null, yet GetText still yields a readable empty string.
    EXPECT_EQ(unallocated.GetBuffer(), nullptr);
    EXPECT_EQ(unallocated.GetText()[0], 0);
}

TEST(FormatWriters, FixedWriterDropsBeyondItsLimit)
{
    struct Case {
        uint64_t capacity;
        std::u16string kept;
    };
    // Capacity counts the terminator. Capacity 1 holds only the NUL, 6 holds five characters, and
    // 16 holds all seven of "abcdefg" with room to spare.
    const Case cases[] = {{0, u""}, {1, u""}, {2, u"a"}, {6, u"abcde"}, {16, u"abcdefg"}};
    for (const Case& c : cases) {
        // The 18 units are filled with '#' as sentinels. One sits before start, and the rest lie
        // after start + capacity even at the largest capacity, 16, so a stray write on either side
        // shows.
        WCHAR buffer[18];
        std::fill(buffer, buffer + 18, u'#');
        WCHAR* start = buffer + 1;
        LFixedStringWriter writer(start, c.capacity);
        writer.PutRun(u"abc", 3);
        writer.Put(u'd');
        writer.PutText(u"efg");
        // Finish puts the NUL inside the capacity. At capacity 0 it writes nothing at all.
        writer.Finish();
        // GetCount counts only the characters kept, not those dropped.
        EXPECT_EQ(writer.GetCount(), c.kept.size());
        EXPECT_EQ(buffer[0], u'#') << "nothing before the buffer";
        if (c.capacity == 0) {
            EXPECT_EQ(start[0], u'#') << "capacity 0: not even the NUL";
        } else {
            EXPECT_EQ(std::u16string(start), c.kept);
        }
        EXPECT_TRUE(std::all_of(start + c.capacity, buffer + 18, [](WCHAR u) { return u == u'#'; }))
            << "nothing past capacity " << c.capacity;
    }

    WCHAR untouched[2] = {u'#', u'#'};
    // LFormatBufferW with size 0 returns 0. It touches neither the unit at the pointer nor the one
    // before it.
    EXPECT_EQ(LFormatBufferW(untouched + 1, 0, u"%d", 5), 0u);
    EXPECT_TRUE(untouched[0] == u'#' && untouched[1] == u'#');
}

TEST(FormatWriters, ModesAndTermination)
{
    LStringA s;
    s.Append("keep");
    {
        // kAppend starts counting from the existing length, so "keep" plus one Put gives a count
        // of 5.
        LStringAWriter append(s, LWriteMode::kAppend);
        append.Put('!');
        EXPECT_EQ(append.GetCount(), 5u);
        // Terminate returns the buffer with a NUL after the current text but does not end the
        // writer. The next Put extends the same text.
        char* buffer = append.Terminate();
        EXPECT_EQ(std::string(buffer), "keep!");
        append.Put('?');  // writing goes on after Terminate
    }
    EXPECT_EQ(Bytes(s), "keep!?") << "terminated when the writer goes";
    {
        // The default mode starts at count 0 and replaces the old contents, so "keep!?" becomes
        // "new".
        LStringAWriter overwrite(s);
        EXPECT_EQ(overwrite.GetCount(), 0u);
        overwrite.PutRun("new", 3);
    }
    EXPECT_EQ(Bytes(s), "new");
}
