// Windows paths on the host: drives, separators, case, "." and "..".
#include <gtest/gtest.h>

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "path_map.h"
#include "winplat/winplat.h"

using winplat::MapWindowsPath;
using winplat::NormalizeWindowsPath;

TEST(PathMap, NormalisesLexically)
{
    struct Case {
        const char16_t* path;
        const char16_t* full;
    } cases[] = {
        {u"C:\\a\\b", u"C:\\a\\b"},
        {u"c:/a//b/", u"C:\\a\\b"},
        {u"C:\\a\\.\\b\\..\\c", u"C:\\a\\c"},
        {u"C:\\..\\..\\x", u"C:\\x"},
        {u"C:\\", u"C:\\"},
        {u"Z:\\tmp\\Report.pdf. ", u"Z:\\tmp\\Report.pdf"},
        {u"\\\\?\\C:\\long\\name", u"C:\\long\\name"},
    };
    for (const Case& c : cases) {
        std::u16string full;
        ASSERT_EQ(NormalizeWindowsPath(c.path, &full), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(full, c.full);
    }
}

TEST(PathMap, RelativePathsFollowTheCurrentDirectory)
{
    winplat::SetCurrentDirectoryPath(u"C:\\work\\jobs");
    std::u16string full;
    ASSERT_EQ(NormalizeWindowsPath(u"out\\a.pdf", &full), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(full, u"C:\\work\\jobs\\out\\a.pdf");
    ASSERT_EQ(NormalizeWindowsPath(u"..\\b.pdf", &full), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(full, u"C:\\work\\b.pdf");
    ASSERT_EQ(NormalizeWindowsPath(u"\\top.pdf", &full), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(full, u"C:\\top.pdf");
    ASSERT_EQ(NormalizeWindowsPath(u"C:rel", &full), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(full, u"C:\\work\\jobs\\rel");
    ASSERT_EQ(NormalizeWindowsPath(u"Z:rel", &full), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(full, u"Z:\\rel");
}

TEST(PathMap, RefusesBadPaths)
{
    std::string host;
    // An empty name, '?', or ':' after the drive is ERROR_INVALID_NAME. An unmapped drive is
    // ERROR_PATH_NOT_FOUND, and a UNC path is ERROR_BAD_PATHNAME.
    EXPECT_EQ(MapWindowsPath(u"", &host), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(MapWindowsPath(u"C:\\a?b", &host), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(MapWindowsPath(u"C:\\a\\b:c", &host), static_cast<DWORD>(ERROR_INVALID_NAME));
    EXPECT_EQ(MapWindowsPath(u"Q:\\a", &host), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(MapWindowsPath(u"\\\\server\\share\\a", &host), static_cast<DWORD>(ERROR_BAD_PATHNAME));
}

TEST(PathMap, DrivesMapToTheRootAndTheHost)
{
    // The test needs WINPLAT_ROOT set in its environment.
    std::string root = getenv("WINPLAT_ROOT");
    std::string host;
    ASSERT_EQ(MapWindowsPath(u"C:\\Out\\a.pdf", &host), static_cast<DWORD>(ERROR_SUCCESS));
    // C: maps under the root's drive_c folder, while Z: maps straight onto the host root, and the
    // mapping works in both directions.
    EXPECT_EQ(host, root + "/drive_c/Out/a.pdf");
    ASSERT_EQ(MapWindowsPath(u"Z:\\usr\\lib", &host), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(host, "/usr/lib");
    ASSERT_EQ(MapWindowsPath(u"Z:\\", &host), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(host, "/");
    EXPECT_EQ(winplat::WindowsPathFromHost(root + "/drive_c/Out/a.pdf"), u"C:\\Out\\a.pdf");
    EXPECT_EQ(winplat::WindowsPathFromHost("/usr/lib"), u"Z:\\usr\\lib");
    // The drive_c prefix must end at a separator to count as C:.
    std::u16string sibling = winplat::WindowsPathFromHost(root + "/drive_cx");
    EXPECT_EQ(sibling.substr(0, 3), u"Z:\\") << "a folder that only begins like drive_c is not on C:";
}

TEST(PathMap, MatchesExistingComponentsWithoutRegardToCase)
{
    std::string root = getenv("WINPLAT_ROOT");
    ASSERT_EQ(winplat::DriveCRoot(), root + "/drive_c");
    // mkdir must succeed, so Reports must not exist yet under this root.
    ASSERT_EQ(mkdir((root + "/drive_c/Reports").c_str(), 0755), 0);
    FILE* f = fopen((root + "/drive_c/Reports/Report.PDF").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    std::string host;
    // Each component that exists is matched whatever its case and takes its spelling on disk.
    ASSERT_EQ(MapWindowsPath(u"c:\\REPORTS\\report.pdf", &host), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(host, root + "/drive_c/Reports/Report.PDF");
    ASSERT_EQ(MapWindowsPath(u"C:\\reports\\New File.pdf", &host), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_EQ(host, root + "/drive_c/Reports/New File.pdf") << "a new name keeps its spelling";
}

// What a mapping saw of its path: the whole path seen (its status handed
// on), a new name in a folder whose names are known (missing), or neither.
TEST(PathMap, TellsWhatItSawOfThePath)
{
    std::string drive = winplat::DriveCRoot();  // made on first use
    ASSERT_EQ(mkdir((drive + "/Seen").c_str(), 0755), 0);
    FILE* f = fopen((drive + "/Seen/Page.PDF").c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    // A link whose target is missing: it exists itself, but following it finds nothing.
    ASSERT_EQ(symlink("nowhere", (drive + "/Seen/dangling").c_str()), 0);
    using Look = winplat::PathLook;
    // By the cases: an exact spelling that exists gives kFound. A new name directly in a folder
    // spelled exactly gives kMissing, with folder_known set only for Seen and not for the drive
    // root. A case-differing match, a missing folder or a path under a file gives kUnknown.
    struct Case {
        const char16_t* path;
        std::string host;
        Look::State state;
        bool folder_known;
    } cases[] = {
        {u"C:\\Seen\\Page.PDF", drive + "/Seen/Page.PDF", Look::kFound, false},
        {u"C:\\Seen\\dangling", drive + "/Seen/dangling", Look::kFound, false},
        {u"C:\\Seen\\page.pdf", drive + "/Seen/Page.PDF", Look::kUnknown, false},
        {u"C:\\Seen\\new.pdf", drive + "/Seen/new.pdf", Look::kMissing, true},
        {u"C:\\new.pdf", drive + "/new.pdf", Look::kMissing, false},
        {u"C:\\SEEN\\new.pdf", drive + "/Seen/new.pdf", Look::kUnknown, false},
        {u"C:\\Missing\\new.pdf", drive + "/Missing/new.pdf", Look::kUnknown, false},
        {u"C:\\Seen\\Page.PDF\\inside", drive + "/Seen/Page.PDF/inside", Look::kUnknown, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.host));
        std::string host;
        Look look;
        ASSERT_EQ(MapWindowsPath(c.path, &host, &look), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(look.state, c.state);
        EXPECT_EQ(look.folder_known, c.folder_known);
        struct stat seen;
        struct stat real;
        // With follow false, StatMapped must agree with lstat on both the result and the inode.
        int looked = lstat(host.c_str(), &real);
        EXPECT_EQ(winplat::StatMapped(host, look, false, &seen), looked);
        if (looked == 0)
            EXPECT_EQ(seen.st_ino, real.st_ino);
        // When the folder is known, folder_status holds that folder's stat.
        if (c.folder_known)
            EXPECT_TRUE(S_ISDIR(look.folder_status.st_mode));
    }
    // Following a link looks at what it leads to, whatever mapping saw.
    std::string host;
    Look look;
    ASSERT_EQ(MapWindowsPath(u"C:\\Seen\\dangling", &host, &look), static_cast<DWORD>(ERROR_SUCCESS));
    struct stat st;
    // The mapping saw the link itself as found, yet the followed stat fails because its target
    // "nowhere" does not exist.
    EXPECT_NE(winplat::StatMapped(host, look, true, &st), 0);
    EXPECT_EQ(errno, ENOENT);
}
