// GetFullPathNameW and the current directory.
#include <gtest/gtest.h>

#include <string>

#include "file_test_helpers.h"
#include "text_utf.h"
#include "winplat/winplat.h"

TEST(FilePaths, FullPathNames)
{
    // Starting at the root gives the relative folder name in the next call a known base.
    ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\"));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Work", nullptr));
    // The folder was made as "Work", but the expected full paths read "C:\\work": the current
    // directory keeps the spelling passed here, with the drive letter upper-cased.
    ASSERT_TRUE(SetCurrentDirectoryW(u"c:\\work"));
    struct Case {
        const char16_t* path;
        const char16_t* full;
        const char16_t* file_part;  // null: none
    } cases[] = {
        {u"out\\a.pdf", u"C:\\work\\out\\a.pdf", u"a.pdf"},
        {u"..\\b.pdf", u"C:\\b.pdf", u"b.pdf"},
        {u"C:/x/./y/../z.txt", u"C:\\x\\z.txt", u"z.txt"},
        {u"\\top", u"C:\\top", u"top"},
        {u"Z:\\tmp\\", u"Z:\\tmp\\", nullptr},
        {u"C:\\", u"C:\\", nullptr},
        {u"name. ", u"C:\\work\\name", u"name"},
    };
    // From C:\\work, "..\\b.pdf" climbs to the root, "\\top" takes only the drive, "/" counts as
    // "\\", "." and ".." fold away, and trailing dots and spaces are dropped. A path ending in
    // "\\" has no file part.
    for (const Case& c : cases) {
        WCHAR buffer[MAX_PATH];
        // file_part starts pointing into the buffer, not null, so the null cases prove the call
        // clears it.
        LPWSTR file_part = buffer;
        DWORD length = GetFullPathNameW(c.path, MAX_PATH, buffer, &file_part);
        std::u16string full(c.full);
        // On success the count leaves out the NUL; for example, "C:\\b.pdf" gives 8.
        ASSERT_EQ(length, full.size()) << winplat::ToUtf8(c.path);
        EXPECT_EQ(std::u16string(buffer), full);
        if (c.file_part) {
            ASSERT_NE(file_part, nullptr);
            EXPECT_EQ(std::u16string(file_part), c.file_part);
        } else {
            EXPECT_EQ(file_part, nullptr);
        }
    }
}

TEST(FilePaths, BufferSizesAsWindowsCounts)
{
    ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\"));
    WCHAR small[4] = {u'?', u'?', u'?', u'?'};
    // Too small: the size needed with the NUL, the buffer untouched.
    EXPECT_EQ(GetFullPathNameW(u"C:\\abc", 4, small, nullptr), 7u);
    // "C:\\abc" has six characters, so 7 is six plus the NUL. The first character is still '?', so
    // nothing was copied.
    EXPECT_EQ(small[0], u'?');
    // With no buffer, the call reports the size needed: "C:\\" is three characters plus the NUL,
    // 4.
    EXPECT_EQ(GetCurrentDirectoryW(0, nullptr), 4u);
    WCHAR exact[4];
    // A buffer of exactly that size succeeds, and the count then drops the NUL, one less than the
    // size asked for.
    EXPECT_EQ(GetCurrentDirectoryW(4, exact), 3u);
    EXPECT_EQ(std::u16string(exact), u"C:\\");
    // A wildcard in a name makes the call fail with 0 rather than return a path.
    EXPECT_EQ(GetFullPathNameW(u"C:\\a?", MAX_PATH, exact, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_NAME));
}

TEST(FilePaths, CurrentDirectoryMustBeAnExistingFolder)
{
    ASSERT_TRUE(filetest::WriteText(u"C:\\file.txt", "x"));
    // A missing folder reports ERROR_FILE_NOT_FOUND, while an existing file reports
    // ERROR_DIRECTORY, so the two refusals can be told apart.
    EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\missing"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(SetCurrentDirectoryW(u"C:\\file.txt"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Here", nullptr));
    // The trailing backslash is accepted but not kept: the stored directory is "C:\\Here", 7
    // characters.
    ASSERT_TRUE(SetCurrentDirectoryW(u"C:\\Here\\"));
    WCHAR buffer[MAX_PATH];
    ASSERT_EQ(GetCurrentDirectoryW(MAX_PATH, buffer), 7u);
    EXPECT_EQ(std::u16string(buffer), u"C:\\Here");
    // Relative names now resolve in it.
    ASSERT_TRUE(filetest::WriteText(u"inside.txt", "in"));
    EXPECT_EQ(filetest::ReadText(u"C:\\Here\\inside.txt"), "in");
}
