// GetDiskFreeSpaceExW and GetVolumeInformationW.
#include <gtest/gtest.h>

#include <string>

#include "file_test_helpers.h"
#include "winplat/winplat.h"

TEST(Volumes, FreeSpaceOfAFolder)
{
    ULARGE_INTEGER free_to_caller, total, total_free;
    ASSERT_TRUE(GetDiskFreeSpaceExW(u"C:\\", &free_to_caller, &total, &total_free));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(free_to_caller.QuadPart, total_free.QuadPart);
    EXPECT_LE(total_free.QuadPart, total.QuadPart);
    // A null folder means the current directory, and null out-parameters are skipped, so only the
    // caller's free bytes are asked for.
    EXPECT_TRUE(GetDiskFreeSpaceExW(nullptr, &free_to_caller, nullptr, nullptr)) << "the current directory's";

    // A plain file lets a test name a file as the folder, which fails differently from a missing
    // path.
    ASSERT_TRUE(filetest::WriteText(u"C:\\file.txt", "x"));
    struct Case {
        const char16_t* folder;
        DWORD error;
    } cases[] = {
        {u"C:\\missing\\", ERROR_PATH_NOT_FOUND},
        {u"C:\\file.txt", ERROR_DIRECTORY},
        {u"Q:\\", ERROR_PATH_NOT_FOUND},
    };
    // A missing folder and an unknown drive letter both give ERROR_PATH_NOT_FOUND, while a file
    // gives ERROR_DIRECTORY.
    for (const Case& c : cases) {
        EXPECT_FALSE(GetDiskFreeSpaceExW(c.folder, &free_to_caller, &total, &total_free));
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST(Volumes, DescribesADriveRoot)
{
    // The volume name starts as '?' so that a zero in its first character proves an empty label
    // was written.
    WCHAR volume[MAX_PATH] = {u'?'};
    WCHAR file_system[MAX_PATH] = {};
    DWORD serial = 0, component = 0, flags = 0;
    ASSERT_TRUE(GetVolumeInformationW(u"C:\\", volume, MAX_PATH, &serial, &component, &flags, file_system, MAX_PATH));
    EXPECT_EQ(volume[0], 0);
    EXPECT_NE(file_system[0], 0);
    EXPECT_GE(component, 255u);
    EXPECT_TRUE(flags & FILE_CASE_PRESERVED_NAMES);
    EXPECT_FALSE(flags & FILE_CASE_SENSITIVE_SEARCH) << "names are matched without regard to case";
    // A null root means the current directory's volume, and every output may be left out.
    EXPECT_TRUE(GetVolumeInformationW(nullptr, nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));

    struct Case {
        const char16_t* root;
        DWORD size;
        DWORD error;
    } cases[] = {
        {u"C:", MAX_PATH, ERROR_INVALID_NAME},
        {u"C:\\Windows\\", MAX_PATH, ERROR_DIR_NOT_ROOT},
        {u"C:\\", 1, ERROR_BAD_LENGTH},
    };
    // "C:" lacks its backslash, a folder below the root is not a root, and a file-system buffer of
    // one character is too short; each sets its own error.
    for (const Case& c : cases) {
        EXPECT_FALSE(GetVolumeInformationW(c.root, nullptr, 0, nullptr, nullptr, nullptr, file_system, c.size));
        EXPECT_EQ(GetLastError(), c.error);
    }
}
