// Text on files: lines with either break convention, length-prefixed UTF-8
// strings, formatted UTF-8, text blocks, transfers with progress, and the
// buffered reader's reads, lines, peeks and positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file_support.h"
#include "foundation/LBufferedFileReader.h"
#include "foundation/LFile.h"
#include "foundation/LFileReader.h"
#include "foundation/LProgress.h"
#include "foundation/LStringA.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

using filetest::ReadBytes;
using filetest::WriteBytes;

// Every test in this file rewrites this one path before reading it, so no test relies on bytes an
// earlier one left behind.
const std::u16string kText = u"C:\\text.txt";

// The lines ReadLineA gives over bytes, until it answers false.
std::vector<std::string> Lines(const std::string& bytes, uint64_t capacity = 260)
{
    // The bytes go in straight through the platform, so only the reading side of the code under
    // test is exercised here.
    EXPECT_TRUE(WriteBytes(kText, bytes));
    LFileReader file(kText.c_str(), 0);
    EXPECT_TRUE(file.IsOpen());
    std::vector<std::string> lines;
    std::vector<char> buffer(capacity);
    // Each line is copied out as a C string, and the stop at 20 lines ends the loop even if
    // ReadLineA never answered false. With capacity 4, "abcdef\r\nxy" gives "abc" and then "xy":
    // the rest of the long line is skipped, not returned as a line of its own.
    while (lines.size() < 20 && LFile::ReadLineA(file, buffer.data(), capacity))
        lines.push_back(buffer.data());
    // A false answer leaves an empty string, not the last line read.
    EXPECT_EQ(buffer[0], 0);  // emptied by the last call
    return lines;
}

typedef std::vector<std::string> Texts;

TEST(FileText, LineBreaks)
{
    // One input file and the lines expected from it.
    struct Case {
        const char* what;
        std::string bytes;
        Texts lines;
    };
    // CR LF and LF CR each count as one break, while two CRs or two LFs in a row count as two, so
    // "a\r\nb\r\rc" holds an empty line between b and c. A break at the very end closes the last
    // line without adding an empty one after it, and an empty file gives no lines at all.
    const Case cases[] = {
        {"CR LF, CR CR", "a\r\nb\r\rc", {"a", "b", "", "c"}},
        {"LF CR is one break", "a\n\rb", {"a", "b"}},
        {"LF LF is two", "a\n\nb\n", {"a", "", "b"}},
        {"CR at the end", "a\r", {"a"}},
        {"a lone break", "\n", {""}},
        {"empty file", "", {}},
        {"no break at the end", "last", {"last"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Lines(c.bytes), c.lines);
    }
    // A long line keeps capacity - 1 bytes and drops the rest of itself.
    EXPECT_EQ(Lines("abcdef\r\nxy\r\nz", 4), Texts({"abc", "xy", "z"}));
}

TEST(FileText, WideAndWholeLines)
{
    // The first line is five UTF-8 bytes for four characters, the second is longer than the
    // 8-character buffer, and the third is 1000 bytes with no break after it.
    ASSERT_TRUE(WriteBytes(kText, "caf\xC3\xA9\r\nsecond line\n" + std::string(1000, 'x')));
    LFileReader file(kText.c_str(), 0);
    WCHAR wide[8];
    // ReadLineW decodes UTF-8, so C3 A9 arrives as the single character é.
    EXPECT_TRUE(LFile::ReadLineW(file, wide, 8));
    EXPECT_EQ(std::u16string(wide), u"caf\u00e9");
    // With room for 8 characters the line keeps 7, "second ", and the rest, "line", is dropped
    // rather than read as the next line.
    EXPECT_TRUE(LFile::ReadLineW(file, wide, 8));
    EXPECT_EQ(std::u16string(wide), u"second ");
    LStringA whole;
    whole.Append("kept:");
    // ReadLineToString appends to what the string already holds and has no length cap, so the
    // whole 1000-byte last line lands after "kept:".
    EXPECT_TRUE(LFile::ReadLineToString(file, whole));
    EXPECT_EQ(std::string(whole.GetText()), "kept:" + std::string(1000, 'x'));
    // At the end of the file ReadLineW answers false and empties the buffer.
    EXPECT_FALSE(LFile::ReadLineW(file, wide, 8));
    EXPECT_EQ(wide[0], 0);
    LStringA empty;
    EXPECT_FALSE(LFile::ReadLineToString(file, empty));
}

TEST(FileText, WritingLinesAndFormattedText)
{
    {
        // The file closes when the block ends, before ReadBytes looks at it.
        LFile file(kText.c_str(), 500);
        ASSERT_TRUE(file.IsOpen());
        // WriteLine appends CR LF and WriteLineLF only LF, and each returns the bytes written: 8 +
        // 2 = 10 and 4 + 1 = 5.
        EXPECT_EQ(LFile::WriteLine(file, "%PDF-1.4"), 10u);
        EXPECT_EQ(LFile::WriteLineLF(file, "unix"), 5u);
        // The 16 bytes are "7 0 obj " (8), "0.13" (4), " x" (2) and CR LF (2).
        EXPECT_EQ(LFile::Printf(file, "%d 0 obj %.2f %s\r\n", 7, 0.125, "x"), 16u);
        // PrintfUtf8 counts UTF-8 bytes, not characters: the euro sign is 3 bytes, each | is 1, é
        // is 2 and 5 is 1, making 8.
        EXPECT_EQ(LFile::PrintfUtf8(file, u"%s|\u00e9|%d", u"\u20ac", 5), 8u);
        EXPECT_TRUE(LFile::WriteString(file, "|"));
        // U+1D11E is a surrogate pair in UTF-16 but must come out as one four-byte UTF-8 sequence,
        // F0 9D 84 9E, not as two three-byte halves.
        EXPECT_TRUE(LFile::WriteUtf8String(file, u"\u00e9\U0001D11E"));
    }
    EXPECT_EQ(ReadBytes(kText), "%PDF-1.4\r\nunix\n7 0 obj 0.13 x\r\n\xE2\x82\xAC|\xC3\xA9|5|\xC3\xA9\xF0\x9D\x84\x9E");
}

// The repeating alphabet shows at once where a string was cut, since every offset has a known
// letter.
std::string LongAscii(size_t bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// Widening byte by byte is right only for ASCII, which is all LongAscii makes.
std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

TEST(FileText, LengthPrefixedStrings)
{
    struct Case {
        size_t length;
        std::string prefix;
    };
    // Lengths below 255 take one byte, so 254 is FE. From 255 on, FF is followed by the length as
    // four little-endian bytes: 2000 is 0x7D0, written D0 07 00 00. An empty string is the single
    // byte 00.
    const Case cases[] = {
        {0, std::string("\0", 1)},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\0\0\0", 5)},
        {2000, std::string("\xFF\xD0\x07\0\0", 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        const std::string text = LongAscii(c.length);
        {
            LFile file(kText.c_str(), 0);
            EXPECT_TRUE(LFile::WriteLengthPrefixedString(file, Widen(text).c_str()));
            EXPECT_TRUE(LFile::WriteLengthPrefixedString(file, u"next \u00e9"));
        }
        // The prefix counts UTF-8 bytes, not characters: "next é" has six characters but seven
        // bytes, hence 07.
        EXPECT_EQ(ReadBytes(kText), c.prefix + text + "\x07next \xC3\xA9");
        LFileReader file(kText.c_str(), 0);
        WCHAR read[MAX_PATH];
        EXPECT_TRUE(LFile::ReadLengthPrefixedString(file, read));
        // The buffer keeps 259 characters; the file moves past the whole
        // string, so the next one reads whole.
        EXPECT_EQ(std::u16string(read), Widen(text.substr(0, 259)));
        EXPECT_TRUE(LFile::ReadLengthPrefixedString(file, read));
        EXPECT_EQ(std::u16string(read), u"next \u00e9");
        // Past the last string the read answers false and leaves an empty string.
        EXPECT_FALSE(LFile::ReadLengthPrefixedString(file, read));
        EXPECT_EQ(std::u16string(read), u"");
    }
    // Missing bytes of a prefix read as 0: FF 03 is a length of 3.
    ASSERT_TRUE(WriteBytes(kText, "\xFF\x03"));
    LFileReader file(kText.c_str(), 0);
    WCHAR read[MAX_PATH];
    // With a length of 3 and no bytes after the prefix, the read fails and empties the buffer.
    EXPECT_FALSE(LFile::ReadLengthPrefixedString(file, read));
    EXPECT_EQ(std::u16string(read), u"");
}

TEST(FileText, TextBlocks)
{
    // The file holds eleven bytes, and ï takes two of them.
    ASSERT_TRUE(WriteBytes(kText, "na\xC3\xAFve text"));
    LFileReader file(kText.c_str(), 0);
    WCHAR block[8];
    // The count is in bytes: the seven bytes "na", C3 AF and "ve " decode to the six characters
    // "naïve ". The next call takes the four bytes that are left, and a call at the end gives an
    // empty string.
    LFile::ReadTextBlock(file, block, 7);
    EXPECT_EQ(std::u16string(block), u"na\u00efve ");
    LFile::ReadTextBlock(file, block, 7);
    EXPECT_EQ(std::u16string(block), u"text");
    LFile::ReadTextBlock(file, block, 7);
    EXPECT_EQ(std::u16string(block), u"");
}

// Records the fractions and cancels on request.
class CountingProgress : public LProgress
{
public:
    // Every question counts: with cancelAfter 1 the first question answers no and the second yes.
    // The waits return at once, so transfers never pause.
    bool IsCancelled() override { return ++asked > cancelAfter; }
    LResult Sleep(DWORD) override { return LResult::kDone; }
    LResult Wait(HANDLE, DWORD) override { return LResult::kDone; }
    LResult WaitAny(LHandleSet&, DWORD) override { return LResult::kDone; }
    void SetProgress(double fraction) override { fractions.push_back(fraction); }

    int asked = 0;
    int cancelAfter = 1000;
    std::vector<double> fractions;
};

TEST(FileText, TransfersWithProgress)
{
    const std::string data = LongAscii(25000);
    {
        LFile file(kText.c_str(), 0);
        CountingProgress progress;
        EXPECT_EQ(LFile::WriteWithProgress(progress, file, data.data(), data.size()), LResult::kDone);
        // The 25000 bytes go as two full 10240-byte chunks and one of 4520, with a fraction
        // reported after each: 10240 / 25000, 20480 / 25000, then 1.0.
        EXPECT_EQ(progress.fractions, std::vector<double>({10240 / 25000.0, 20480 / 25000.0, 1.0}));
    }
    EXPECT_EQ(ReadBytes(kText), data);
    // The buffer is exactly the file's size, so a full read must fill it.
    std::string read(25000, '\0');
    {
        LFileReader file(kText.c_str(), 0);
        CountingProgress progress;
        EXPECT_EQ(LFile::ReadWithProgress(progress, file, &read[0], read.size()), LResult::kDone);
        EXPECT_EQ(read, data);
        EXPECT_EQ(progress.fractions.size(), 3u);
    }
    {
        LFileReader file(kText.c_str(), 0);
        CountingProgress progress;
        // The second question answers yes, so only one chunk is read and one fraction recorded
        // before kCancelled.
        progress.cancelAfter = 1;
        EXPECT_EQ(LFile::ReadWithProgress(progress, file, &read[0], read.size()), LResult::kCancelled);
        EXPECT_EQ(progress.fractions.size(), 1u);
        // Fewer bytes than asked for fail.
        CountingProgress more;
        // The same reader now stands 10240 bytes in, so only 14760 of the 25000 bytes asked for
        // remain.
        EXPECT_EQ(LFile::ReadWithProgress(more, file, &read[0], read.size()), LResult::kFailed);
    }
    {
        LFile file(kText.c_str(), 0);
        CountingProgress progress;
        // The first 10240-byte chunk fits under the 15000-byte limit and the second does not, so
        // the write fails with one fraction recorded.
        winplat::test::FailFileWritesAfter(15000);
        EXPECT_EQ(LFile::WriteWithProgress(progress, file, data.data(), data.size()), LResult::kFailed);
        winplat::test::ClearFileFaults();
        EXPECT_EQ(progress.fractions.size(), 1u);
        CountingProgress nothing;
        // With no bytes to write, the transfer is done at once.
        EXPECT_EQ(LFile::WriteWithProgress(nothing, file, data.data(), 0), LResult::kDone);
    }
}

// A file of bytes 0, 1, ..., 255, 0, 1, ... for the buffered reader.
std::string Counting(size_t count)
{
    // Byte i holds i mod 256, so any stretch can be checked against content.substr at its offset.
    std::string bytes(count, '\0');
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<char>(i & 0xFF);
    return bytes;
}

TEST(BufferedFileReader, ReadsAndPositions)
{
    const std::string content = Counting(20000);
    ASSERT_TRUE(WriteBytes(kText, content));
    LBufferedFileReader reader;
    ASSERT_TRUE(reader.GetFile().OpenRead(kText.c_str()));
    EXPECT_EQ(reader.GetSize(), 20000u);
    char bytes[1000];
    EXPECT_EQ(reader.Read(bytes, 10), 10u);
    EXPECT_EQ(std::string(bytes, 10), content.substr(0, 10));
    // The position is where the reader stands, not where the file does.
    EXPECT_EQ(reader.Tell(), 10u);
    // The reader fills its buffer 8192 bytes at a time and hands bytes out of it, so one 10-byte
    // read moves the file to 8192.
    EXPECT_EQ(reader.GetFile().Tell64(), 8192u);
    uint64_t position = 10;
    // These odd sizes add up to 1549 bytes together with the first 10, all inside the first
    // buffer, and each read must continue exactly where the last one stopped.
    for (uint64_t count : {1u, 2u, 4u, 8u, 3u, 256u, 257u, 1000u, 8u}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(reader.Read(bytes, count), count);
        EXPECT_EQ(std::string(bytes, count), content.substr(position, count));
        position += count;
        EXPECT_EQ(reader.Tell(), position);
    }
    // Reads cross the end of the buffer and of the file.
    EXPECT_TRUE(reader.SetPosition(8190));
    // Position 8190 is two bytes before the end of a buffer fill, so this 4-byte read takes two
    // bytes from each fill.
    EXPECT_EQ(reader.Read(bytes, 4), 4u);
    EXPECT_EQ(std::string(bytes, 4), content.substr(8190, 4));
    EXPECT_TRUE(reader.Skip(-4));
    EXPECT_EQ(reader.Tell(), 8190u);
    // Back at 8190, a skip of 11800 lands at 19990, ten bytes before the end, so a 100-byte read
    // gives 10 bytes and the next read gives 0.
    EXPECT_TRUE(reader.Skip(11800));
    EXPECT_EQ(reader.Read(bytes, 100), 10u);
    EXPECT_EQ(std::string(bytes, 10), content.substr(19990, 10));
    EXPECT_EQ(reader.Read(bytes, 100), 0u);
    EXPECT_EQ(reader.Tell(), 20000u);
    // Going back after reaching the end must still work.
    EXPECT_TRUE(reader.SetPosition(19000));
    EXPECT_EQ(reader.Read(bytes, 1000), 1000u);
    EXPECT_EQ(std::string(bytes, 1000), content.substr(19000, 1000));
}

TEST(BufferedFileReader, PeekThenReadGivesTheSameBytes)
{
    const std::string content = Counting(20000);
    ASSERT_TRUE(WriteBytes(kText, content));
    LBufferedFileReader reader;
    ASSERT_TRUE(reader.GetFile().OpenRead(kText.c_str()));
    struct Step {
        uint64_t skip;  // read first
        uint64_t count;
    };
    // Peeks with the buffer empty (at the start, after a skip) and with
    // bytes buffered, within and beyond what it holds.
    const Step steps[] = {{0, 16}, {4, 8}, {0, 9000}, {100, 300}, {8000, 500}, {0, 10000}};
    uint64_t position = 0;
    std::vector<char> peeked(10000), read(10000);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.count);
        ASSERT_EQ(reader.Read(read.data(), step.skip), step.skip);
        position += step.skip;
        // Near the end a peek gives only what is left: the steps reach 17928, so the last peek of
        // 10000 gives 2072.
        uint64_t expected = std::min<uint64_t>(step.count, content.size() - position);
        EXPECT_EQ(reader.Peek(peeked.data(), step.count), expected);
        // A peek never moves the reader's position.
        EXPECT_EQ(reader.Tell(), position);
        EXPECT_EQ(reader.Read(read.data(), step.count), expected);
        EXPECT_EQ(std::string(peeked.data(), expected), std::string(read.data(), expected));
        EXPECT_EQ(std::string(read.data(), expected), content.substr(position, expected));
        position += expected;
        EXPECT_EQ(reader.Tell(), position);
    }
    // A peek into an empty buffer beyond what the buffer holds.
    ASSERT_TRUE(reader.SetPosition(100));
    // Here the buffer is empty after SetPosition, and 9000 bytes is more than its 8192.
    EXPECT_EQ(reader.Peek(peeked.data(), 9000), 9000u);
    EXPECT_EQ(reader.Tell(), 100u);
    EXPECT_EQ(reader.Read(read.data(), 9000), 9000u);
    EXPECT_EQ(std::string(read.data(), 9000), content.substr(100, 9000));
    EXPECT_EQ(std::string(peeked.data(), 9000), content.substr(100, 9000));
}

TEST(BufferedFileReader, Lines)
{
    // A CR LF across the end of the first 8192 bytes is one break.
    std::string content = std::string(8191, 'a') + "\r\nb\n\nc\rd\r";
    // The CR is byte 8191, the last of the first fill, and its LF is the first byte of the next
    // fill.
    ASSERT_TRUE(WriteBytes(kText, content));
    LBufferedFileReader reader;
    ASSERT_TRUE(reader.GetFile().OpenRead(kText.c_str()));
    char line[16];
    EXPECT_TRUE(reader.ReadLine(line, sizeof line));
    // The 16-byte buffer keeps 15 a's and the rest of the line is skipped, while position 8193
    // shows that both the CR and the LF were taken.
    EXPECT_EQ(std::string(line), std::string(15, 'a'));
    EXPECT_EQ(reader.Tell(), 8193u);
    Texts lines;
    // The cap of 10 ends the loop should ReadLine never answer false, and a false answer empties
    // the buffer.
    while (reader.ReadLine(line, sizeof line) && lines.size() < 10)
        lines.push_back(line);
    EXPECT_EQ(lines, Texts({"b", "", "c", "d"}));
    EXPECT_EQ(line[0], 0);
}

}  // namespace
