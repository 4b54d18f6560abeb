// Delete, rename and copy: what each refuses and what each leaves on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "file_test_helpers.h"
#include "text_utf.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

using filetest::Exists;
using filetest::Host;
using filetest::Open;
using filetest::ReadText;
using filetest::WriteText;

// Each case reuses C:\\victim, except "missing folder", which points into a folder that does not
// exist. The setup string decides what is placed there first.
TEST(FileOperations, DeleteRefusesHeldReadOnlyAndMissingFiles)
{
    struct Case {
        const char* setup;
        DWORD error;  // ERROR_SUCCESS: deleted
    } cases[] = {
        {"plain", ERROR_SUCCESS},
        {"held sharing delete", ERROR_SUCCESS},
        {"held without sharing delete", ERROR_SHARING_VIOLATION},
        {"read-only", ERROR_ACCESS_DENIED},
        {"folder", ERROR_ACCESS_DENIED},
        {"missing", ERROR_FILE_NOT_FOUND},
        {"missing folder", ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        std::string setup = c.setup;
        std::u16string path = u"C:\\victim";
        HANDLE held = INVALID_HANDLE_VALUE;
        // "folder" makes a directory and "missing" makes nothing. Every other setup, apart from
        // "missing folder", writes "data".
        if (setup == "folder") {
            ASSERT_TRUE(CreateDirectoryW(path.c_str(), nullptr));
        } else if (setup == "missing folder") {
            path = u"C:\\nowhere\\victim";
        } else if (setup != "missing") {
            ASSERT_TRUE(WriteText(path, "data"));
        }
        // Because this handle shares delete, the delete succeeds while the handle stays open.
        if (setup == "held sharing delete")
            held = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, OPEN_EXISTING);
        // This handle shares read and write but not delete, so the delete fails with
        // ERROR_SHARING_VIOLATION.
        if (setup == "held without sharing delete")
            held = Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
        if (setup == "read-only") {
            ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
        }

        // The last error is cleared so that a failure shows the error the delete set.
        SetLastError(0);
        BOOL deleted = DeleteFileW(path.c_str());
        EXPECT_EQ(deleted != FALSE, c.error == ERROR_SUCCESS) << setup;
        if (!deleted) {
            EXPECT_EQ(GetLastError(), c.error) << setup;
        }
        // Both held cases read the 4 bytes of "data" through the handle before closing it.
        if (held != INVALID_HANDLE_VALUE) {
            // A held file deleted with FILE_SHARE_DELETE loses its name; the
            // handle still reads.
            char buffer[4];
            DWORD got = 0;
            EXPECT_TRUE(ReadFile(held, buffer, 4, &got, nullptr));
            EXPECT_EQ(got, 4u);
            CloseHandle(held);
        }
        // A path should exist afterwards only when the delete was refused and the case is not one
        // of the two whose names begin with "missing".
        EXPECT_EQ(Exists(path), !deleted && setup.compare(0, 7, "missing") != 0) << setup;
        // Clear the way for the next case.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        // Cleanup tries every kind of removal. Each call may fail depending on the case, and the
        // results are ignored.
        DeleteFileW(path.c_str());
        RemoveDirectoryW(path.c_str());
    }
}

TEST(FileOperations, MoveWithAndWithoutReplacing)
{
    struct Case {
        bool target_exists;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {false, 0, ERROR_SUCCESS},
        {true, 0, ERROR_ALREADY_EXISTS},
        {true, MOVEFILE_REPLACE_EXISTING, ERROR_SUCCESS},
        {true, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH, ERROR_SUCCESS},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteText(u"C:\\from.txt", "new"));
        if (c.target_exists) {
            ASSERT_TRUE(WriteText(u"C:\\to.txt", "old"));
        }
        // The move succeeds when the target is absent or when MOVEFILE_REPLACE_EXISTING is given.
        // Without that flag, an existing target gives ERROR_ALREADY_EXISTS.
        BOOL moved = MoveFileExW(u"C:\\from.txt", u"C:\\to.txt", c.flags);
        EXPECT_EQ(moved != FALSE, c.error == ERROR_SUCCESS) << c.flags;
        if (!moved) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        // to.txt holds "new" after a move and keeps "old" when the move is refused.
        EXPECT_EQ(ReadText(u"C:\\to.txt"), moved ? "new" : "old");
        EXPECT_EQ(Exists(u"C:\\from.txt"), !moved);
        DeleteFileW(u"C:\\from.txt");
        DeleteFileW(u"C:\\to.txt");
    }
}

// The refusals covered are a missing source, a missing target folder, a read-only target and a
// folder target even with replacing, MOVEFILE_DELAY_UNTIL_REBOOT, and a null target.
TEST(FileOperations, MoveRefusals)
{
    ASSERT_TRUE(WriteText(u"C:\\a.txt", "a"));
    ASSERT_TRUE(WriteText(u"C:\\ro.txt", "ro"));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.txt", FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\dir", nullptr));
    struct Case {
        const char16_t* from;
        const char16_t* to;
        DWORD flags;
        DWORD error;
    } cases[] = {
        {u"C:\\missing.txt", u"C:\\b.txt", 0, ERROR_FILE_NOT_FOUND},
        {u"C:\\a.txt", u"C:\\no folder\\b.txt", 0, ERROR_PATH_NOT_FOUND},
        {u"C:\\a.txt", u"C:\\ro.txt", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
        {u"C:\\a.txt", u"C:\\dir", MOVEFILE_REPLACE_EXISTING, ERROR_ACCESS_DENIED},
        {u"C:\\a.txt", u"C:\\b.txt", MOVEFILE_DELAY_UNTIL_REBOOT, ERROR_INVALID_PARAMETER},
        {u"C:\\a.txt", nullptr, 0, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(MoveFileExW(c.from, c.to, c.flags));
        EXPECT_EQ(GetLastError(), c.error);
    }
    // No refused move changed either file.
    EXPECT_EQ(ReadText(u"C:\\a.txt"), "a");
    EXPECT_EQ(ReadText(u"C:\\ro.txt"), "ro");

    // A held source or target refuses the rename.
    HANDLE held = Open(u"C:\\a.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    // The source is held without sharing delete, so renaming it meets a sharing violation.
    EXPECT_FALSE(MoveFileW(u"C:\\a.txt", u"C:\\b.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(held);
    ASSERT_TRUE(WriteText(u"C:\\b.txt", "b"));
    // The target is held without sharing delete, so replacing it fails and it keeps "b".
    held = Open(u"C:\\b.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    EXPECT_FALSE(MoveFileExW(u"C:\\a.txt", u"C:\\b.txt", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(held);
    EXPECT_EQ(ReadText(u"C:\\b.txt"), "b");
}

TEST(FileOperations, RenameThatOnlyChangesTheCase)
{
    ASSERT_TRUE(WriteText(u"C:\\report.pdf", "pdf"));
    ASSERT_TRUE(MoveFileW(u"C:\\report.pdf", u"C:\\Report.PDF"));
    struct stat st;
    // The host shows only the new spelling, so the name changed in place rather than being copied.
    EXPECT_EQ(stat((winplat::DriveCRoot() + "/Report.PDF").c_str(), &st), 0);
    EXPECT_NE(stat((winplat::DriveCRoot() + "/report.pdf").c_str(), &st), 0);
    EXPECT_TRUE(MoveFileW(u"C:\\Report.PDF", u"C:\\Report.PDF")) << "a rename onto itself does nothing";
    // The old spelling still reaches the file because names are looked up without regard to case.
    EXPECT_EQ(ReadText(u"C:\\report.pdf"), "pdf");
}

TEST(FileOperations, MovesFoldersAndAcrossDevicesWhenAllowed)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\tree", nullptr));
    ASSERT_TRUE(WriteText(u"C:\\tree\\leaf.txt", "leaf"));
    // A folder moves together with its contents, with no flags needed.
    ASSERT_TRUE(MoveFileExW(u"C:\\tree", u"C:\\moved tree", 0));
    EXPECT_EQ(ReadText(u"C:\\moved tree\\leaf.txt"), "leaf");

    // /dev/shm is a file system of its own on most hosts.
    struct stat shm;
    struct stat drive_c;
    // The rest of the test runs only when /dev/shm exists, is writable and sits on a different
    // device from the drive C root.
    if (stat("/dev/shm", &shm) != 0 || stat(winplat::DriveCRoot().c_str(), &drive_c) != 0 ||
        shm.st_dev == drive_c.st_dev || access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second file system to move to";
    // The process id goes into the name so that runs at the same time do not collide.
    std::u16string target = u"Z:\\dev\\shm\\vellum-move-" + winplat::FromUtf8(std::to_string(getpid())) + u".txt";
    ASSERT_TRUE(WriteText(u"C:\\far.txt", "far"));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\far.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY));
    // Without MOVEFILE_COPY_ALLOWED the cross-device move fails. With the flag, the source goes
    // away and both the content and the two attributes arrive.
    EXPECT_FALSE(MoveFileExW(u"C:\\far.txt", target.c_str(), 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SAME_DEVICE));
    EXPECT_TRUE(MoveFileExW(u"C:\\far.txt", target.c_str(), MOVEFILE_COPY_ALLOWED));
    EXPECT_FALSE(Exists(u"C:\\far.txt"));
    EXPECT_EQ(ReadText(target), "far");
    EXPECT_EQ(GetFileAttributesW(target.c_str()), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_READONLY);
    // Read-only is cleared first, because deleting a read-only file is refused.
    SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_TRUE(DeleteFileW(target.c_str()));
}

TEST(FileOperations, CopyWithAndWithoutOverwriting)
{
    struct Case {
        bool target_exists;
        BOOL fail_if_exists;
        DWORD error;
    } cases[] = {
        {false, TRUE, ERROR_SUCCESS},
        {false, FALSE, ERROR_SUCCESS},
        {true, TRUE, ERROR_FILE_EXISTS},
        {true, FALSE, ERROR_SUCCESS},
    };
    // The source is 200000 bytes with a single 'y' at 123456, so a copy that drops or shifts any
    // part of it fails the equality check.
    std::string big(200000, 'x');
    big[123456] = 'y';
    ASSERT_TRUE(WriteText(u"C:\\source.bin", big));
    for (const Case& c : cases) {
        if (c.target_exists) {
            ASSERT_TRUE(WriteText(u"C:\\copy.bin", "old"));
        }
        // When fail_if_exists is TRUE and the target exists, the copy fails with ERROR_FILE_EXISTS
        // and the target keeps "old".
        BOOL copied = CopyFileW(u"C:\\source.bin", u"C:\\copy.bin", c.fail_if_exists);
        EXPECT_EQ(copied != FALSE, c.error == ERROR_SUCCESS);
        if (!copied) {
            EXPECT_EQ(GetLastError(), c.error);
        }
        // The copy equals the source exactly when the copy succeeded, and the source is never
        // changed.
        EXPECT_EQ(ReadText(u"C:\\copy.bin") == big, copied != FALSE);
        EXPECT_EQ(ReadText(u"C:\\source.bin"), big);
        DeleteFileW(u"C:\\copy.bin");
    }
}

TEST(FileOperations, CopyKeepsAttributesAndTheLastWriteTime)
{
    ASSERT_TRUE(WriteText(u"C:\\source.txt", "data"));
    HANDLE file = Open(u"C:\\source.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
    FILETIME written = {0x12345678u, 0x01D00000u};
    // The fixed last-write time is set through the third argument, before the file is made
    // read-only, because a write open of a read-only file is denied.
    ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
    ASSERT_TRUE(SetFileAttributesW(u"C:\\source.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(CopyFileW(u"C:\\source.txt", u"C:\\copy.txt", TRUE));
    EXPECT_EQ(GetFileAttributesW(u"C:\\copy.txt"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
    file = Open(u"C:\\copy.txt", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    FILETIME copied;
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &copied));
    EXPECT_EQ(copied.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(copied.dwHighDateTime, written.dwHighDateTime);
    CloseHandle(file);
    // A read-only or hidden target is not overwritten.
    EXPECT_FALSE(CopyFileW(u"C:\\source.txt", u"C:\\copy.txt", FALSE));
    // copy.txt arrived read-only, so the overwrite is denied.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(FileOperations, CopyRefusalsLoseNothing)
{
    ASSERT_TRUE(WriteText(u"C:\\self.txt", "self"));
    // SELF.txt names the same file by case, so the copy is refused and the content stays whole.
    EXPECT_FALSE(CopyFileW(u"C:\\self.txt", u"C:\\SELF.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(ReadText(u"C:\\self.txt"), "self") << "a copy onto itself must not truncate it";

    // This writer shares nothing, so the copy cannot open the source and creates no other.txt.
    HANDLE writer = Open(u"C:\\self.txt", GENERIC_WRITE, 0, OPEN_EXISTING);
    EXPECT_FALSE(CopyFileW(u"C:\\self.txt", u"C:\\other.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    CloseHandle(writer);
    EXPECT_FALSE(Exists(u"C:\\other.txt"));

    EXPECT_FALSE(CopyFileW(u"C:\\missing.txt", u"C:\\other.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileOperations, FailedCopyLeavesNoPartialTarget)
{
    ASSERT_TRUE(WriteText(u"C:\\source.bin", std::string(100000, 'z')));
    // The budget of 70000 bytes is smaller than the 100000-byte source, so the copy fails partway
    // with ERROR_DISK_FULL. The checks below show that it removes the partial target and closes
    // its handles.
    winplat::test::FailFileWritesAfter(70000);
    EXPECT_FALSE(CopyFileW(u"C:\\source.bin", u"C:\\copy.bin", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    winplat::test::ClearFileFaults();
    EXPECT_FALSE(Exists(u"C:\\copy.bin"));
    EXPECT_EQ(winplat::test::CountOpenFiles(), 0u);
}
