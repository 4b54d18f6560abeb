// Names that do not exist yet: the numbered output name of a print job
// ("Report (1).pdf"), the "_n" names and the temporary names, against the
// platform's file system, where existing names match without regard to
// case. A candidate that would not fit in 259 characters fails the call
// instead of looping on a cut name or dropping the extension.
#include <gtest/gtest.h>

#include <string>

#include "file_support.h"
#include "foundation/LPath.h"
#include "winplat/winplat.h"

namespace {

using filetest::MakeFolder;
using filetest::Name;
using filetest::WriteBytes;

std::u16string Numbered(const std::u16string& path, bool expected = true)
{
    WCHAR out[MAX_PATH];
    EXPECT_EQ(LMakeNumberedFileName(out, path.c_str()), expected);
    return out;
}

TEST(UniqueNames, NumberedNamesCountTakenNamesOfAnyCase)
{
    MakeFolder(u"C:\\out");
    struct Step {
        std::u16string create;  // made before the call ("" for none)
        std::u16string chosen;
    };
    const Step steps[] = {
        {u"", u"C:\\out\\Report.pdf"},
        {u"C:\\out\\report.PDF", u"C:\\out\\Report (1).pdf"},
        {u"C:\\out\\REPORT (1).pdf", u"C:\\out\\Report (2).pdf"},
        // A folder takes the name as well as a file does.
        {u"C:\\out\\Report (2).pdf\\", u"C:\\out\\Report (3).pdf"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.chosen.begin(), step.chosen.end()));
        if (!step.create.empty() && step.create.back() == u'\\') {
            MakeFolder(step.create.substr(0, step.create.size() - 1));
        } else if (!step.create.empty()) {
            ASSERT_TRUE(WriteBytes(step.create, "x"));
        }
        EXPECT_EQ(Numbered(u"C:\\out\\Report.pdf"), step.chosen);
    }
}

TEST(UniqueNames, NumberedNamesKeepTheFolderAndTheExtension)
{
    MakeFolder(u"C:\\out");
    ASSERT_TRUE(WriteBytes(u"C:\\out\\report", ""));
    ASSERT_TRUE(WriteBytes(u"C:\\out\\a.b.pdf", ""));
    ASSERT_TRUE(WriteBytes(u"C:\\top.jpg", ""));
    ASSERT_TRUE(WriteBytes(u"C:/out/slash.tif", ""));
    EXPECT_EQ(Numbered(u"C:\\out\\report"), u"C:\\out\\report (1)");
    EXPECT_EQ(Numbered(u"C:\\out\\a.b.pdf"), u"C:\\out\\a.b (1).pdf");
    EXPECT_EQ(Numbered(u"C:\\top.jpg"), u"C:\\top (1).jpg");
    EXPECT_EQ(Numbered(u"C:/out/slash.tif"), u"C:/out\\slash (1).tif");
}

// Windows opens a device for these names, whatever the folder: the job's
// output would go to the console, a port or nowhere.
TEST(UniqueNames, DeviceNamesAreKnownInEveryForm)
{
    const struct {
        const char16_t* path;
        bool device;
    } cases[] = {
        {u"CON", true},
        {u"C:\\out\\con.pdf", true},
        {u"C:/out/Nul .txt", true},
        {u"C:\\out\\COM1.", true},
        {u"C:aux.tar.gz", true},
        {u"\\\\server\\share\\PRN", true},
        {u"C:\\out\\lpt9.pdf", true},
        {u"C:\\out\\COM0", true},
        {u"C:\\out\\COM\u00B9.pdf", true},
        {u"C:\\out\\lpt\u00B3", true},
        {u"C:\\out\\CONIN$", true},
        {u"C:\\out\\conout$.pdf", true},
        {u"C:\\out\\CON (1).pdf", false},
        {u"C:\\out\\CONSOLE.pdf", false},
        {u"C:\\out\\COM10.pdf", false},
        {u"C:\\out\\COM\u00B4.pdf", false},
        {u"C:\\out\\xCON.pdf", false},
        {u"C:\\CON\\a.pdf", false},
        {u"C:\\out\\.con", false},
        {u"C:\\out\\ NUL.pdf", false},
        {u"", false},
    };
    for (const auto& c : cases) {
        const std::u16string path = c.path;
        SCOPED_TRACE(std::string(path.begin(), path.end()));
        EXPECT_EQ(LIsDeviceName(c.path), c.device);
    }
}

// A device's name counts as taken, so that the output goes to a file
// beside it; nothing of that name is created.
TEST(UniqueNames, NumberedNamesPassOverDeviceNames)
{
    MakeFolder(u"C:\\out");
    EXPECT_EQ(Numbered(u"C:\\out\\CON.pdf"), u"C:\\out\\CON (1).pdf");
    EXPECT_EQ(Numbered(u"C:\\out\\nul"), u"C:\\out\\nul (1)");
    EXPECT_EQ(Numbered(u"C:\\out\\Com1 .pdf"), u"C:\\out\\Com1  (1).pdf");
    // Any name that keeps "aux" before its first dot is the device's.
    EXPECT_EQ(Numbered(u"C:\\out\\aux.tar.gz"), u"C:\\out\\aux (1).tar.gz");
    EXPECT_EQ(Numbered(u"C:\\out\\Com1.pdf."), u"C:\\out\\Com1 (1).pdf.");
    WCHAR out[MAX_PATH];
    ASSERT_TRUE(LClaimNumberedFileName(out, u"C:\\out\\LPT1.pdf"));
    EXPECT_EQ(std::u16string(out), u"C:\\out\\LPT1 (1).pdf");
    EXPECT_EQ(GetFileAttributesW(u"C:\\out\\LPT1.pdf"), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW(out), INVALID_FILE_ATTRIBUTES);
}

TEST(UniqueNames, NumberedNamesThatWouldNotFitFail)
{
    MakeFolder(u"C:\\o");
    // "C:\o\", a name of 246 characters and ".pdf" make 255; " (1)" makes
    // 259 and fits, " (10)" would make 260.
    const std::u16string base = u"C:\\o\\" + Name(246);
    const std::u16string path = base + u".pdf";
    ASSERT_TRUE(WriteBytes(path, ""));
    EXPECT_EQ(Numbered(path), base + u" (1).pdf");
    for (int n = 1; n <= 9; ++n)
        ASSERT_TRUE(WriteBytes(base + u" (" + static_cast<char16_t>(u'0' + n) + u").pdf", ""));
    EXPECT_EQ(Numbered(path, false), u"");
    // A path that is itself too long is refused at once.
    EXPECT_EQ(Numbered(u"C:\\o\\" + Name(300) + u".pdf", false), u"");
}

TEST(UniqueNames, UnderscoreNumbers)
{
    MakeFolder(u"C:\\u");
    WCHAR out[MAX_PATH];
    EXPECT_TRUE(LMakeUniqueFileName(out, u"C:\\u", u"report", u".txt"));
    EXPECT_EQ(std::u16string(out), u"C:\\u\\report.txt");
    ASSERT_TRUE(WriteBytes(u"C:\\u\\Report.TXT", ""));
    EXPECT_TRUE(LMakeUniqueFileName(out, u"C:\\u", u"report", u".txt"));
    EXPECT_EQ(std::u16string(out), u"C:\\u\\report_0.txt");
    ASSERT_TRUE(WriteBytes(u"C:\\u\\report_0.txt", ""));
    EXPECT_TRUE(LMakeUniqueFileName(out, u"C:\\u", u"report", u".txt"));
    EXPECT_EQ(std::u16string(out), u"C:\\u\\report_1.txt");

    // 5 + 250 + 4 = 259 characters fit; "_0" would not.
    const std::u16string name = Name(250);
    EXPECT_TRUE(LMakeUniqueFileName(out, u"C:\\u", name.c_str(), u".txt"));
    ASSERT_TRUE(WriteBytes(out, ""));
    EXPECT_FALSE(LMakeUniqueFileName(out, u"C:\\u", name.c_str(), u".txt"));
    EXPECT_EQ(std::u16string(out), u"");
    EXPECT_FALSE(LMakeUniqueFileName(out, u"C:\\u", Name(260).c_str(), u""));
}

TEST(UniqueNames, TemporaryNames)
{
    MakeFolder(u"C:\\t");
    WCHAR first[MAX_PATH];
    ASSERT_TRUE(LMakeUniqueTempName(u"C:\\t", first, u".tmp"));
    WCHAR prefix[64];
    crt::swprintf(prefix, 64, u"C:\\t\\%d-%d-", static_cast<int>(GetCurrentProcessId()),
                  static_cast<int>(GetCurrentThreadId()));
    const std::u16string chosen = first;
    EXPECT_EQ(chosen.substr(0, crt::wcslen(prefix)), std::u16string(prefix));
    EXPECT_EQ(chosen.substr(chosen.size() - 4), u".tmp");
    EXPECT_FALSE(filetest::Exists(chosen));  // nothing is created

    // The counter moves on with every attempt, so a taken name is passed.
    ASSERT_TRUE(WriteBytes(chosen, ""));
    WCHAR second[MAX_PATH];
    ASSERT_TRUE(LMakeUniqueTempName(u"C:\\t", second, u".tmp"));
    EXPECT_NE(std::u16string(second), chosen);
    EXPECT_FALSE(filetest::Exists(second));

    WCHAR out[MAX_PATH];
    EXPECT_FALSE(LMakeUniqueTempName((u"C:\\" + Name(250)).c_str(), out, u".tmp"));
    EXPECT_EQ(std::u16string(out), u"");
}

}  // namespace
