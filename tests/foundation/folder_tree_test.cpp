// Folder walking, tree operations and copies with progress, on real folders
// under C:.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "file_support.h"
#include "foundation/LFile.h"
#include "foundation/LFindFiles.h"
#include "foundation/LProgress.h"
#include "winplat/testing.h"
#include "winplat/winplat.h"

namespace {

using filetest::Exists;
using filetest::ReadBytes;
using filetest::WriteBytes;

// Records what a copy reports and cancels after a number of questions.
class CopyProgress : public LProgress
{
public:
    // Every call counts one question: the default of 1 << 30 never cancels, 0 cancels at the first
    // question and 2 at the third.
    bool IsCancelled() override { return ++asked > cancelAfter; }
    LResult Sleep(DWORD) override { return LResult::kDone; }
    LResult Wait(HANDLE, DWORD) override { return LResult::kDone; }
    LResult WaitAny(LHandleSet&, DWORD) override { return LResult::kDone; }
    // Status texts are kept together with their level, so a test can compare the whole sequence.
    void SetStatusText(const WCHAR* text, uint32_t level) override { texts.push_back({text, level}); }
    void SetProgress(double fraction) override { fractions.push_back(fraction); }

    int asked = 0;
    int cancelAfter = 1 << 30;
    std::vector<std::pair<std::u16string, uint32_t>> texts;
    std::vector<double> fractions;
};

// Folders get a trailing backslash that sets them apart from files of the same name, so "." and
// ".." show up as ".\" and "..\".
std::set<std::u16string> Names(const WCHAR* folder, const WCHAR* pattern = u"*.*")
{
    std::set<std::u16string> names;
    for (LFindFiles find(folder, pattern); find.IsValid(); find.Next())
        names.insert(std::u16string(find.GetName()) + (find.IsFolder() ? u"\\" : u""));
    return names;
}

// The host path of a path under C:\ (the platform keeps drive C in the root).
std::string HostPath(const std::string& below)
{
    return std::string(getenv("WINPLAT_ROOT")) + "/drive_c/" + below;
}

TEST(FindFiles, WalksOneFolder)
{
    filetest::MakeFolder(u"C:\\w");
    filetest::MakeFolder(u"C:\\w\\sub");
    ASSERT_TRUE(WriteBytes(u"C:\\w\\a.txt", "12345"));
    ASSERT_TRUE(WriteBytes(u"C:\\w\\b.log", ""));
    // The default pattern lists the dot entries and the sub-folder along with both files.
    EXPECT_EQ(Names(u"C:\\w"), (std::set<std::u16string>{u".\\", u"..\\", u"a.txt", u"b.log", u"sub\\"}));
    EXPECT_EQ(Names(u"C:\\w", u"*.txt"), (std::set<std::u16string>{u"a.txt"}));
    // A pattern matching nothing, a missing folder, an empty pattern and an empty folder name all
    // give no entries.
    EXPECT_TRUE(Names(u"C:\\w", u"*.none").empty());
    EXPECT_TRUE(Names(u"C:\\missing").empty());
    EXPECT_FALSE(LFindFiles(u"C:\\w", u"").IsValid());
    EXPECT_FALSE(LFindFiles(u"", u"*.*").IsValid());

    LFindFiles find(u"C:\\w", u"a.txt");
    ASSERT_TRUE(find.IsValid());
    // a.txt holds "12345", so the low part of its size is 5.
    EXPECT_EQ(find.GetSizeLow(), 5u);
    EXPECT_FALSE(find.IsDotEntry());
    EXPECT_FALSE(find.IsHiddenSystemOrTemporary());
    ASSERT_TRUE(SetFileAttributesW(u"C:\\w\\a.txt", FILE_ATTRIBUTE_HIDDEN));
    // A new search is started here to see the attribute that was just set.
    LFindFiles hidden(u"C:\\w", u"a.txt");
    EXPECT_TRUE(hidden.IsHiddenSystemOrTemporary());
    // The single match was the only entry, so Next answers false and the search is no longer
    // valid.
    EXPECT_FALSE(find.Next());
    EXPECT_FALSE(find.IsValid());
}

TEST(FolderTree, CreatesChains)
{
    filetest::MakeFolder(u"C:\\a");
    // Only C:\a exists, and this one call makes both b and c.
    EXPECT_TRUE(LFile::CreateFolderChain(u"C:\\a\\b\\c"));
    EXPECT_TRUE(LFile::IsFolder(u"C:\\a\\b\\c"));
    EXPECT_FALSE(LFile::CreateFolderChain(u"C:\\a\\b\\c"));  // exists already
    EXPECT_TRUE(LFile::CreateFolderChain(u"C:\\x\\y"));
    // An empty path and a path that runs through a file both fail.
    EXPECT_FALSE(LFile::CreateFolderChain(u""));
    ASSERT_TRUE(WriteBytes(u"C:\\file", "x"));
    EXPECT_FALSE(LFile::CreateFolderChain(u"C:\\file\\below"));
}

// The tree has three levels with one file in each: t\one.txt, t\s1\two.txt and t\s1\s2\three.txt.
void MakeTree()
{
    ASSERT_TRUE(LFile::CreateFolderChain(u"C:\\t\\s1\\s2"));
    ASSERT_TRUE(WriteBytes(u"C:\\t\\one.txt", "one"));
    ASSERT_TRUE(WriteBytes(u"C:\\t\\s1\\two.txt", "two"));
    ASSERT_TRUE(WriteBytes(u"C:\\t\\s1\\s2\\three.txt", "three"));
}

TEST(FolderTree, CopiesAndDeletesWholeTrees)
{
    MakeTree();
    ASSERT_TRUE(WriteBytes(u"C:\\copy-old.txt", "x"));
    // C:\c does not exist, so the copy makes the missing parent as well as opy and everything
    // below it.
    LFile::CopyFolderTree(u"C:\\t", u"C:\\c\\opy");
    EXPECT_EQ(ReadBytes(u"C:\\c\\opy\\one.txt"), "one");
    EXPECT_EQ(ReadBytes(u"C:\\c\\opy\\s1\\s2\\three.txt"), "three");
    // A missing source makes no target folder.
    LFile::CopyFolderTree(u"C:\\missing", u"C:\\never");
    EXPECT_FALSE(Exists(u"C:\\never"));

    EXPECT_TRUE(LFile::DeleteFolderTree(u"C:\\c\\opy"));
    EXPECT_FALSE(Exists(u"C:\\c\\opy"));
    // Deleting an empty path or a missing folder answers false.
    EXPECT_FALSE(LFile::DeleteFolderTree(u""));
    EXPECT_FALSE(LFile::DeleteFolderTree(u"C:\\missing"));

    LFile::CopyFolderTree(u"C:\\t", u"C:\\r");
    EXPECT_TRUE(LFile::DeleteFolderTreeWithRetry(u"C:\\r", 50));
    EXPECT_FALSE(Exists(u"C:\\r"));

    ASSERT_TRUE(SetFileAttributesW(u"C:\\t\\s1\\two.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(LFile::DeleteFolderTree(u"C:\\t"));  // the read-only file stays, so does its folder
    EXPECT_TRUE(Exists(u"C:\\t\\s1\\two.txt"));
    // The delete goes on past the failure, so one.txt, which sits next to s1, is gone.
    EXPECT_FALSE(Exists(u"C:\\t\\one.txt"));
    // ForceDeleteFolderTree also removes the read-only file, and with it the whole tree.
    EXPECT_TRUE(LFile::ForceDeleteFolderTree(u"C:\\t"));
    EXPECT_FALSE(Exists(u"C:\\t"));
}

TEST(FolderTree, DeletesFilesButNotSubFolders)
{
    MakeTree();
    // t keeps its sub-folder s1, so the call answers false after deleting one.txt, and the files
    // below s1 are not touched.
    EXPECT_FALSE(LFile::DeleteFolderFiles(u"C:\\t"));
    EXPECT_FALSE(Exists(u"C:\\t\\one.txt"));
    EXPECT_TRUE(Exists(u"C:\\t\\s1\\two.txt"));
    // s2 holds only a file, so once the file is gone the folder itself is removed and the call
    // answers true.
    EXPECT_TRUE(LFile::DeleteFolderFiles(u"C:\\t\\s1\\s2"));
    EXPECT_FALSE(Exists(u"C:\\t\\s1\\s2"));
}

TEST(FolderTree, LinksAreNeverFollowed)
{
    MakeTree();
    filetest::MakeFolder(u"C:\\keep");
    ASSERT_TRUE(WriteBytes(u"C:\\keep\\precious.txt", "mine"));
    // The links are made on the host: link points out of the tree to keep, and loop points back at
    // t, so following it would never end.
    ASSERT_EQ(symlink(HostPath("keep").c_str(), HostPath("t/s1/link").c_str()), 0);
    ASSERT_EQ(symlink(HostPath("t").c_str(), HostPath("t/s1/loop").c_str()), 0);

    LFindFiles find(u"C:\\t\\s1", u"link");
    ASSERT_TRUE(find.IsValid());
    // The platform reports the link as a folder with the reparse-point attribute, and LFindFiles
    // tells it apart with IsLink.
    EXPECT_TRUE(find.IsFolder());
    EXPECT_TRUE(find.IsLink());
    EXPECT_NE(GetFileAttributesW(u"C:\\t\\s1\\link") & FILE_ATTRIBUTE_REPARSE_POINT, 0u);

    LFile::CopyFolderTree(u"C:\\t", u"C:\\copy");  // ends despite the loop
    EXPECT_EQ(ReadBytes(u"C:\\copy\\s1\\two.txt"), "two");
    // Neither copy follows a link or recreates it in the target, so both copies end and hold only
    // the real files.
    EXPECT_FALSE(Exists(u"C:\\copy\\s1\\link"));
    CopyProgress progress;
    EXPECT_EQ(LFile::CopyFolderWithProgress(progress, {u"C:\\t", u"C:\\copy2"}), LResult::kDone);
    EXPECT_EQ(ReadBytes(u"C:\\copy2\\s1\\s2\\three.txt"), "three");
    EXPECT_FALSE(Exists(u"C:\\copy2\\s1\\loop"));

    EXPECT_TRUE(LFile::DeleteFolderTree(u"C:\\t"));
    EXPECT_FALSE(Exists(u"C:\\t"));
    EXPECT_EQ(ReadBytes(u"C:\\keep\\precious.txt"), "mine");
}

TEST(CopyWithProgress, CopiesAFileInChunksWithItsTime)
{
    std::string data(100000, 'd');
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    ASSERT_TRUE(WriteBytes(u"C:\\big.bin", data));
    // An old last-write time is set through the platform, so the copy has a known time to carry
    // over.
    FILETIME old{0x12345678, 0x01D00000};
    {
        HANDLE file = CreateFileW(u"C:\\big.bin", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        ASSERT_TRUE(SetFileTime(file, nullptr, nullptr, &old));
        CloseHandle(file);
    }
    CopyProgress progress;
    EXPECT_EQ(LFile::CopyFileWithProgress(progress, {u"C:\\big.bin", u"C:\\copy.bin"}), LResult::kDone);
    EXPECT_EQ(ReadBytes(u"C:\\copy.bin"), data);
    // The status texts are "Copy File" at level 0 and the target's file name at level 1.
    EXPECT_EQ(progress.texts, (std::vector<std::pair<std::u16string, uint32_t>>{{u"Copy File", 0}, {u"copy.bin", 1}}));
    // The 100000 bytes go in 32768-byte chunks: 0.0 at the start, a fraction after each of the
    // three full chunks, 1.0 after the last 1696 bytes, and one more 1.0 at the end.
    EXPECT_EQ(progress.fractions,
              (std::vector<double>{0.0, 32768 / 100000.0, 65536 / 100000.0, 98304 / 100000.0, 1.0, 1.0}));
    LFile copy;
    ASSERT_TRUE(copy.OpenRead(u"C:\\copy.bin"));
    FILETIME copied{};
    // The copy keeps the source's last-write time, not the time the copy was written.
    ASSERT_TRUE(copy.GetLastWriteTime(copied));
    EXPECT_EQ(copied.dwLowDateTime, old.dwLowDateTime);
    EXPECT_EQ(copied.dwHighDateTime, old.dwHighDateTime);
}

TEST(CopyWithProgress, FailuresAndCancellationLeaveNoTarget)
{
    ASSERT_TRUE(WriteBytes(u"C:\\empty.bin", ""));
    CopyProgress empty;
    EXPECT_EQ(LFile::CopyFileWithProgress(empty, {u"C:\\empty.bin", u"C:\\empty-copy.bin"}), LResult::kDone);
    EXPECT_EQ(ReadBytes(u"C:\\empty-copy.bin"), "");
    // An empty file still reports 0.0 and 1.0.
    EXPECT_EQ(empty.fractions, (std::vector<double>{0.0, 1.0}));

    ASSERT_TRUE(WriteBytes(u"C:\\big.bin", std::string(200000, 'x')));
    CopyProgress cancel;
    // The third question cancels, and no partial target is left.
    cancel.cancelAfter = 2;
    EXPECT_EQ(LFile::CopyFileWithProgress(cancel, {u"C:\\big.bin", u"C:\\partial.bin"}), LResult::kCancelled);
    EXPECT_FALSE(Exists(u"C:\\partial.bin"));
    // Writes fail past 40000 bytes, inside the second 32768-byte chunk of the 200000, and the
    // half-written target is removed.
    winplat::test::FailFileWritesAfter(40000);
    CopyProgress failing;
    EXPECT_EQ(LFile::CopyFileWithProgress(failing, {u"C:\\big.bin", u"C:\\partial.bin"}), LResult::kFailed);
    winplat::test::ClearFileFaults();
    EXPECT_FALSE(Exists(u"C:\\partial.bin"));

    CopyProgress progress;
    // A target in a missing folder fails without making that folder, and a missing source makes no
    // target.
    EXPECT_EQ(LFile::CopyFileWithProgress(progress, {u"C:\\big.bin", u"C:\\no folder\\x.bin"}), LResult::kFailed);
    EXPECT_FALSE(Exists(u"C:\\no folder"));
    EXPECT_EQ(LFile::CopyFileWithProgress(progress, {u"C:\\missing.bin", u"C:\\x.bin"}), LResult::kFailed);
    EXPECT_FALSE(Exists(u"C:\\x.bin"));
    // Onto itself: the source is never truncated.
    EXPECT_EQ(LFile::CopyFileWithProgress(progress, {u"C:\\big.bin", u"C:\\big.bin"}), LResult::kDone);
    // All 200000 bytes are still there.
    EXPECT_EQ(ReadBytes(u"C:\\big.bin").size(), 200000u);
    // A missing source folder fails too.
    EXPECT_EQ(LFile::CopyFolderWithProgress(progress, {u"C:\\missing", u"C:\\to"}), LResult::kFailed);
}

TEST(CopyWithProgress, CopiesAFolderReportingEachEntryInItsShare)
{
    // There are four files of 70000 bytes each, so each one fills a quarter of the folder's
    // progress.
    filetest::MakeFolder(u"C:\\four");
    for (const char16_t* name : {u"C:\\four\\1", u"C:\\four\\2", u"C:\\four\\3", u"C:\\four\\4"})
        ASSERT_TRUE(WriteBytes(name, std::string(70000, 'q')));
    filetest::MakeFolder(u"C:\\out");
    CopyProgress progress;
    EXPECT_EQ(LFile::CopyFolderWithProgress(progress, {u"C:\\four", u"C:\\out\\four"}), LResult::kDone);
    for (const char16_t* name : {u"C:\\out\\four\\1", u"C:\\out\\four\\4"})
        EXPECT_EQ(ReadBytes(name).size(), 70000u);
    // Each file's 0.0 .. 1.0 lands in its quarter: the second in 0.25 .. 0.5.
    std::vector<double> second(progress.fractions.begin() + 5, progress.fractions.begin() + 10);
    for (double f : second) {
        EXPECT_GE(f, 0.25);
        EXPECT_LE(f, 0.5);
    }
    // The last report for the whole folder is 1.0.
    EXPECT_DOUBLE_EQ(progress.fractions.back(), 1.0);

    filetest::MakeFolder(u"C:\\nested");
    filetest::MakeFolder(u"C:\\nested\\in");
    ASSERT_TRUE(WriteBytes(u"C:\\nested\\in\\f", std::string(40000, 'n')));
    CopyProgress cancel;
    // The first question cancels, after the sub-folder is made but before its file is copied.
    cancel.cancelAfter = 0;
    EXPECT_EQ(LFile::CopyFolderWithProgress(cancel, {u"C:\\nested", u"C:\\nested-copy"}), LResult::kCancelled);
    EXPECT_TRUE(LFile::IsFolder(u"C:\\nested-copy\\in"));  // what was made stays
    EXPECT_FALSE(Exists(u"C:\\nested-copy\\in\\f"));
    EXPECT_EQ(Names(u"C:\\nested-copy\\in"), (std::set<std::u16string>{u".\\", u"..\\"}));  // nothing temporary

    // Into its own source: refused, nothing made.
    CopyProgress self;
    // The target lies inside the source, and the check ignores case, so NESTED is the same folder
    // as nested.
    EXPECT_EQ(LFile::CopyFolderWithProgress(self, {u"C:\\nested", u"C:\\NESTED\\in\\again"}), LResult::kFailed);
    EXPECT_EQ(LFile::CopyFolderWithProgress(self, {u"C:\\nested", u"C:\\nested"}), LResult::kFailed);
    EXPECT_FALSE(Exists(u"C:\\nested\\in\\again"));
    // CopyFolderTree refuses a target inside its source in the same way and makes nothing.
    LFile::CopyFolderTree(u"C:\\nested", u"C:\\nested\\again");
    EXPECT_FALSE(Exists(u"C:\\nested\\again"));
    // A sibling that only starts with the same letters is not inside.
    EXPECT_EQ(LFile::CopyFolderWithProgress(self, {u"C:\\nested", u"C:\\nested2"}), LResult::kDone);
}

// A copy is done only when the target folder stands and holds the copy: a
// source that is a plain file, and a target folder that cannot be made,
// fail, and nothing is made for them.
TEST(CopyWithProgress, AFolderCopyWithoutItsTargetFolderFails)
{
    ASSERT_TRUE(WriteBytes(u"C:\\plain.txt", "not a folder"));
    filetest::MakeFolder(u"C:\\empty");
    filetest::MakeFolder(u"C:\\hollow");
    filetest::MakeFolder(u"C:\\hollow\\inner");
    filetest::MakeFolder(u"C:\\blocked");
    ASSERT_TRUE(WriteBytes(u"C:\\blocked\\inner", "a file where the sub-folder goes"));
    // Each case names a path that must not exist after the failure, with nullptr where the target
    // already exists or runs through a file.
    const struct {
        const char* name;
        const WCHAR* from;
        const WCHAR* to;
        const WCHAR* notMade;
    } cases[] = {
        {"a plain file as the source", u"C:\\plain.txt", u"C:\\copy-of-file", u"C:\\copy-of-file"},
        {"a file where the target should be", u"C:\\empty", u"C:\\plain.txt", nullptr},
        {"a target under a file", u"C:\\empty", u"C:\\plain.txt\\copy", nullptr},
        {"a sub-folder whose target cannot be made", u"C:\\hollow", u"C:\\blocked", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CopyProgress progress;
        EXPECT_EQ(LFile::CopyFolderWithProgress(progress, {c.from, c.to}), LResult::kFailed);
        if (c.notMade)
            EXPECT_FALSE(Exists(c.notMade));
    }
    // None of the failures touched the plain file that stood where a target should go.
    EXPECT_EQ(ReadBytes(u"C:\\plain.txt"), "not a folder");
    // The same folders copy where the target can be made.
    CopyProgress progress;
    // C:\made does not exist, and the copy makes it, the new hollow and the empty sub-folder inner
    // below it.
    EXPECT_EQ(LFile::CopyFolderWithProgress(progress, {u"C:\\hollow", u"C:\\made\\hollow"}), LResult::kDone);
    EXPECT_TRUE(LFile::IsFolder(u"C:\\made\\hollow\\inner"));
    // The cleanup deletes what this test made.
    for (const WCHAR* folder : {u"C:\\empty", u"C:\\hollow", u"C:\\blocked", u"C:\\made"})
        EXPECT_TRUE(LFile::DeleteFolderTree(folder));
    EXPECT_TRUE(LFile::DeleteFile(u"C:\\plain.txt"));
}

TEST(CopyWithProgress, AFailedWriteLeavesTheOldTargetAsItWas)
{
    ASSERT_TRUE(WriteBytes(u"C:\\big.bin", std::string(100000, 'n')));
    ASSERT_TRUE(WriteBytes(u"C:\\target.bin", "the old contents"));
    // Writes fail past 40000 bytes while the target still holds its old contents.
    winplat::test::FailFileWritesAfter(40000);
    CopyProgress progress;
    EXPECT_EQ(LFile::CopyFileWithProgress(progress, {u"C:\\big.bin", u"C:\\target.bin"}), LResult::kFailed);
    winplat::test::ClearFileFaults();
    // The old target is untouched, so the copy did not write into it in place.
    EXPECT_EQ(ReadBytes(u"C:\\target.bin"), "the old contents");
    EXPECT_EQ(Names(u"C:\\", u"cpy*"), std::set<std::u16string>{});  // nothing temporary stays

    CopyProgress cancel;
    // Cancelling at the third question also leaves the old contents.
    cancel.cancelAfter = 2;
    EXPECT_EQ(LFile::CopyFileWithProgress(cancel, {u"C:\\big.bin", u"C:\\target.bin"}), LResult::kCancelled);
    EXPECT_EQ(ReadBytes(u"C:\\target.bin"), "the old contents");
    // A copy that nothing interrupts replaces the target whole, and progress is reused because
    // only the result is checked.
    EXPECT_EQ(LFile::CopyFileWithProgress(progress, {u"C:\\big.bin", u"C:\\target.bin"}), LResult::kDone);
    EXPECT_EQ(ReadBytes(u"C:\\target.bin"), std::string(100000, 'n'));
}

}  // namespace
