// CreateFileW: the five dispositions, their results and last errors, and
// what an open may not do to an existing file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "file_test_helpers.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

using filetest::Exists;
using filetest::Open;
using filetest::ReadText;
using filetest::WriteText;

namespace {

const DWORD kSuccess = ERROR_SUCCESS;

struct DispositionCase {
    DWORD disposition;
    bool exists;
    bool opens;
    DWORD last_error;
    const char* content_after;  // "<missing>" when no file is left
};

}  // namespace

// Each row uses its own file, and a row marked as existing first writes "old data" there, so the
// expected content shows whether the open kept or truncated it.
TEST(FileDispositions, ResultsAndLastErrorsAsOnWindows)
{
    // CREATE_ALWAYS and OPEN_ALWAYS on an existing file both succeed but set ERROR_ALREADY_EXISTS.
    // CREATE_NEW on an existing file fails with ERROR_FILE_EXISTS and leaves "old data" in place.
    const DispositionCase cases[] = {
        {CREATE_NEW, false, true, kSuccess, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old data"},
        {CREATE_ALWAYS, false, true, kSuccess, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
        {OPEN_EXISTING, true, true, kSuccess, "old data"},
        {OPEN_ALWAYS, false, true, kSuccess, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old data"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, "<missing>"},
        {TRUNCATE_EXISTING, true, true, kSuccess, ""},
    };
    // The index gives each row a separate name, from casea.txt for the first row to casej.txt for
    // the tenth, so no row meets a file left by an earlier one.
    int index = 0;
    for (const DispositionCase& c : cases) {
        std::u16string path = u"C:\\case" + std::u16string(1, static_cast<char16_t>(u'a' + index++)) + u".txt";
        if (c.exists) {
            ASSERT_TRUE(WriteText(path, "old data"));
        }
        // This sentinel makes the success rows prove that the open writes ERROR_SUCCESS itself
        // rather than leaving the previous value in place.
        SetLastError(12345);
        HANDLE file = Open(path, GENERIC_READ | GENERIC_WRITE, 0, c.disposition);
        // The last error is taken straight after the open, before CloseHandle or ReadText can
        // overwrite it.
        DWORD error = GetLastError();
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << "disposition " << c.disposition << " exists " << c.exists;
        EXPECT_EQ(error, c.last_error) << "disposition " << c.disposition << " exists " << c.exists;
        if (file != INVALID_HANDLE_VALUE) {
            EXPECT_TRUE(CloseHandle(file));
        }
        // For the rows that leave no file, this compares against "<missing>", as the field comment
        // in DispositionCase describes.
        EXPECT_EQ(ReadText(path), c.content_after) << "disposition " << c.disposition << " exists " << c.exists;
    }
    // Every handle the loop opened was closed, and the failed opens left no file open behind them.
    EXPECT_EQ(winplat::test::CountOpenFiles(), 0u);
}

TEST(FileDispositions, MissingFolderIsPathNotFoundForEveryDisposition)
{
    // Even the creating dispositions report ERROR_PATH_NOT_FOUND rather than ERROR_FILE_NOT_FOUND
    // when a parent folder is absent.
    for (DWORD disposition : {CREATE_NEW, CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS, TRUNCATE_EXISTING}) {
        HANDLE file = Open(u"C:\\no such folder\\a.txt", GENERIC_WRITE, 0, disposition);
        EXPECT_EQ(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << disposition;
    }
    // No creating disposition made the missing folder as a side effect.
    EXPECT_FALSE(Exists(u"C:\\no such folder"));
}

TEST(FileDispositions, RefusesBadArguments)
{
    // In the table, 0 and 6 fall outside the five dispositions and 0x8 is not a share bit.
    // TRUNCATE_EXISTING needs write access, and FILE_FLAG_OVERLAPPED is refused. A '?' or a
    // trailing backslash makes an invalid name, and opening the drive root or a folder as a file
    // is denied.
    struct Case {
        const char16_t* path;
        DWORD access;
        DWORD share;
        DWORD disposition;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {u"C:\\a.txt", GENERIC_WRITE, 0, 0, 0, ERROR_INVALID_PARAMETER},
        {u"C:\\a.txt", GENERIC_WRITE, 0, 6, 0, ERROR_INVALID_PARAMETER},
        {u"C:\\a.txt", GENERIC_READ, 0, TRUNCATE_EXISTING, 0, ERROR_INVALID_PARAMETER},
        {u"C:\\a.txt", GENERIC_WRITE, 0x8, CREATE_ALWAYS, 0, ERROR_INVALID_PARAMETER},
        {u"C:\\a.txt", GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_FLAG_OVERLAPPED, ERROR_INVALID_PARAMETER},
        {u"C:\\a?.txt", GENERIC_WRITE, 0, CREATE_ALWAYS, 0, ERROR_INVALID_NAME},
        {u"C:\\a.txt\\", GENERIC_WRITE, 0, CREATE_ALWAYS, 0, ERROR_INVALID_NAME},
        {u"C:\\", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0, ERROR_ACCESS_DENIED},
        {u"C:\\folder", GENERIC_READ, FILE_SHARE_READ, OPEN_ALWAYS, 0, ERROR_ACCESS_DENIED},
        {u"C:\\folder", GENERIC_WRITE, 0, CREATE_NEW, 0, ERROR_FILE_EXISTS},
    };
    // The folder is made before the loop so the C:\\folder rows meet an existing directory.
    ASSERT_TRUE(CreateDirectoryW(u"C:\\folder", nullptr));
    for (const Case& c : cases) {
        HANDLE file = Open(c.path, c.access, c.share, c.disposition, c.flags);
        EXPECT_EQ(file, INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error) << "disposition " << c.disposition;
    }
    // None of the refused rows left C:\\a.txt behind, including the rows with creating
    // dispositions.
    EXPECT_FALSE(Exists(u"C:\\a.txt"));
    // Only the handle is checked for a null path, not the last error.
    HANDLE file = CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
}

TEST(FileDispositions, ReadOnlyFileOpensForReadingOnly)
{
    ASSERT_TRUE(WriteText(u"C:\\ro.txt", "keep"));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.txt", FILE_ATTRIBUTE_READONLY));
    // CREATE_NEW is left out because the file exists, so it would fail with ERROR_FILE_EXISTS
    // instead of access denied.
    for (DWORD disposition : {CREATE_ALWAYS, OPEN_EXISTING, OPEN_ALWAYS, TRUNCATE_EXISTING}) {
        EXPECT_EQ(Open(u"C:\\ro.txt", GENERIC_WRITE, 0, disposition), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << disposition;
    }
    // Even read access cannot overwrite it, nor delete it on close.
    EXPECT_EQ(Open(u"C:\\ro.txt", GENERIC_READ, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    // The last error is checked only after this delete-on-close open, and the content check below
    // shows that neither refused open touched the file.
    EXPECT_EQ(Open(u"C:\\ro.txt", GENERIC_READ, 0, OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadText(u"C:\\ro.txt"), "keep");
}

TEST(FileDispositions, CreateAlwaysOverAHiddenFileMustRepeatTheAttribute)
{
    ASSERT_TRUE(WriteText(u"C:\\hidden.txt", "secret"));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\hidden.txt", FILE_ATTRIBUTE_HIDDEN));
    // Overwriting a hidden file without asking for FILE_ATTRIBUTE_HIDDEN again is denied, and the
    // old content stays.
    EXPECT_EQ(Open(u"C:\\hidden.txt", GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(ReadText(u"C:\\hidden.txt"), "secret");
    // When HIDDEN is repeated, the open succeeds, the file is truncated to empty and it stays
    // hidden.
    HANDLE file = Open(u"C:\\hidden.txt", GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_ATTRIBUTE_HIDDEN);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_EQ(ReadText(u"C:\\hidden.txt"), "");
    EXPECT_EQ(GetFileAttributesW(u"C:\\hidden.txt"), FILE_ATTRIBUTE_HIDDEN);
}

TEST(FileDispositions, OpensAnExistingFileWithoutRegardToCase)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Reports", nullptr));
    ASSERT_TRUE(WriteText(u"C:\\Reports\\Report.PDF", "%PDF"));
    EXPECT_EQ(ReadText(u"c:\\REPORTS\\report.pdf"), "%PDF");
    // Overwriting under another spelling reaches the same file, not a twin.
    ASSERT_TRUE(WriteText(u"C:\\reports\\REPORT.pdf", "%PDF-1.4"));
    EXPECT_EQ(ReadText(u"C:\\Reports\\Report.PDF"), "%PDF-1.4");
    struct stat st;
    // The host holds only the first spelling, so the overwrite did not create a second file next
    // to it on a case-sensitive host.
    EXPECT_NE(stat((filetest::Host(u"C:\\Reports") + "/REPORT.pdf").c_str(), &st), 0);
    EXPECT_EQ(stat((filetest::Host(u"C:\\Reports") + "/Report.PDF").c_str(), &st), 0);
}

TEST(FileDispositions, DeleteOnCloseRemovesTheFileWithItsLastHandle)
{
    // The lock shares read and delete but not write, so a second opener asking for write access
    // meets a sharing violation.
    HANDLE lock = Open(u"C:\\doc.lck", GENERIC_WRITE, FILE_SHARE_DELETE | FILE_SHARE_READ, CREATE_ALWAYS,
                       FILE_FLAG_DELETE_ON_CLOSE);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(Exists(u"C:\\doc.lck"));
    // A second holder that wants write access is refused: the lock is held.
    EXPECT_EQ(Open(u"C:\\doc.lck", GENERIC_WRITE, 0, CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The reader must share write and delete to sit beside the lock's write access and
    // delete-on-close.
    HANDLE reader = Open(u"C:\\doc.lck", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         OPEN_EXISTING);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    // Removal waits for the last handle: closing the lock leaves the file while the reader is
    // open, and closing the reader removes it.
    CloseHandle(lock);
    EXPECT_TRUE(Exists(u"C:\\doc.lck")) << "another handle is still open";
    CloseHandle(reader);
    EXPECT_FALSE(Exists(u"C:\\doc.lck"));
}

TEST(FileDispositions, CreatedFileTakesTheAttributesAsked)
{
    HANDLE file = Open(u"C:\\made.tmp", GENERIC_WRITE, 0, CREATE_NEW,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    // FILE_ATTRIBUTE_READONLY binds later opens only. The handle that created the file can still
    // write to it.
    EXPECT_TRUE(WriteFile(file, "abc", 3, &written, nullptr)) << "the creating handle may write";
    CloseHandle(file);
    // After close, the attributes are exactly the three that were asked for at creation.
    EXPECT_EQ(GetFileAttributesW(u"C:\\made.tmp"),
              FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(ReadText(u"C:\\made.tmp"), "abc");
}
