// Whole text files: the encodings a reader recognises, the units read as
// stored, and the writers' exact bytes.
#include <gtest/gtest.h>

#include <string>

#include "file_support.h"
#include "foundation/LString.h"
#include "foundation/LStringA.h"
#include "foundation/LTextFiles.h"
#include "winplat/winplat.h"

namespace {

using filetest::ReadBytes;
using filetest::WriteBytes;

// Every case rewrites this one path with WriteBytes before reading, so no case depends on what an
// earlier one left.
const std::u16string kPath = u"C:\\notes.txt";

// Built from pointer and length, so zero units inside the text are kept and compared.
std::u16string Text(const LString& text) { return std::u16string(text.GetText(), text.GetLength()); }

struct ReadCase {
    const char* name;
    std::string bytes;
    std::u16string text;
};

TEST(TextFiles, ReadTextFileRecognisesEachEncoding)
{
    // In the odd-byte case the lone B gets a zero high half and becomes 0x0042; ANSI is used only
    // once the bytes fail as UTF-8, and \x80 then reads as the euro sign.
    const ReadCase cases[] = {
        {"UTF-16LE mark", std::string("\xFF\xFE" "A\0B\0", 6), u"AB"},
        {"UTF-16BE mark", std::string("\xFE\xFF\0A\0B", 6), u"AB"},
        {"odd last byte takes a zero high half", std::string("\xFF\xFE" "A\0B", 5), u"AB"},
        {"UTF-16 ends at a zero unit", std::string("\xFF\xFE" "A\0\0\0B\0", 8), u"A"},
        {"mark alone", "\xFF\xFE", u""},
        {"UTF-8 mark", "\xEF\xBB\xBF" "A", u"A"},
        {"UTF-8 without mark", "\xC3\xA9", u"\u00E9"},
        {"ANSI when not UTF-8", "\xE9t\x80", u"\u00E9t\u20AC"},
        {"narrow text ends at a zero byte", std::string("ab\0cd", 5), u"ab"},
        {"empty file", "", u""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteBytes(kPath, c.bytes));
        // Starting from stale text shows that the reader replaces the content, also for an empty
        // file.
        LString out(u"stale");
        EXPECT_TRUE(LReadTextFile(kPath.c_str(), out));
        EXPECT_EQ(Text(out), c.text);
    }
}

TEST(TextFiles, Utf16ReadersTakeUnitsAsStoredOrByTheirMark)
{
    // The raw reader neither drops the mark nor swaps bytes, so FE FF 00 41 reads as units 0xFFFE
    // and 0x4100; both readers drop an odd last byte and keep an inner zero unit, unlike
    // LReadTextFile.
    const struct {
        std::string bytes;
        std::u16string raw;
        std::u16string marked;
    } cases[] = {
        {std::string("\xFF\xFE" "A\0", 4), u"\uFEFFA", u"A"},
        {std::string("\xFE\xFF\0A\0B", 6), u"\uFFFE\u4100\u4200", u"AB"},
        {std::string("A\0B\0C", 5), u"AB", u"AB"},  // an odd byte is not a unit
        {std::string("A\0\0\0B\0", 6), std::u16string(u"A\0B", 3), std::u16string(u"A\0B", 3)},
        {"", u"", u""},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteBytes(kPath, c.bytes));
        LString raw, marked;
        EXPECT_TRUE(LReadFileUtf16Raw(kPath.c_str(), raw));
        EXPECT_TRUE(LReadUtf16File(kPath.c_str(), marked));
        EXPECT_EQ(Text(raw), c.raw);
        EXPECT_EQ(Text(marked), c.marked);
    }
}

TEST(TextFiles, ReadersFailOnAMissingFileAndKeepBytesWhole)
{
    LString text;
    LStringA bytes;
    EXPECT_FALSE(LReadTextFile(u"C:\\missing.txt", text));
    EXPECT_FALSE(LReadUtf16File(u"C:\\missing.txt", text));
    EXPECT_FALSE(LReadFileBytes(u"C:\\missing.txt", bytes));

    // 70000 bytes with a zero at index 100 show that the byte reader neither stops at a zero nor
    // shortens the data, and still adds a terminator after it.
    std::string data(70000, 'x');
    data[100] = '\0';
    ASSERT_TRUE(WriteBytes(kPath, data));
    ASSERT_TRUE(LReadFileBytes(kPath.c_str(), bytes));
    ASSERT_EQ(bytes.GetLength(), data.size());
    EXPECT_EQ(std::string(bytes.GetText(), bytes.GetLength()), data);
    EXPECT_EQ(bytes.GetText()[bytes.GetLength()], '\0');
}

TEST(TextFiles, WritersCreateTruncateAndAppend)
{
    ASSERT_TRUE(WriteBytes(kPath, "an older, longer text"));
    // The shorter write replaces the older text entirely, so the file is truncated rather than
    // overwritten in place.
    LWriteTextFile(kPath.c_str(), "one\r\n");
    EXPECT_EQ(ReadBytes(kPath), "one\r\n");
    LAppendTextFile(kPath.c_str(), "two");
    LStringA more;
    more.Append("\xC3\xA9");
    LAppendTextFile(kPath.c_str(), more);
    EXPECT_EQ(ReadBytes(kPath), "one\r\ntwo\xC3\xA9");

    // Appending to a file that does not exist creates it.
    LAppendTextFile(u"C:\\fresh.txt", "new");
    EXPECT_EQ(ReadBytes(u"C:\\fresh.txt"), "new");

    LString wide(u"A\u00E9");
    LWriteUtf16File(kPath.c_str(), wide);
    // The UTF-16 writer puts the FF FE mark first and then each unit low byte first.
    EXPECT_EQ(ReadBytes(kPath), std::string("\xFF\xFE" "A\0\xE9\0", 6));
    LString back;
    ASSERT_TRUE(LReadTextFile(kPath.c_str(), back));
    EXPECT_EQ(Text(back), u"A\u00E9");

    LStringA empty;
    // An empty LStringA leaves a file of zero bytes.
    LWriteTextFile(kPath.c_str(), empty);
    EXPECT_EQ(ReadBytes(kPath), "");
    // A folder that does not exist: nothing happens, nothing is reported.
    LWriteTextFile(u"C:\\no such folder\\x.txt", "x");
    EXPECT_FALSE(filetest::Exists(u"C:\\no such folder\\x.txt"));
}

}  // namespace
