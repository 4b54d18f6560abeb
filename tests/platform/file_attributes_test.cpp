// File attributes: read-only is the host permission, the other bits are
// kept beside the file, in an extended attribute or in the platform's store.
#include <gtest/gtest.h>

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <string>

#include "file_test_helpers.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

using filetest::Host;
using filetest::WriteText;

namespace {

// Runs each test once with extended attributes and once with the store.
class FileAttributes : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override { winplat::test::UseAttributeStore(GetParam()); }
    void TearDown() override { winplat::test::UseAttributeStore(false); }

    bool HasExtendedAttribute(const std::u16string& path)
    {
        char value[64];
        return getxattr(Host(path).c_str(), "user.winplat.attributes", value, sizeof value) > 0;
    }

    size_t StoreEntries()
    {
        DIR* dir = opendir((winplat::PlatformRoot() + "/attributes").c_str());
        if (!dir)
            return 0;
        size_t count = 0;
        while (struct dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(dir);
        return count;
    }
};

}  // namespace

TEST_P(FileAttributes, KeepsEachBitItIsGiven)
{
    const DWORD cases[] = {
        FILE_ATTRIBUTE_HIDDEN,
        FILE_ATTRIBUTE_SYSTEM,
        FILE_ATTRIBUTE_ARCHIVE,
        FILE_ATTRIBUTE_TEMPORARY,
        FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_OFFLINE,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_READONLY,
        FILE_ATTRIBUTE_READONLY,
    };
    ASSERT_TRUE(WriteText(u"C:\\file.txt", "x"));
    for (DWORD attributes : cases) {
        ASSERT_TRUE(SetFileAttributesW(u"C:\\file.txt", attributes)) << GetLastError();
        EXPECT_EQ(GetFileAttributesW(u"C:\\file.txt"), attributes);
    }
    ASSERT_TRUE(SetFileAttributesW(u"C:\\file.txt", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(u"C:\\file.txt"), FILE_ATTRIBUTE_NORMAL);
    // Bits the platform does not keep are ignored.
    ASSERT_TRUE(SetFileAttributesW(u"C:\\file.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_COMPRESSED));
    EXPECT_EQ(GetFileAttributesW(u"C:\\file.txt"), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(HasExtendedAttribute(u"C:\\file.txt"), !GetParam());
    EXPECT_EQ(StoreEntries(), GetParam() ? 1u : 0u);
}

TEST_P(FileAttributes, ReadOnlyIsTheOwnersWritePermission)
{
    ASSERT_TRUE(WriteText(u"C:\\ro.txt", "x"));
    std::string host = Host(u"C:\\ro.txt");
    ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    struct stat st;
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0222, 0u);
    // Hidden can still change on a read-only file.
    ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.txt", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM));
    EXPECT_EQ(GetFileAttributesW(u"C:\\ro.txt"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM);
    ASSERT_TRUE(SetFileAttributesW(u"C:\\ro.txt", FILE_ATTRIBUTE_NORMAL));
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IWUSR, 0u);
    // A file made read-only on the host reads as read-only.
    ASSERT_EQ(chmod(host.c_str(), 0444), 0);
    EXPECT_EQ(GetFileAttributesW(u"C:\\ro.txt"), FILE_ATTRIBUTE_READONLY);
}

TEST_P(FileAttributes, FoldersKeepReadOnlyBesideTheirPermissions)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Folder", nullptr));
    EXPECT_EQ(GetFileAttributesW(u"C:\\Folder"), FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_TRUE(SetFileAttributesW(u"C:\\Folder", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetFileAttributesW(u"C:\\Folder"),
              FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_TRUE(WriteText(u"C:\\Folder\\inside.txt", "x")) << "a read-only folder still takes files";
}

TEST_P(FileAttributes, AttributesFollowARenameAndGoWithTheFile)
{
    ASSERT_TRUE(WriteText(u"C:\\a.txt", "x"));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\a.txt", FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(MoveFileExW(u"C:\\a.txt", u"C:\\b.txt", 0));
    EXPECT_EQ(GetFileAttributesW(u"C:\\b.txt"), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(DeleteFileW(u"C:\\b.txt"));
    EXPECT_EQ(StoreEntries(), 0u) << "a deleted file leaves no record behind";
    ASSERT_TRUE(WriteText(u"C:\\b.txt", "new"));
    EXPECT_EQ(GetFileAttributesW(u"C:\\b.txt"), FILE_ATTRIBUTE_NORMAL);
}

// A record changed beside the platform (another process, host code) is what
// the next look answers, however often the file was looked at before.
TEST_P(FileAttributes, ARecordChangedOnTheHostIsSeenAtOnce)
{
    if (GetParam())
        GTEST_SKIP() << "the host changes the extended attribute";
    ASSERT_TRUE(WriteText(u"C:\\seen.txt", "x"));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\seen.txt", FILE_ATTRIBUTE_HIDDEN));
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(GetFileAttributesW(u"C:\\seen.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
    const uint32_t record[4] = {1, FILE_ATTRIBUTE_SYSTEM, 0, 0};  // version, attributes, creation
    ASSERT_EQ(setxattr(Host(u"C:\\seen.txt").c_str(), "user.winplat.attributes", record, sizeof record, 0), 0);
    EXPECT_EQ(GetFileAttributesW(u"C:\\seen.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_SYSTEM));
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"C:\\seen.txt", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(data.dwFileAttributes, static_cast<DWORD>(FILE_ATTRIBUTE_SYSTEM));
    FindClose(find);
    ASSERT_EQ(removexattr(Host(u"C:\\seen.txt").c_str(), "user.winplat.attributes"), 0);
    EXPECT_EQ(GetFileAttributesW(u"C:\\seen.txt"), static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL));
}

// A folder's record is kept across the files made in it, and a change of
// the record on the host is still seen at the next look.
TEST_P(FileAttributes, AFolderRecordChangedOnTheHostIsSeenBetweenOurChanges)
{
    if (GetParam())
        GTEST_SKIP() << "the host changes the extended attribute";
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Kept", nullptr));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\Kept", FILE_ATTRIBUTE_HIDDEN));
    const DWORD hidden = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN;
    ASSERT_EQ(GetFileAttributesW(u"C:\\Kept"), hidden);
    ASSERT_TRUE(WriteText(u"C:\\Kept\\one.txt", "1"));
    EXPECT_EQ(GetFileAttributesW(u"C:\\Kept"), hidden);
    const uint32_t record[4] = {1, FILE_ATTRIBUTE_SYSTEM, 0, 0};  // version, attributes, creation
    // Changed on the host, then one of our own changes before any look.
    ASSERT_EQ(setxattr(Host(u"C:\\Kept").c_str(), "user.winplat.attributes", record, sizeof record, 0), 0);
    ASSERT_TRUE(WriteText(u"C:\\Kept\\two.txt", "2"));
    const DWORD system = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM;
    EXPECT_EQ(GetFileAttributesW(u"C:\\Kept"), system);
    ASSERT_TRUE(DeleteFileW(u"C:\\Kept\\one.txt"));
    EXPECT_EQ(GetFileAttributesW(u"C:\\Kept"), system);
    ASSERT_EQ(removexattr(Host(u"C:\\Kept").c_str(), "user.winplat.attributes"), 0);
    EXPECT_EQ(GetFileAttributesW(u"C:\\Kept"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

// A device takes no user extended attributes on any file system: its
// record is kept in the store either way.
TEST_P(FileAttributes, ADeviceKeepsItsRecordInTheStore)
{
    // A device node is shown as a device whatever else it keeps.
    ASSERT_TRUE(SetFileAttributesW(u"Z:\\dev\\null", FILE_ATTRIBUTE_HIDDEN)) << GetLastError();
    EXPECT_EQ(GetFileAttributesW(u"Z:\\dev\\null"), static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DEVICE));
    EXPECT_EQ(StoreEntries(), 1u);
    ASSERT_TRUE(SetFileAttributesW(u"Z:\\dev\\null", FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(GetFileAttributesW(u"Z:\\dev\\null"), static_cast<DWORD>(FILE_ATTRIBUTE_DEVICE));
    EXPECT_EQ(StoreEntries(), 0u);
}

TEST_P(FileAttributes, MissingPathsAreNamedAsOnWindows)
{
    EXPECT_EQ(GetFileAttributesW(u"C:\\missing.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW(u"C:\\missing\\a.txt"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(SetFileAttributesW(u"C:\\missing.txt", FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributesW(u"C:\\"), FILE_ATTRIBUTE_DIRECTORY) << "the drive root exists";
    EXPECT_EQ(GetFileAttributesW(u"Z:\\"), FILE_ATTRIBUTE_DIRECTORY);
}

INSTANTIATE_TEST_SUITE_P(Keeping, FileAttributes, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "InTheStore" : "InExtendedAttributes";
                         });
