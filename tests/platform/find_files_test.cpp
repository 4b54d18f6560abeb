// FindFirstFileW, FindNextFileW and FindClose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "file_test_helpers.h"
#include "text_utf.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

using filetest::WriteText;

namespace {

// The names a pattern lists, in order; "<error N>" when it fails.
std::vector<std::u16string> List(const std::u16string& pattern)
{
    // FindFirstFileW fills data with the first match, and each FindNextFileW overwrites it, so
    // each name is copied out before the next call. The loop ends only when FindNextFileW fails,
    // and that failure must be ERROR_NO_MORE_FILES. On a failed start, the error code becomes the
    // single listed name, so case tables can compare failures like names.
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return {u"<error " + winplat::FromUtf8(std::to_string(GetLastError())) + u">"};
    std::vector<std::u16string> names;
    do {
        names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    return names;
}

class FindFiles : public testing::Test
{
protected:
    // Each file holds five bytes, which later tests check as the size. Sub gives the listing a
    // folder.
    void SetUp() override
    {
        ASSERT_TRUE(CreateDirectoryW(u"C:\\Walk", nullptr));
        for (const char16_t* name : {u"b.txt", u"A.TXT", u"c.pdf", u"README", u"archive.tar.gz", u"x1.txt"})
            ASSERT_TRUE(WriteText(std::u16string(u"C:\\Walk\\") + name, "12345"));
        ASSERT_TRUE(CreateDirectoryW(u"C:\\Walk\\Sub", nullptr));
    }
};

}  // namespace

TEST_F(FindFiles, PatternsMatchAsOnWindows)
{
    using Names = std::vector<std::u16string>;
    // Names come back sorted without regard to case, the dot entries first. "*.*" also matches
    // names with no dot; "*." matches only those; "?" stands for exactly one character; a trailing
    // backslash matches nothing; and a path without wildcards names the entry itself.
    struct Case {
        const char16_t* pattern;
        Names names;
    } cases[] = {
        {u"C:\\Walk\\*", {u".", u"..", u"A.TXT", u"archive.tar.gz", u"b.txt", u"c.pdf", u"README", u"Sub", u"x1.txt"}},
        {u"C:\\Walk\\*.*", {u".", u"..", u"A.TXT", u"archive.tar.gz", u"b.txt", u"c.pdf", u"README", u"Sub", u"x1.txt"}},
        {u"C:\\walk\\*.txt", {u"A.TXT", u"b.txt", u"x1.txt"}},
        {u"C:\\Walk\\?.txt", {u"A.TXT", u"b.txt"}},
        {u"C:\\Walk\\*.gz", {u"archive.tar.gz"}},
        {u"C:\\Walk\\*.", {u".", u"..", u"README", u"Sub"}},
        {u"C:\\Walk\\readme", {u"README"}},
        {u"C:/Walk/x*", {u"x1.txt"}},
        {u"C:\\Walk\\*.doc", {u"<error 2>"}},
        {u"C:\\Nowhere\\*", {u"<error 3>"}},
        {u"C:\\Walk\\", {u"<error 2>"}},
        {u"C:\\Walk", {u"Walk"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(List(c.pattern), c.names) << winplat::ToUtf8(c.pattern);
}

TEST_F(FindFiles, EntriesCarryAttributesSizesAndTimes)
{
    ASSERT_TRUE(SetFileAttributesW(u"C:\\Walk\\c.pdf", FILE_ATTRIBUTE_HIDDEN));
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"C:\\Walk\\c.pdf", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // The attribute must be exactly HIDDEN, with nothing added, and the listed write time must
    // equal the one GetFileTime reads through a handle.
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(data.nFileSizeLow, 5u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    HANDLE file = CreateFileW(u"C:\\Walk\\c.pdf", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    FILETIME written;
    ASSERT_TRUE(GetFileTime(file, nullptr, nullptr, &written));
    CloseHandle(file);
    EXPECT_EQ(data.ftLastWriteTime.dwLowDateTime, written.dwLowDateTime);
    EXPECT_EQ(data.ftLastWriteTime.dwHighDateTime, written.dwHighDateTime);
    EXPECT_TRUE(FindClose(find));

    find = FindFirstFileW(u"C:\\Walk\\Sub", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    // A folder lists as DIRECTORY alone, with a size of zero.
    EXPECT_EQ(data.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(data.nFileSizeLow, 0u);
    EXPECT_TRUE(FindClose(find));
}

TEST_F(FindFiles, DriveRootListsNoDotEntries)
{
    // A drive root has no "." or ".." entries, so the first name is a real entry.
    std::vector<std::u16string> names = List(u"C:\\*");
    ASSERT_FALSE(names.empty());
    EXPECT_NE(names.front(), u".");
    EXPECT_NE(std::find(names.begin(), names.end(), u"Walk"), names.end());
}

TEST_F(FindFiles, TheListIsTakenAtTheStartAndHandlesAreCounted)
{
    // The find handle counts as one open kernel handle until FindClose.
    size_t before = winplat::test::CountOpenKernelHandles();
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW(u"C:\\Walk\\*.txt", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), before + 1);
    // x1.txt is deleted after the search started, yet it is still returned: the three .txt names
    // were taken at FindFirstFileW.
    ASSERT_TRUE(DeleteFileW(u"C:\\Walk\\x1.txt"));
    int seen = 1;
    while (FindNextFileW(find, &data))
        ++seen;
    EXPECT_EQ(seen, 3);
    // Once exhausted, the handle keeps failing with ERROR_NO_MORE_FILES.
    EXPECT_FALSE(FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(FindClose(find));
    EXPECT_EQ(winplat::test::CountOpenKernelHandles(), before);
    // A closed find handle is refused by both FindClose and FindNextFileW with
    // ERROR_INVALID_HANDLE.
    EXPECT_FALSE(FindClose(find));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(FindNextFileW(find, &data));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST_F(FindFiles, HostNamesWindowsCannotHoldAreLeftOut)
{
    // Files are made straight on the host, with a colon, a byte that is not UTF-8 and a backslash
    // in their names; only "ok" can be a Windows name, so only it is listed.
    std::string folder = winplat::DriveCRoot() + "/Walk/Sub/";
    for (const char* name : {"a:b", "bad\xff", "back\\slash", "ok"}) {
        FILE* f = fopen((folder + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    EXPECT_EQ(List(u"C:\\Walk\\Sub\\*"), (std::vector<std::u16string>{u".", u"..", u"ok"}));
}
