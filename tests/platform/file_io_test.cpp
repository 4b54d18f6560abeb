// Reading, writing, file pointers and sizes of open files, and the faults
// tests can ask for.
#include <gtest/gtest.h>

#include <string>

#include "file_test_helpers.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

using filetest::Open;
using filetest::ReadText;
using filetest::WriteText;

namespace {

// Every test starts with an empty C:\\io.bin opened for reading and writing with no sharing.
// CREATE_ALWAYS truncates anything an earlier test left in it.
class FileIo : public testing::Test
{
protected:
    void SetUp() override
    {
        file_ = Open(u"C:\\io.bin", GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
        ASSERT_NE(file_, INVALID_HANDLE_VALUE);
    }
    void TearDown() override
    {
        // Faults are cleared here so that one armed by a test that stopped early cannot reach the
        // next test.
        winplat::test::ClearFileFaults();
        // A test that closes file_ itself sets it to INVALID_HANDLE_VALUE, so the handle is not
        // closed twice here.
        if (file_ != INVALID_HANDLE_VALUE)
            CloseHandle(file_);
    }

    // A zero-distance FILE_CURRENT seek reports the pointer without moving it. The preset -1 is
    // what comes back if the call leaves the output unwritten.
    LONGLONG Position()
    {
        LARGE_INTEGER zero;
        zero.QuadPart = 0;
        LARGE_INTEGER now;
        now.QuadPart = -1;
        EXPECT_TRUE(SetFilePointerEx(file_, zero, &now, FILE_CURRENT));
        return now.QuadPart;
    }

    // This helper seeks, then reads. The string is sized to count and then shrunk to the bytes
    // read, so a short read near the end returns only what exists. The pointer is left at at plus
    // got.
    std::string ReadAt(LONGLONG at, DWORD count)
    {
        LARGE_INTEGER to;
        to.QuadPart = at;
        EXPECT_TRUE(SetFilePointerEx(file_, to, nullptr, FILE_BEGIN));
        std::string text(count, '\0');
        DWORD got = 0;
        EXPECT_TRUE(ReadFile(file_, &text[0], count, &got, nullptr));
        text.resize(got);
        return text;
    }

    HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace

TEST_F(FileIo, WritesReadsAndMovesThePointer)
{
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file_, "0123456789", 10, &written, nullptr));
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(Position(), 10);
    EXPECT_EQ(ReadAt(3, 4), "3456");
    // The pointer is at 7 because the read started at 3 and took 4 bytes.
    EXPECT_EQ(Position(), 7);
    EXPECT_EQ(ReadAt(8, 100), "89") << "a read near the end delivers what is left";
    EXPECT_EQ(ReadAt(10, 5), "") << "a read at the end succeeds with nothing";
    // A read starting well past the end also succeeds and returns nothing.
    EXPECT_EQ(ReadAt(50, 5), "");
    LARGE_INTEGER size;
    ASSERT_TRUE(GetFileSizeEx(file_, &size));
    EXPECT_EQ(size.QuadPart, 10);
}

// Every case begins at position 5 in a 10-byte file. For example, FILE_END -4 lands on 6, and
// FILE_END +100 lands on 110, past the end, which is allowed. FILE_CURRENT -6 would reach -1 and
// is refused, and method 3 is not an origin.
TEST_F(FileIo, SeeksFromEachOriginAndRefusesNegativePositions)
{
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file_, "abcdefghij", 10, &written, nullptr));
    struct Case {
        LONGLONG start;
        LONGLONG distance;
        DWORD method;
        LONGLONG landed;  // -1: refused
        DWORD error;
    } cases[] = {
        {5, 2, FILE_BEGIN, 2, 0},
        {5, 2, FILE_CURRENT, 7, 0},
        {5, -4, FILE_END, 6, 0},
        {5, 100, FILE_END, 110, 0},
        {5, -6, FILE_CURRENT, -1, ERROR_NEGATIVE_SEEK},
        {5, -1, FILE_BEGIN, -1, ERROR_NEGATIVE_SEEK},
        {5, 0, 3, -1, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        LARGE_INTEGER start;
        start.QuadPart = c.start;
        // The pointer is reset to the case's start with FILE_BEGIN before each move.
        ASSERT_TRUE(SetFilePointerEx(file_, start, nullptr, FILE_BEGIN));
        LARGE_INTEGER move;
        move.QuadPart = c.distance;
        LARGE_INTEGER landed;
        // The -7 sentinel would fail the comparison if a successful call did not write its result.
        landed.QuadPart = -7;
        BOOL ok = SetFilePointerEx(file_, move, &landed, c.method);
        if (c.landed < 0) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(GetLastError(), c.error);
            EXPECT_EQ(Position(), c.start) << "a refused seek leaves the pointer";
        } else {
            EXPECT_TRUE(ok);
            EXPECT_EQ(landed.QuadPart, c.landed);
        }
    }
}

TEST_F(FileIo, ThirtyTwoBitPointerAndSize)
{
    // The 77 sentinel shows that a successful call sets ERROR_SUCCESS.
    SetLastError(77);
    EXPECT_EQ(SetFilePointer(file_, 0x7FFFFFFF, nullptr, FILE_BEGIN), 0x7FFFFFFFu);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Without a high part a result past 32 bits is refused.
    EXPECT_EQ(SetFilePointer(file_, 0x7FFFFFFF, nullptr, FILE_CURRENT), 0xFFFFFFFEu);
    // 0x7FFFFFFF plus 0x7FFFFFFF is 0xFFFFFFFE, which still fits in 32 bits. Adding 0x10 would
    // give 0x10000000E, so the seek is refused.
    EXPECT_EQ(SetFilePointer(file_, 0x10, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // With a high part: 1 << 32 plus 5, and the high part comes back.
    LONG high = 1;
    // High 1 with low 5 names position 4294967301, which is (1 << 32) + 5, and high comes back as
    // 1.
    EXPECT_EQ(SetFilePointer(file_, 5, &high, FILE_BEGIN), 5u);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(Position(), (1ll << 32) + 5);
    // A low part of all ones is a position, told apart by the last error.
    high = 0;
    SetLastError(77);
    EXPECT_EQ(SetFilePointer(file_, -1, &high, FILE_BEGIN), 0xFFFFFFFFu);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(Position(), 0xFFFFFFFFll);

    // SetEndOfFile fixes the size at the pointer, 0x1234, and size_high is preset to 9 to prove
    // that GetFileSize writes 0 into it.
    ASSERT_EQ(SetFilePointer(file_, 0x1234, nullptr, FILE_BEGIN), 0x1234u);
    ASSERT_TRUE(SetEndOfFile(file_));
    DWORD size_high = 9;
    SetLastError(77);
    EXPECT_EQ(GetFileSize(file_, &size_high), 0x1234u);
    EXPECT_EQ(size_high, 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
}

TEST_F(FileIo, SetEndOfFileCutsAtThePointer)
{
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file_, "keep-drop", 9, &written, nullptr));
    ASSERT_EQ(SetFilePointer(file_, 4, nullptr, FILE_BEGIN), 4u);
    ASSERT_TRUE(SetEndOfFile(file_));
    ASSERT_TRUE(FlushFileBuffers(file_));
    // file_ is reset so TearDown does not close the handle again.
    CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
    EXPECT_EQ(ReadText(u"C:\\io.bin"), "keep");
}

TEST_F(FileIo, AccessOfTheHandleDecides)
{
    ASSERT_TRUE(WriteText(u"C:\\r.txt", "text"));
    HANDLE reader = Open(u"C:\\r.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    HANDLE writer = Open(u"C:\\w.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    char buffer[4];
    // count is preset to 99 so the refused write shows that it clears the count to 0.
    DWORD count = 99;
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(ReadFile(writer, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // Cutting the size and flushing both need write access, so both are refused on the read-only
    // handle.
    EXPECT_FALSE(SetEndOfFile(reader));
    EXPECT_FALSE(FlushFileBuffers(reader));
    CloseHandle(reader);
    CloseHandle(writer);
    // Closed and made-up handles are refused.
    EXPECT_FALSE(ReadFile(reader, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(reader));
    EXPECT_FALSE(WriteFile(INVALID_HANDLE_VALUE, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FileIo, OverlappedOffsetsOnASynchronousHandle)
{
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file_, "..........", 10, &written, nullptr));
    OVERLAPPED at = {};
    at.Offset = 2;
    // Offset 2 on a synchronous handle writes there, and the pointer moves to 4, just past those
    // two bytes.
    ASSERT_TRUE(WriteFile(file_, "AB", 2, &written, &at));
    EXPECT_EQ(Position(), 4) << "the pointer ends after the bytes moved";
    OVERLAPPED end = {};
    // With both offset halves all ones, the write lands at the current end: the final read shows Z
    // at position 10.
    end.Offset = 0xFFFFFFFFu;
    end.OffsetHigh = 0xFFFFFFFFu;
    ASSERT_TRUE(WriteFile(file_, "Z", 1, &written, &end));
    char buffer[3] = {};
    DWORD got = 0;
    OVERLAPPED from = {};
    from.Offset = 1;
    // This read starts at offset 1 and takes three bytes, which gives ".AB".
    ASSERT_TRUE(ReadFile(file_, buffer, 3, &got, &from));
    EXPECT_EQ(std::string(buffer, got), ".AB");
    EXPECT_EQ(ReadAt(0, 20), "..AB......Z");
}

TEST_F(FileIo, AppendOnlyHandleWritesAtTheEnd)
{
    ASSERT_TRUE(WriteText(u"C:\\log.txt", "one;"));
    HANDLE log = Open(u"C:\\log.txt", FILE_APPEND_DATA, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(log, INVALID_HANDLE_VALUE);
    // The seek to 0 succeeds, but the write on this append-only handle still lands after "one;".
    ASSERT_EQ(SetFilePointer(log, 0, nullptr, FILE_BEGIN), 0u);
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(log, "two;", 4, &written, nullptr));
    CloseHandle(log);
    EXPECT_EQ(ReadText(u"C:\\log.txt"), "one;two;");
}

TEST_F(FileIo, DiskFullAfterABudgetOfBytes)
{
    // The budget is 6 bytes. The first write takes 4, leaving 2. The second write stores those 2,
    // fails with ERROR_DISK_FULL and reports 2. The third write stores nothing and reports 0.
    winplat::test::FailFileWritesAfter(6);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(file_, "abcd", 4, &written, nullptr));
    EXPECT_FALSE(WriteFile(file_, "efgh", 4, &written, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(written, 2u) << "the crossing write stores what fits and says so";
    EXPECT_FALSE(WriteFile(file_, "i", 1, &written, nullptr));
    EXPECT_EQ(written, 0u);
    // The file holds exactly the six bytes that fit in the budget.
    EXPECT_EQ(ReadAt(0, 20), "abcdef");
    winplat::test::ClearFileFaults();
    // Once the fault is cleared, writes succeed again from the current pointer.
    EXPECT_TRUE(WriteFile(file_, "g", 1, &written, nullptr));

    // Another error can be asked for, and a budget of 0 fails at once.
    winplat::test::FailFileWritesAfter(0, ERROR_WRITE_FAULT);
    EXPECT_FALSE(WriteFile(file_, "h", 1, &written, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_FAULT));
}

TEST_F(FileIo, ReadFaultAfterABudgetOfBytes)
{
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file_, "abcdef", 6, &written, nullptr));
    ASSERT_EQ(SetFilePointer(file_, 0, nullptr, FILE_BEGIN), 0u);
    // The budget is 4 bytes. The first read gets 3, and the second read gets the 1 remaining byte
    // before it fails with ERROR_READ_FAULT.
    winplat::test::FailFileReadsAfter(4);
    char buffer[8];
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(file_, buffer, 3, &got, nullptr));
    EXPECT_FALSE(ReadFile(file_, buffer, 3, &got, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_READ_FAULT));
    EXPECT_EQ(got, 1u);
}

TEST_F(FileIo, SeekFailsAfterACountOfSeeks)
{
    // Two seeks are allowed: the zero seek inside Position() and the move to 5. Every seek after
    // those fails with ERROR_SEEK and leaves the pointer where it was.
    winplat::test::FailFileSeeksAfter(2);
    EXPECT_EQ(Position(), 0);
    EXPECT_NE(SetFilePointer(file_, 5, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    LARGE_INTEGER move;
    move.QuadPart = 1;
    EXPECT_FALSE(SetFilePointerEx(file_, move, nullptr, FILE_BEGIN));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SEEK));
    EXPECT_EQ(SetFilePointer(file_, 1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    winplat::test::ClearFileFaults();
    EXPECT_EQ(Position(), 5) << "failed seeks moved nothing";
}

TEST_F(FileIo, CountsOpenFileHandles)
{
    // Both counts are taken relative to their values at the start, so handles already open
    // elsewhere do not matter.
    size_t before = winplat::test::CountOpenFiles();
    size_t kernel_before = winplat::test::CountOpenKernelHandles();
    HANDLE a = Open(u"C:\\a.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
    HANDLE b = Open(u"C:\\b.txt", GENERIC_WRITE, 0, CREATE_ALWAYS);
    EXPECT_EQ(winplat::test::CountOpenFiles(), before + 2);
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), kernel_before + 2);
    CloseHandle(a);
    CloseHandle(b);
    EXPECT_EQ(winplat::test::CountOpenFiles(), before);
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), kernel_before);
}
