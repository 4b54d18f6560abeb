// The file handle: one owner per handle (the PDF output file stays open
// through any number of Printf calls), open modes, bytes and 32-bit values,
// positions and times, what writes report when the disk fills, lock files,
// the busy tests and files kept with their paths.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "file_support.h"
#include "foundation/LFile.h"
#include "foundation/LFileReader.h"
#include "foundation/LPathFile.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

using filetest::Exists;
using filetest::Holder;
using filetest::Name;
using filetest::ReadBytes;
using filetest::WriteBytes;
using winplat::test::CountOpenFiles;

// A copy of an LFile once closed the handle when it went, so that the PDF
// output file closed after its first object. No copy can be made now, and
// every function that works on an open file takes it by reference.
static_assert(!std::is_copy_constructible<LFile>::value, "a copy of LFile would own the handle twice");
static_assert(!std::is_copy_assignable<LFile>::value, "a copy of LFile would own the handle twice");

// Writes one object the way a document writer does, a few calls deep.
uint64_t WriteObject(LFile& file, int number)
{
    uint64_t written = LFile::Printf(file, "%d 0 obj", number);
    written += LFile::Printf(file, "<</Length %d>>\r\n", number * 3);
    LFile::WriteString(file, "endobj\r\n");
    return written + 8;
}

TEST(FileHandle, ManyPrintfCallsKeepTheFileOpenAndEveryByte)
{
    std::string expected;
    {
        LFile file(u"C:\\out.pdf", 5000);
        ASSERT_TRUE(file.IsOpen());
        uint64_t total = 0;
        for (int number = 1; number <= 500; ++number) {
            total += WriteObject(file, number);
            expected += std::to_string(number) + " 0 obj<</Length " + std::to_string(number * 3) +
                        ">>\r\nendobj\r\n";
        }
        EXPECT_TRUE(file.IsOpen());
        EXPECT_EQ(CountOpenFiles(), 1u);
        EXPECT_EQ(total, expected.size());
        EXPECT_EQ(file.Tell64(), expected.size());
        EXPECT_EQ(file.GetSize(), expected.size());
    }
    EXPECT_EQ(CountOpenFiles(), 0u);
    EXPECT_EQ(ReadBytes(u"C:\\out.pdf"), expected);
}

TEST(FileHandle, WritesReportWhatReachedTheFile)
{
    struct Case {
        const char* what;
        uint64_t limit;  // bytes the disk takes
        uint64_t (*write)(LFile&);
        uint64_t reported;
        std::string stored;
    };
    const Case cases[] = {
        {"Printf whole", 100, [](LFile& f) { return LFile::Printf(f, "%d 0 obj", 12); }, 8, "12 0 obj"},
        {"Printf cut", 5, [](LFile& f) { return LFile::Printf(f, "%d 0 obj", 12); }, 5, "12 0 "},
        {"Printf on a full disk", 0, [](LFile& f) { return LFile::Printf(f, "%s", "xref"); }, 0, ""},
        {"WriteLine whole", 100, [](LFile& f) { return LFile::WriteLine(f, "trailer"); }, 9, "trailer\r\n"},
        {"WriteLine without its break", 8, [](LFile& f) { return LFile::WriteLine(f, "trailer"); }, 8,
         "trailer\r"},
        {"WriteLine cut", 3, [](LFile& f) { return LFile::WriteLine(f, "trailer"); }, 3, "tra"},
        {"WriteLineLF", 100, [](LFile& f) { return LFile::WriteLineLF(f, "%%EOF"); }, 6, "%%EOF\n"},
        {"PrintfUtf8 cut", 1, [](LFile& f) { return LFile::PrintfUtf8(f, u"%s", u"\u00e9"); }, 1, "\xC3"},
        {"WriteString", 3,
         [](LFile& f) { return static_cast<uint64_t>(LFile::WriteString(f, "stream")); }, 0, "str"},
        {"WriteUtf8String", 3,
         [](LFile& f) { return static_cast<uint64_t>(LFile::WriteUtf8String(f, u"\u00e9t\u00e9")); }, 0,
         "\xC3\xA9t"},
        {"WriteLengthPrefixedString", 3,
         [](LFile& f) { return static_cast<uint64_t>(LFile::WriteLengthPrefixedString(f, u"abcd")); }, 0,
         "\x04" "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            LFile file(u"C:\\full.pdf", 0);
            ASSERT_TRUE(file.IsOpen());
            winplat::test::FailFileWritesAfter(c.limit);
            EXPECT_EQ(c.write(file), c.reported);
            winplat::test::ClearFileFaults();
        }
        EXPECT_EQ(ReadBytes(u"C:\\full.pdf"), c.stored);
    }
}

TEST(FileHandle, OpenModes)
{
    ASSERT_TRUE(WriteBytes(u"C:\\old.txt", "old text"));
    LFile file;
    EXPECT_TRUE(file.IsClosed());
    // Create truncates, CreateNew refuses an existing file.
    EXPECT_TRUE(file.Create(u"C:\\old.txt", 0));
    file.Close();
    EXPECT_EQ(ReadBytes(u"C:\\old.txt"), "");
    EXPECT_FALSE(file.CreateNew(u"C:\\old.txt"));
    EXPECT_TRUE(file.IsClosed());
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_TRUE(file.CreateNew(u"C:\\new.txt"));
    EXPECT_EQ(file.Write("new", 3), 3u);
    // Opening again closes what was open first.
    ASSERT_TRUE(WriteBytes(u"C:\\log.txt", "one\n"));
    EXPECT_TRUE(file.OpenForAppend(u"C:\\log.txt", 500));
    EXPECT_EQ(CountOpenFiles(), 1u);
    EXPECT_EQ(LFile::WriteLineLF(file, "two"), 4u);
    EXPECT_TRUE(file.OpenRead(u"C:\\log.txt"));
    EXPECT_EQ(file.Write("x", 1), 0u);  // read-only
    char text[16] = {};
    EXPECT_EQ(file.Read(text, sizeof text), 8u);
    EXPECT_EQ(std::string(text, 8), "one\ntwo\n");
    EXPECT_EQ(file.Read(text, sizeof text), 0u);
    EXPECT_FALSE(file.OpenRead(u"C:\\missing.txt"));
    EXPECT_TRUE(file.IsClosed());
    EXPECT_EQ(CountOpenFiles(), 0u);
    EXPECT_EQ(ReadBytes(u"C:\\new.txt"), "new");
    // A reader is a file opened for reading.
    LFileReader reader(u"C:\\log.txt", 1000);
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetSize(), 8u);
}

TEST(FileHandle, BytesValuesAndPositions)
{
    LFile file(u"C:\\values.bin", 0);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.WriteUInt32(0x11223344u));
    EXPECT_TRUE(file.WriteByte(0xAB));
    EXPECT_TRUE(file.WriteChar('Z'));
    EXPECT_EQ(file.Tell64(), 6u);
    EXPECT_EQ(file.GetPosition(), 6u);
    EXPECT_TRUE(file.SetPosition(0));
    EXPECT_EQ(file.ReadUInt32(), 0x11223344u);
    EXPECT_EQ(file.ReadByte(), 0xAB);
    EXPECT_TRUE(file.Skip(-1));
    EXPECT_EQ(file.ReadByte(), 0xAB);
    EXPECT_EQ(file.ReadByte(), 'Z');
    // At the end the missing bytes read as 0; beyond it too.
    EXPECT_EQ(file.ReadByte(), 0);
    EXPECT_EQ(file.ReadUInt32(), 0u);
    EXPECT_TRUE(file.SetPosition(4));
    EXPECT_EQ(file.ReadUInt32(), 0x5AABu);
    EXPECT_TRUE(file.SetPosition(100));
    EXPECT_EQ(file.Tell(), 100u);
    EXPECT_FALSE(file.Skip(-200));
    EXPECT_EQ(file.Tell(), 100u);
    file.Close();
    EXPECT_EQ(ReadBytes(u"C:\\values.bin"), std::string("\x44\x33\x22\x11\xAB" "Z", 6));

    // A closed file fails harmlessly.
    EXPECT_EQ(file.Write("x", 1), 0u);
    EXPECT_EQ(file.Read(nullptr, 0), 0u);
    EXPECT_EQ(file.Tell64(), 0u);
    EXPECT_EQ(file.GetSize(), 0u);
    EXPECT_FALSE(file.SetPosition(0));
}

TEST(FileHandle, LastWriteTime)
{
    LFile file(u"C:\\timed.txt", 0);
    ASSERT_TRUE(file.IsOpen());
    FILETIME creation;
    ASSERT_TRUE(GetFileTime(file.GetHandle(), &creation, nullptr, nullptr));
    FILETIME stamp;
    stamp.dwLowDateTime = 0x12345678u;
    stamp.dwHighDateTime = 0x01D00000u;
    EXPECT_TRUE(file.SetLastWriteTime(stamp));
    FILETIME read = {};
    EXPECT_TRUE(file.GetLastWriteTime(read));
    EXPECT_EQ(read.dwHighDateTime, stamp.dwHighDateTime);
    EXPECT_EQ(read.dwLowDateTime, stamp.dwLowDateTime);
    FILETIME after;
    ASSERT_TRUE(GetFileTime(file.GetHandle(), &after, nullptr, nullptr));
    EXPECT_EQ(after.dwLowDateTime, creation.dwLowDateTime);
    EXPECT_EQ(after.dwHighDateTime, creation.dwHighDateTime);
}

TEST(FileHandle, LockFiles)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\x", nullptr));
    LFile first;
    EXPECT_TRUE(first.AcquireLockFile(u"C:\\x\\doc.pdf"));
    EXPECT_TRUE(first.IsOpen());
    EXPECT_TRUE(Exists(u"C:\\x\\doc.lck"));
    LFile second;
    EXPECT_FALSE(second.AcquireLockFile(u"C:\\x\\doc.pdf"));
    EXPECT_TRUE(second.IsClosed());
    first.Close();
    EXPECT_FALSE(Exists(u"C:\\x\\doc.lck"));
    EXPECT_TRUE(second.AcquireLockFile(u"C:\\x\\doc.pdf"));
    // Any other failure is not a lock held elsewhere.
    LFile third;
    EXPECT_TRUE(third.AcquireLockFile(u"C:\\missing\\doc.pdf"));
    EXPECT_TRUE(third.IsClosed());
}

// For a name without an extension at the limit, the lock name ".lck" was cut
// to "name." (the document itself, to Windows), which the lock truncated and
// deleted on close.
TEST(FileHandle, ALockNameThatDoesNotFitTakesNoLock)
{
    const std::u16string document = u"C:\\" + Name(255);
    ASSERT_TRUE(WriteBytes(document, "the document"));
    LFile lock;
    EXPECT_TRUE(lock.AcquireLockFile(document.c_str()));
    EXPECT_TRUE(lock.IsClosed());
    lock.Close();
    EXPECT_EQ(ReadBytes(document), "the document");
}

TEST(FileHandle, BusyTests)
{
    EXPECT_FALSE(LFile::IsLockedForReading(u"C:\\missing.txt"));
    EXPECT_FALSE(LFile::IsLockedForWriting(u"C:\\missing.txt"));
    ASSERT_TRUE(WriteBytes(u"C:\\busy.txt", "x"));
    EXPECT_FALSE(LFile::IsLockedForReading(u"C:\\busy.txt"));
    EXPECT_FALSE(LFile::IsLockedForWriting(u"C:\\busy.txt"));
    {
        Holder reader(u"C:\\busy.txt", GENERIC_READ, FILE_SHARE_READ);
        EXPECT_FALSE(LFile::IsLockedForReading(u"C:\\busy.txt"));
        EXPECT_TRUE(LFile::IsLockedForWriting(u"C:\\busy.txt"));
    }
    {
        // A writer that shares reading still locks out a reader that does
        // not share writing back.
        Holder writer(u"C:\\busy.txt", GENERIC_WRITE, FILE_SHARE_READ);
        EXPECT_TRUE(LFile::IsLockedForReading(u"C:\\busy.txt"));
    }
    {
        Holder exclusive(u"C:\\busy.txt", GENERIC_READ, 0);
        EXPECT_TRUE(LFile::IsLockedForReading(u"C:\\busy.txt"));
        EXPECT_TRUE(LFile::IsLockedForWriting(u"C:\\busy.txt"));
    }
    EXPECT_EQ(CountOpenFiles(), 0u);
}

TEST(FileHandle, PlainOperationsOnNames)
{
    EXPECT_TRUE(LFile::CreateFolder(u"C:\\f"));
    EXPECT_FALSE(LFile::CreateFolder(u"C:\\f"));
    EXPECT_TRUE(LFile::IsFolder(u"C:\\f"));
    EXPECT_TRUE(LFile::Exists(u"C:\\F"));
    ASSERT_TRUE(WriteBytes(u"C:\\f\\a.txt", "a"));
    EXPECT_FALSE(LFile::IsFolder(u"C:\\f\\a.txt"));
    EXPECT_TRUE(LFile::CopyFile(u"C:\\f\\a.txt", u"C:\\f\\b.txt"));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\f\\b.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_FALSE(LFile::DeleteFile(u"C:\\f\\b.txt"));
    EXPECT_TRUE(LFile::ClearAttributes(u"C:\\f\\b.txt"));
    EXPECT_EQ(GetFileAttributesW(u"C:\\f\\b.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(LFile::DeleteFile(u"C:\\f\\b.txt"));
    EXPECT_FALSE(LFile::RemoveFolder(u"C:\\f"));
    EXPECT_TRUE(LFile::DeleteFile(u"C:\\f\\a.txt"));
    EXPECT_TRUE(LFile::RemoveFolder(u"C:\\f"));
    EXPECT_FALSE(LFile::Exists(u"C:\\f"));
}

TEST(FileHandle, PathFileClosesThenDeletes)
{
    LPathFile marker;
    EXPECT_TRUE(marker.SetPath(u"C:\\marker"));
    ASSERT_TRUE(marker.GetFile().Create(marker.GetPath(), 200));
    EXPECT_TRUE(marker.CloseAndDelete());
    EXPECT_TRUE(marker.GetFile().IsClosed());
    EXPECT_FALSE(Exists(u"C:\\marker"));
    EXPECT_FALSE(marker.CloseAndDelete());
    EXPECT_FALSE(marker.SetPath(Name(300).c_str()));
    EXPECT_EQ(std::u16string(marker.GetPath()), u"");
}

}  // namespace
