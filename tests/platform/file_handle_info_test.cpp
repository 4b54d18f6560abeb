// GetFileInformationByHandle: one file is known by its volume and file index
// whatever name opened it, and another file by another index.
#include <gtest/gtest.h>

#include <unistd.h>

#include "file_test_helpers.h"
#include "winplat/file.h"

namespace {

using filetest::Host;
using filetest::Open;

// The high and low fields are the two halves of the file index, and the size is joined from its
// two 32-bit halves.
struct Identity {
    DWORD volume, high, low, links;
    ULONGLONG size;
};

Identity Identify(const std::u16string& path)
{
    Identity id{};
    // Only FILE_READ_ATTRIBUTES is asked, with every share bit set, so this open works beside any
    // other handle. The handle is closed before the fields are copied out.
    HANDLE file = Open(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                       OPEN_EXISTING);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    BY_HANDLE_FILE_INFORMATION information;
    EXPECT_TRUE(GetFileInformationByHandle(file, &information));
    CloseHandle(file);
    id = {information.dwVolumeSerialNumber, information.nFileIndexHigh, information.nFileIndexLow,
          information.nNumberOfLinks,
          (static_cast<ULONGLONG>(information.nFileSizeHigh) << 32) | information.nFileSizeLow};
    return id;
}

TEST(FileHandleInfo, OneFileHasOneIdentityWhateverItsName)
{
    ASSERT_TRUE(filetest::WriteText(u"C:\\one.txt", "12345"));
    ASSERT_TRUE(filetest::WriteText(u"C:\\two.txt", "ab"));
    ASSERT_EQ(link(Host(u"C:\\one.txt").c_str(), Host(u"C:\\ONE-again.txt").c_str()), 0);
    Identity one = Identify(u"C:\\one.txt");
    Identity again = Identify(u"C:\\one-AGAIN.txt");
    Identity two = Identify(u"C:\\two.txt");
    EXPECT_EQ(one.size, 5u);
    // The link count of 2 covers both names of the same file, while two.txt has a count of 1.
    EXPECT_EQ(one.links, 2u);
    EXPECT_EQ(two.links, 1u);
    EXPECT_EQ(one.volume, again.volume);
    EXPECT_TRUE(one.high == again.high && one.low == again.low);
    EXPECT_FALSE(one.high == two.high && one.low == two.low);

    BY_HANDLE_FILE_INFORMATION information;
    EXPECT_FALSE(GetFileInformationByHandle(nullptr, &information));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The results are ignored here, because this only clears the names for later tests.
    for (const char16_t* name : {u"C:\\one.txt", u"C:\\ONE-again.txt", u"C:\\two.txt"})
        DeleteFileW(name);
}

}  // namespace
