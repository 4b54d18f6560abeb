// Path strings: splitting, joining, changing extensions, full and relative
// paths, and checking and cleaning names, each as a table of cases. The
// joins report a result cut at 259 characters.
#include <gtest/gtest.h>

#include <string>

#include "file_support.h"
#include "foundation/LFile.h"
#include "foundation/LPath.h"

namespace {

using filetest::Name;

// One path and what each of the four splitters should write for it.
struct SplitCase {
    std::u16string path;
    std::u16string folder;
    std::u16string name;
    std::u16string base;
    std::u16string extension;
};

// Each splitter writes into the first buffer, reads the path from the second, and returns the
// first.
typedef WCHAR* (*Splitter)(WCHAR*, const WCHAR*);

std::u16string Split(Splitter split, const std::u16string& path)
{
    // The buffer is MAX_PATH characters, the limit the splitters write to; the returned pointer
    // must be that buffer.
    WCHAR out[MAX_PATH];
    EXPECT_EQ(split(out, path.c_str()), out);
    return out;
}

TEST(PathStrings, SplittingIntoFolderNameAndExtension)
{
    // Name(n) yields a name of n characters, as the lengths in these cases assume.
    const std::u16string n300 = Name(300);
    const SplitCase cases[] = {
        {u"C:\\out\\report.pdf", u"C:\\out", u"report.pdf", u"report", u".pdf"},
        {u"C:\\out\\report", u"C:\\out", u"report", u"report", u""},
        {u"C:\\a\\b.txt", u"C:\\a", u"b.txt", u"b", u".txt"},
        {u"C:\\b.txt", u"C:", u"b.txt", u"b", u".txt"},
        {u"file.txt", u"", u"file.txt", u"file", u".txt"},
        {u"/file", u"/", u"file", u"file", u""},
        {u"\\file", u"", u"file", u"file", u""},
        {u"C:/a/b.c.d", u"C:/a", u"b.c.d", u"b.c", u".d"},
        {u"C:\\dir.x\\file", u"C:\\dir.x", u"file", u"file", u""},
        {u"C:\\.profile", u"C:", u".profile", u".profile", u".profile"},
        {u"C:\\out\\", u"C:\\out", u"", u"", u""},
        {u"C:", u"", u"", u"", u""},
        {u"C:x.txt", u"", u"C:x.txt", u"C:x", u".txt"},
        {u"", u"", u"", u"", u""},
        // Only the first 260 characters are searched for the folder's end;
        // a name is cut at 259.
        {u"C:\\" + n300 + u"\\y", u"C:", u"y", u"y", u""},
        {u"C:\\" + n300, u"C:", n300.substr(0, 259), n300.substr(0, 259), u""},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(Split(LGetFolderPart, c.path), c.folder);
        EXPECT_EQ(Split(LFile::GetFileNamePart, c.path), c.name);
        EXPECT_EQ(Split(LGetNameWithoutExtension, c.path), c.base);
        EXPECT_EQ(Split(LGetFileExtension, c.path), c.extension);
    }
}

// LGetPathRoot keeps a drive with its separator, or the first one or two components; LGetDriveRoot
// returns a drive with ":\\" added, and "" for UNC and backslash-rooted paths.
TEST(PathStrings, Roots)
{
    struct Case {
        std::u16string path;
        std::u16string root;
        std::u16string drive;
    };
    const Case cases[] = {
        {u"C:\\a\\b", u"C:\\", u"C:\\"},
        {u"C:", u"C:", u"C:\\"},
        {u"\\\\server\\share\\x", u"\\\\server", u""},
        {u"/x/y", u"/x", u"/"},
        {u"\\", u"\\", u""},
        {u"", u"", u""},
        // The drive root is the run of letters and digits, whatever follows.
        {u"ab1\\x", u"ab1\\", u"ab1:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        EXPECT_EQ(Split(LGetPathRoot, c.path), c.root);
        EXPECT_EQ(Split(LGetDriveRoot, c.path), c.drive);
    }
}

TEST(PathStrings, JoiningReportsWhetherTheWholeFits)
{
    struct Case {
        std::u16string folder;
        std::u16string name;
        std::u16string suffix;
        std::u16string joined;
        bool whole;
    };
    const std::u16string f255 = u"C:\\" + Name(252);
    // A separator is added only when the folder does not already end in one; "C:/x" gains a
    // backslash.
    const Case cases[] = {
        {u"C:\\out", u"report (1)", u".pdf", u"C:\\out\\report (1).pdf", true},
        {u"C:\\", u"a.txt", u"", u"C:\\a.txt", true},
        {u"C:/x/", u"a", u"", u"C:/x/a", true},
        {u"C:/x", u"a", u"", u"C:/x\\a", true},
        {u"", u"a.txt", u"", u"a.txt", true},
        // 255 + 1 + 3 = 259 characters fit; one more does not, and the
        // result is cut at 259.
        {f255, u"abc", u"", f255 + u"\\abc", true},
        {f255, u"ab", u".x", f255 + u"\\ab.", false},
        {f255, u"report (1)", u".pdf", f255 + u"\\rep", false},
        // The folder keeps at most 258 characters.
        {u"C:\\" + Name(300), u"a", u"", u"C:\\" + Name(255) + u"\\", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        WCHAR out[MAX_PATH];
        EXPECT_EQ(LJoinPathSuffix(out, c.folder.c_str(), c.name.c_str(), c.suffix.c_str()), c.whole);
        EXPECT_EQ(std::u16string(out), c.joined);
        // LJoinPath takes no suffix, so it is checked only where the suffix is empty, and must
        // agree.
        if (c.suffix.empty()) {
            EXPECT_EQ(LJoinPath(out, c.folder.c_str(), c.name.c_str()), c.whole);
            EXPECT_EQ(std::u16string(out), c.joined);
        }
    }
    // The output may be the folder's own buffer.
    WCHAR folder[MAX_PATH] = u"C:\\out";
    // Joining into the folder's own buffer must still give the whole result.
    EXPECT_TRUE(LJoinPathSuffix(folder, folder, u"report", u".pdf"));
    EXPECT_EQ(std::u16string(folder), u"C:\\out\\report.pdf");
}

TEST(PathStrings, ReplacingTheExtension)
{
    struct Case {
        std::u16string path;
        std::u16string replaced;
        bool whole;
    };
    const std::u16string p255 = u"C:\\" + Name(252);
    const std::u16string p256 = u"C:\\" + Name(253);
    const Case cases[] = {
        {u"C:\\x\\doc.pdf", u"C:\\x\\doc.lck", true},
        {u"C:\\x\\doc", u"C:\\x\\doc.lck", true},
        {u"C:\\dir.x\\file", u"C:\\dir.x\\file.lck", true},
        {u"C:\\x\\a.b.c", u"C:\\x\\a.b.lck", true},
        {u".profile", u".profile.lck", true},
        {p255 + u".pdf", p255 + u".lck", true},
        {p255, p255 + u".lck", true},
        {p256, p256 + u".lc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        WCHAR out[MAX_PATH];
        EXPECT_EQ(LReplaceExtension(out, c.path.c_str(), u".lck"), c.whole);
        EXPECT_EQ(std::u16string(out), c.replaced);
    }
}

// Each leading "..\\" drops one trailing component of the base, "." is skipped, and any other
// component, including a bare "..", is appended after a separator.
TEST(PathStrings, FullPathsClimbOneComponentPerDotDot)
{
    struct Case {
        std::u16string base;
        std::u16string path;
        std::u16string suffix;
        std::u16string full;
    };
    const Case cases[] = {
        {u"C:\\a\\b\\", u"..\\c", u"", u"C:\\a\\c"},
        // Without the trailing separator the last component goes too.
        {u"C:\\a\\b", u"..\\c", u"", u"C:\\a\\c"},
        {u"C:\\ab\\cd", u"../x", u"", u"C:\\ab\\x"},
        {u"C:\\a\\b", u"..\\..\\c", u"", u"C:\\c"},
        // A drive root is as high as it goes.
        {u"C:\\a", u"..\\..\\..\\c", u"", u"C:\\c"},
        {u"C:\\", u"..\\c", u"", u"C:\\c"},
        {u"\\a", u"..\\c", u"", u"\\c"},
        {u"out", u"..\\c", u"", u"c"},
        {u"", u"..\\c", u"", u"..\\c"},
        {u"C:\\a\\b", u".\\c", u".txt", u"C:\\a\\b\\c.txt"},
        {u"C:\\a\\b", u"c", u"", u"C:\\a\\b\\c"},
        {u"C:\\a\\b", u".hidden", u"", u"C:\\a\\b\\.hidden"},
        {u"C:\\a\\b", u"..", u"", u"C:\\a\\b\\.."},
        // Paths that stand alone.
        {u"C:\\a", u"D:\\x", u"", u"D:\\x"},
        {u"C:\\a", u"\\x", u"", u"\\x"},
        {u"C:\\a", u"/x", u".y", u"/x.y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base.begin(), c.base.end()) + " + " + std::string(c.path.begin(), c.path.end()));
        WCHAR out[MAX_PATH];
        EXPECT_TRUE(LMakeFullPath(out, c.base.c_str(), c.path.c_str(), c.suffix.c_str()));
        EXPECT_EQ(std::u16string(out), c.full);
    }
    // 253 + 1 + 20 characters do not fit.
    WCHAR out[MAX_PATH];
    // The base is 253 characters; adding a separator and 20 more makes 274, so the output is cut
    // at 259, keeping 5 of the 20, and false is returned.
    EXPECT_FALSE(LMakeFullPath(out, (u"C:\\" + Name(250)).c_str(), (u".\\" + Name(20)).c_str(), u""));
    EXPECT_EQ(std::u16string(out), u"C:\\" + Name(250) + u"\\" + Name(5));
}

TEST(PathStrings, RelativePaths)
{
    struct Case {
        std::u16string from;
        std::u16string to;
        std::u16string relative;
    };
    // Each component of the source beyond the shared folder becomes one "..\\" (a trailing
    // separator adds none), followed by the rest of the target.
    const Case cases[] = {
        {u"C:\\a\\x", u"C:\\a\\b", u"..\\b"},
        {u"C:\\a\\x\\y", u"C:\\a\\b", u"..\\..\\b"},
        {u"C:\\a\\x\\y\\", u"C:\\a\\b", u"..\\..\\b"},
        {u"C:\\a", u"C:\\a\\b\\c.txt", u"b\\c.txt"},
        {u"C:\\a\\", u"C:\\a\\b", u"b"},
        {u"C:/a/x", u"C:/a/b", u"../b"},
        {u"C:\\a", u"D:\\b", u"D:\\b"},
        {u"C:\\a", u"C:\\a", u"..\\a"},
        {u"C:\\a", u"C:\\ab", u"..\\ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from.begin(), c.from.end()) + " -> " + std::string(c.to.begin(), c.to.end()));
        WCHAR out[MAX_PATH];
        EXPECT_TRUE(LMakeRelativePath(out, c.from.c_str(), c.to.c_str()));
        EXPECT_EQ(std::u16string(out), c.relative);
    }
    // "..\" and a name of 256 characters make 259 and fit; of 257 they make
    // 260 and do not.
    WCHAR out[MAX_PATH];
    EXPECT_TRUE(LMakeRelativePath(out, u"C:\\a\\x", (u"C:\\a\\" + Name(256)).c_str()));
    EXPECT_EQ(std::u16string(out), u"..\\" + Name(256));
    EXPECT_FALSE(LMakeRelativePath(out, u"C:\\a\\x", (u"C:\\a\\" + Name(257)).c_str()));
    // When the result will not fit, the output is left empty and false is returned.
    EXPECT_EQ(std::u16string(out), u"");
}

TEST(PathStrings, ValidNames)
{
    struct Case {
        std::u16string name;
        bool valid;
        std::u16string fileName;  // LMakeValidFileName
        bool fileNameLeft;
        std::u16string pathName;  // LMakeValidPathName
        bool pathNameLeft;
    };
    // LIsValidFileName rejects separators, colons, wildcards, quotes, angle brackets, pipes,
    // control characters and the empty name; the file cleaner strips all of them, while the path
    // cleaner keeps the separators and drops the rest.
    const Case cases[] = {
        {u"report (1).pdf", true, u"report (1).pdf", true, u"report (1).pdf", true},
        {u"a/b", false, u"ab", true, u"a/b", true},
        {u"C:\\x\\y", false, u"Cxy", true, u"C\\x\\y", true},
        {u"a*b?c\"d<e>f|g", false, u"abcdefg", true, u"abcdefg", true},
        {u"tab\there", false, u"tabhere", true, u"tabhere", true},
        {u"", false, u"", false, u"", false},
        {u"   ", true, u"   ", true, u"   ", false},
        {u"::", false, u"", false, u"", false},
        {u"\u00e9t\u00e9", true, u"\u00e9t\u00e9", true, u"\u00e9t\u00e9", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        EXPECT_EQ(LIsValidFileName(c.name.c_str()), c.valid);
        WCHAR out[MAX_PATH];
        EXPECT_EQ(LMakeValidFileName(c.name.c_str(), out), c.fileNameLeft);
        EXPECT_EQ(std::u16string(out), c.fileName);
        EXPECT_EQ(LMakeValidPathName(c.name.c_str(), out), c.pathNameLeft);
        EXPECT_EQ(std::u16string(out), c.pathName);
    }
    WCHAR out[MAX_PATH];
    // A 300-character name is cut to 259 and still reports success.
    EXPECT_TRUE(LMakeValidFileName(Name(300).c_str(), out));
    EXPECT_EQ(std::u16string(out), Name(259));
}

TEST(PathStrings, ComparingWithoutCase)
{
    EXPECT_EQ(LStrCmpNoCaseW(u"Report.PDF", u"report.pdf"), 0);
    EXPECT_LT(LStrCmpNoCaseW(u"a", u"B"), 0);
    EXPECT_GT(LStrCmpNoCaseW(u"report (2)", u"Report (1)"), 0);
    // The list ends with a null entry; matching ignores case, and the empty string matches no
    // entry.
    const WCHAR* const extensions[] = {u".jpg", u".jpeg", u".bmp", nullptr};
    EXPECT_TRUE(LStrInListNoCase(extensions, u".JPeG"));
    EXPECT_FALSE(LStrInListNoCase(extensions, u".png"));
    EXPECT_FALSE(LStrInListNoCase(extensions, u""));
    for (WCHAR c : {u'a', u'z', u'A', u'Z', u'0', u'9'})
        EXPECT_TRUE(LIsAsciiAlnum(c));
    // Only the ASCII letters and digits pass: é and the full-width digit 0xFF10 are refused.
    for (WCHAR c : {u' ', u'_', u':', static_cast<WCHAR>(0xE9), static_cast<WCHAR>(0xFF10)})
        EXPECT_FALSE(LIsAsciiAlnum(c));
}

TEST(PathStrings, BoundedCopies)
{
    WCHAR out[MAX_PATH];
    EXPECT_TRUE(LStrCpyMaxPath(out, Name(259).c_str()));
    EXPECT_EQ(std::u16string(out), Name(259));
    // A 260-character source is cut to 259 characters, and the call returns false.
    EXPECT_FALSE(LStrCpyMaxPath(out, Name(260).c_str()));
    EXPECT_EQ(std::u16string(out), Name(259));
    // LStrCopyTo takes the source first and the destination second, the reverse of the other
    // copies.
    LStrCopyTo(u"C:\\x", out);
    EXPECT_EQ(std::u16string(out), u"C:\\x");
}

// A path as Windows opens it: "." and ".." resolved, the dots and blanks
// that end a name dropped, and a path whose last component names no file
// ending in a separator (a folder); the device check then looks at every
// folder on the way.
TEST(PathStrings, NormalizingAsWindowsOpens)
{
    const struct {
        const char16_t* path;
        const char16_t* normal;
        const char16_t* deviceFolder;  // "" for none
    } cases[] = {
        {u"C:\\out\\aux.pdf", u"C:\\out\\aux.pdf", u""},
        {u"C:\\out\\x.pdf.", u"C:\\out\\x.pdf", u""},
        {u"C:\\out\\y.pdf . ", u"C:\\out\\y.pdf", u""},
        {u"C:\\out\\nul.d\\...", u"C:\\out\\nul.d\\", u"nul.d"},
        {u"C:\\out\\aux.pdf\\.", u"C:\\out\\aux.pdf\\", u"aux.pdf"},
        {u"C:\\out\\com1.pdf\\ .", u"C:\\out\\com1.pdf\\", u"com1.pdf"},
        {u"C:\\out\\nul\\x\\..", u"C:\\out\\nul\\", u"nul"},
        {u"C:\\out\\CON\\..", u"C:\\out\\", u""},
        {u"C:\\out\\CON\\ ", u"C:\\out\\CON\\", u"CON"},
        {u"C:\\out\\CON\\..\\b.pdf", u"C:\\out\\b.pdf", u""},
        {u"C:\\out\\Nul .txt\\b.pdf", u"C:\\out\\Nul .txt\\b.pdf", u"Nul .txt"},
        {u"C:\\..\\..\\w.pdf", u"C:\\w.pdf", u""},
        {u"C:/out//a/./b", u"C:/out/a/b", u""},
        {u"\\\\server\\share\\..\\a", u"\\\\server\\share\\a", u""},
        {u"..\\a\\..\\..\\b", u"..\\..\\b", u""},
        {u"C:", u"C:", u""},
        {u"C:\\", u"C:\\", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path, c.path + std::char_traits<char16_t>::length(c.path)));
        WCHAR out[MAX_PATH];
        EXPECT_TRUE(LNormalizePath(out, c.path));
        EXPECT_EQ(std::u16string(out), c.normal);
        WCHAR device[MAX_PATH];
        // LFindDeviceFolder returns true and writes the first device folder's name, or writes ""
        // and returns false.
        EXPECT_EQ(LFindDeviceFolder(device, out), c.deviceFolder[0] != 0);
        EXPECT_EQ(std::u16string(device), c.deviceFolder);
    }
    // The buffer is the input's too; a path longer than 259 is refused.
    WCHAR same[MAX_PATH] = u"C:\\a\\.\\b\\..\\c.";
    // Normalizing in place, with the input as the output, must still work.
    EXPECT_TRUE(LNormalizePath(same, same));
    EXPECT_EQ(std::u16string(same), u"C:\\a\\c");
    std::u16string longPath = u"C:\\" + std::u16string(257, u'a');
    WCHAR out[MAX_PATH];
    // "C:\\" plus 257 characters makes 260, one more than fits.
    EXPECT_FALSE(LNormalizePath(out, longPath.c_str()));
}

}  // namespace
