// GetTempPathW and GetTempFileNameW.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <set>
#include <string>

#include "file_test_helpers.h"
#include "tests/support/temp_dir.h"
#include "winplat/winplat.h"

namespace {

// TempPath asks for the temporary path in a MAX_PATH buffer. It requires a length above 0 and
// below MAX_PATH, and builds the string from that length.
std::u16string TempPath()
{
    WCHAR buffer[MAX_PATH];
    DWORD length = GetTempPathW(MAX_PATH, buffer);
    EXPECT_GT(length, 0u);
    EXPECT_LT(length, static_cast<DWORD>(MAX_PATH));
    return std::u16string(buffer, length);
}

}  // namespace

TEST(TempFiles, TempPathIsTheHostsThroughDriveZ)
{
    vtest::TempDir host_temp("vellum-tmpdir");
    ASSERT_TRUE(host_temp.IsValid());
    // TMPDIR is given with a trailing slash, yet the result ends in exactly one backslash.
    setenv("TMPDIR", (host_temp.Path() + "/").c_str(), 1);
    std::u16string path = TempPath();
    EXPECT_EQ(path, winplat::WindowsPathFromHost(host_temp.Path()) + u"\\");
    EXPECT_EQ(path.substr(0, 3), u"Z:\\");

    // A relative TMPDIR is ignored, and the answer falls back to Z:\tmp\, just as it does when the
    // variable is unset.
    setenv("TMPDIR", "relative/dir", 1);
    EXPECT_EQ(TempPath(), u"Z:\\tmp\\") << "only an absolute TMPDIR is taken";
    unsetenv("TMPDIR");
    EXPECT_EQ(TempPath(), u"Z:\\tmp\\");

    // A temporary folder under the platform root is seen on C:.
    std::string inside = winplat::DriveCRoot() + "/Temp";
    setenv("TMPDIR", inside.c_str(), 1);
    EXPECT_EQ(TempPath(), u"C:\\Temp\\");
    // "C:\Temp\" needs 8 characters, which does not fit in 5. The answer is 9, that is 8 plus the
    // NUL, and the buffer is left as it was.
    WCHAR small[5] = {u'?'};
    EXPECT_EQ(GetTempPathW(5, small), 9u) << "too small: the size needed with the NUL";
    EXPECT_EQ(small[0], u'?');
    unsetenv("TMPDIR");
}

TEST(TempFiles, UniqueNamesAreCreatedAndDistinct)
{
    // CreateDirectoryW must succeed here, so C:\Temp must not exist before this test.
    ASSERT_TRUE(CreateDirectoryW(u"C:\\Temp", nullptr));
    std::set<std::u16string> names;
    for (int i = 0; i < 5; ++i) {
        WCHAR name[MAX_PATH];
        // A unique number of 0 asks the call to choose a number and create the file.
        UINT number = GetTempFileNameW(u"C:\\Temp", u"vellum", 0, name);
        ASSERT_NE(number, 0u) << GetLastError();
        std::u16string text(name);
        // Only the first three characters of the prefix are used, so "vellum" becomes "vel".
        EXPECT_EQ(text.substr(0, 11), u"C:\\Temp\\vel") << "three prefix characters";
        EXPECT_EQ(text.substr(text.size() - 4), u".tmp");
        EXPECT_TRUE(filetest::Exists(text)) << "the file is created";
        EXPECT_EQ(filetest::ReadText(text), "");
        names.insert(text);
    }
    // Five calls give five distinct names.
    EXPECT_EQ(names.size(), 5u);
}

TEST(TempFiles, AGivenNumberOnlyFormsTheName)
{
    WCHAR name[MAX_PATH];
    // A nonzero number is written in hexadecimal with no file created. C:\Nowhere does not exist,
    // yet the call still succeeds.
    EXPECT_EQ(GetTempFileNameW(u"C:\\Nowhere\\", u"ab", 0x1A2B, name), 0x1A2Bu);
    EXPECT_EQ(std::u16string(name), u"C:\\Nowhere\\ab1A2B.tmp");
    // A backslash is added after "C:", and a null prefix adds nothing. For 0x10007, only the low
    // 16 bits are used, which gives 7.
    EXPECT_EQ(GetTempFileNameW(u"C:", nullptr, 0x10007, name), 0x10007u);
    EXPECT_EQ(std::u16string(name), u"C:\\7.tmp") << "the low 16 bits, without leading zeros";
    EXPECT_FALSE(filetest::Exists(u"C:\\7.tmp"));
}

TEST(TempFiles, RefusesAMissingFolderAndALongName)
{
    WCHAR name[MAX_PATH];
    // With a number of 0, the folder must exist, so a missing one gives ERROR_DIRECTORY.
    EXPECT_EQ(GetTempFileNameW(u"C:\\Nowhere", u"x", 0, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
    // "C:\" plus 250 characters is 253 characters, and adding the file name carries the path past
    // MAX_PATH, so the call gives ERROR_BUFFER_OVERFLOW.
    std::u16string deep = u"C:\\" + std::u16string(250, u'd');
    EXPECT_EQ(GetTempFileNameW(deep.c_str(), u"x", 0, name), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BUFFER_OVERFLOW));
}
