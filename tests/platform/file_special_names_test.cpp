// Names that are no plain file: a link that leads nowhere, a pipe, a
// device. Windows has no pipe or device in a folder, and shows a link
// itself, so what a caller sees keeps it from taking such a name for a
// file it may create, write or delete.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "file_test_helpers.h"
#include "winplat/winplat.h"

using filetest::Host;

namespace {

bool Present(const std::string& host)
{
    struct stat st;
    return lstat(host.c_str(), &st) == 0;
}

}  // namespace

// A link that leads nowhere is there, as the link; a pipe is a device.
TEST(FileSpecialNames, AttributesShowWhatTheNameIs)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\special", nullptr));
    const std::string folder = Host(u"C:\\special");
    ASSERT_EQ(symlink("nowhere", (folder + "/dangling").c_str()), 0);
    ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
    EXPECT_EQ(GetFileAttributesW(u"C:\\special\\dangling"), static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT));
    SetLastError(0);
    EXPECT_EQ(GetFileAttributesW(u"C:\\special\\dangling\\"), INVALID_FILE_ATTRIBUTES);
    DWORD pipe = GetFileAttributesW(u"C:\\special\\pipe");
    ASSERT_NE(pipe, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(pipe & FILE_ATTRIBUTE_DEVICE);
    EXPECT_FALSE(pipe & FILE_ATTRIBUTE_DIRECTORY);
    ASSERT_TRUE(filetest::WriteText(u"C:\\special\\plain", "x"));
    EXPECT_EQ(GetFileAttributesW(u"C:\\special\\plain") & FILE_ATTRIBUTE_DEVICE, 0u);
    unlink((folder + "/dangling").c_str());
    unlink((folder + "/pipe").c_str());
    unlink((folder + "/plain").c_str());
    RemoveDirectoryW(u"C:\\special");
}

// A new file cannot take the name of a link that leads nowhere, and is never
// made where the link leads.
TEST(FileSpecialNames, ANewFileDoesNotTakeTheNameOfALinkThatLeadsNowhere)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\special", nullptr));
    const std::string folder = Host(u"C:\\special");
    ASSERT_EQ(symlink((folder + "/target").c_str(), (folder + "/dangling").c_str()), 0);
    for (DWORD disposition : {static_cast<DWORD>(CREATE_NEW), static_cast<DWORD>(CREATE_ALWAYS)}) {
        SCOPED_TRACE(disposition);
        SetLastError(0);
        HANDLE file = filetest::Open(u"C:\\special\\dangling", GENERIC_WRITE, 0, disposition);
        EXPECT_EQ(file, INVALID_HANDLE_VALUE);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        if (disposition == CREATE_NEW)
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
        EXPECT_FALSE(Present(folder + "/target"));
    }
    unlink((folder + "/dangling").c_str());
    RemoveDirectoryW(u"C:\\special");
}

// A pipe is not deleted as a file would be; a link goes itself, and what
// it leads to stays.
TEST(FileSpecialNames, DeleteRemovesNoPipeAndNeverWhatALinkLeadsTo)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\special", nullptr));
    const std::string folder = Host(u"C:\\special");
    ASSERT_EQ(mkfifo((folder + "/pipe").c_str(), 0600), 0);
    ASSERT_TRUE(filetest::WriteText(u"C:\\special\\kept", "kept"));
    ASSERT_EQ(symlink((folder + "/kept").c_str(), (folder + "/link").c_str()), 0);
    SetLastError(0);
    EXPECT_FALSE(DeleteFileW(u"C:\\special\\pipe"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(Present(folder + "/pipe"));
    EXPECT_TRUE(DeleteFileW(u"C:\\special\\link"));
    EXPECT_FALSE(Present(folder + "/link"));
    EXPECT_EQ(filetest::ReadText(u"C:\\special\\kept"), "kept");
    unlink((folder + "/pipe").c_str());
    unlink((folder + "/kept").c_str());
    RemoveDirectoryW(u"C:\\special");
}
