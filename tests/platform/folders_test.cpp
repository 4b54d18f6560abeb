// CreateDirectoryW and RemoveDirectoryW.
#include <gtest/gtest.h>

#include "file_test_helpers.h"
#include "winplat/winplat.h"

using filetest::Exists;
using filetest::WriteText;

TEST(Folders, CreateAnswersAsWindows)
{
    struct Case {
        const char16_t* path;
        DWORD error;
    } cases[] = {
        {u"C:\\Jobs", ERROR_SUCCESS},
        {u"C:\\jobs", ERROR_ALREADY_EXISTS},  // the same folder in another case
        {u"C:\\Jobs\\2024\\", ERROR_SUCCESS},
        {u"C:\\Missing\\Child", ERROR_PATH_NOT_FOUND},
        {u"C:\\", ERROR_ALREADY_EXISTS},
        {u"C:\\bad|name", ERROR_INVALID_NAME},
        {u"Q:\\folder", ERROR_PATH_NOT_FOUND},
    };
    // The cases run in order and depend on one another: "C:\jobs" fails with ERROR_ALREADY_EXISTS
    // only because "C:\Jobs" was made by the case before it, and "C:\Jobs\2024\" needs that same
    // folder as its parent.
    for (const Case& c : cases) {
        // The last error is cleared before each call, so a failing call must set the expected code
        // itself rather than pass on one left by an earlier case.
        SetLastError(0);
        BOOL made = CreateDirectoryW(c.path, nullptr);
        EXPECT_EQ(made != FALSE, c.error == ERROR_SUCCESS);
        if (!made) {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
    // The folder made with a trailing backslash is found under another case, and a plain folder
    // must report FILE_ATTRIBUTE_DIRECTORY with no other bits.
    EXPECT_EQ(GetFileAttributesW(u"C:\\JOBS\\2024"), FILE_ATTRIBUTE_DIRECTORY);
    // The failed "C:\Missing\Child" must not have created its parent along the way.
    EXPECT_FALSE(Exists(u"C:\\Missing"));
}

TEST(Folders, RemoveOnlyAnEmptyFolder)
{
    ASSERT_TRUE(CreateDirectoryW(u"C:\\full", nullptr));
    ASSERT_TRUE(WriteText(u"C:\\full\\a.txt", "a"));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\holds folder", nullptr));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\holds folder\\inner", nullptr));
    ASSERT_TRUE(WriteText(u"C:\\file.txt", "f"));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\locked", nullptr));
    ASSERT_TRUE(SetFileAttributesW(u"C:\\locked", FILE_ATTRIBUTE_READONLY));
    struct Case {
        const char16_t* path;
        DWORD error;
    } cases[] = {
        {u"C:\\full", ERROR_DIR_NOT_EMPTY},
        {u"C:\\holds folder", ERROR_DIR_NOT_EMPTY},
        {u"C:\\file.txt", ERROR_DIRECTORY},
        {u"C:\\missing", ERROR_FILE_NOT_FOUND},
        {u"C:\\missing\\deeper", ERROR_PATH_NOT_FOUND},
        {u"C:\\locked", ERROR_ACCESS_DENIED},
        {u"C:\\", ERROR_ACCESS_DENIED},
        {u"C:\\HOLDS FOLDER\\Inner", ERROR_SUCCESS},
        {u"C:\\holds folder", ERROR_SUCCESS},
    };
    // Order matters here too: the inner folder is removed before its parent, so the parent's
    // second case succeeds where its first failed with ERROR_DIR_NOT_EMPTY.
    for (const Case& c : cases) {
        SetLastError(0);
        BOOL removed = RemoveDirectoryW(c.path);
        EXPECT_EQ(removed != FALSE, c.error == ERROR_SUCCESS);
        if (!removed) {
            EXPECT_EQ(GetLastError(), c.error);
        }
    }
    EXPECT_TRUE(Exists(u"C:\\full\\a.txt"));
    EXPECT_FALSE(Exists(u"C:\\holds folder"));
    // The read-only attribute has to be cleared before the locked folder can be removed.
    ASSERT_TRUE(SetFileAttributesW(u"C:\\locked", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(RemoveDirectoryW(u"C:\\locked"));
}

TEST(Folders, ChainCreationEndsAtTheDriveRoot)
{
    // What a caller does to make C:\a\b\c: climb until a folder exists,
    // then create downwards. The drive root answers that it exists.
    std::u16string parts[] = {u"C:\\a", u"C:\\a\\b", u"C:\\a\\b\\c"};
    // Both spellings of the root must answer with attributes, so a caller climbing upward stops
    // there instead of trying to create the drive root.
    EXPECT_NE(GetFileAttributesW(u"C:"), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(u"C:\\"), INVALID_FILE_ATTRIBUTES);
    for (const std::u16string& part : parts)
        EXPECT_TRUE(CreateDirectoryW(part.c_str(), nullptr));
    EXPECT_EQ(GetFileAttributesW(u"C:\\a\\b\\c"), FILE_ATTRIBUTE_DIRECTORY);
}
