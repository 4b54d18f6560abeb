// The writer's self-test, run in a fresh current folder: test.pdf passes
// qpdf, renders in pdftoppm and mutool without a word, pdftotext gives back
// every string it drew, and the shell's open of the file is only recorded.
// The self-test program does the same in the folder it is started in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf/PdfSelfTest.h"
#include "pdf_support.h"
#include "tests/support/temp_dir.h"
#include "winplat/file.h"
#include "winplat/testing.h"

namespace {

const char* const kDrawnStrings[] = {
    "abcdefgh1111 abcdefgh2222 (simple DrawText) abcdefgh5555 abcdefgh6666",
    "abcdefg (centered) efgh2222",
    "abcdefgh1(right aligned)aefgh2222",
    "abcdefgh1111 abcdefgh (wrapped) efgh3333 abcdefgh4444",
    "abcdefgh1111 (surrounded) abcdefgh4444",
    "hope, nothing is forgotten..",
};

// Runs of white space as one space: a wrapped string reads back whole.
std::string CollapseSpaces(const std::string& text)
{
    std::string out;
    bool space = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f') {
            space = true;
            continue;
        }
        if (space && !out.empty())
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

void ExpectReadersAcceptSample(const std::string& hostPath)
{
    pdftest::ExpectQpdfClean(hostPath);
    pdftest::ExpectMutoolRenders(hostPath);
    pdftest::Raster page = pdftest::RenderFirstPage(hostPath);
    EXPECT_EQ(page.width, 595);
    EXPECT_EQ(page.height, 842);
    // The black bar across the page at y 500..515, the white line in it.
    EXPECT_EQ(page.Pixel(300, 503), 0x000000);
    pdftest::ToolRun text = pdftest::RunCommand("pdftotext -raw -enc UTF-8 '" + hostPath + "' -");
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_EQ(text.err, "");
    const std::string read = CollapseSpaces(text.out);
    for (const char* drawn : kDrawnStrings)
        EXPECT_NE(read.find(drawn), std::string::npos) << drawn << "\nin: " << read;
}

// A folder under drive C: made for the test, as the current folder.
std::string EnterFreshFolder(const char16_t* windowsPath, const std::string& name)
{
    EXPECT_TRUE(CreateDirectoryW(windowsPath, nullptr));
    EXPECT_TRUE(SetCurrentDirectoryW(windowsPath));
    return pdftest::MakeOutputFile(name).hostPath;
}

TEST(SampleDocument, IsWrittenInTheCurrentFolderAndOpenedByTheShellOnly)
{
    pdftest::ExpectReadersPresent();
    const std::string folder = EnterFreshFolder(u"C:\\fresh", "fresh");
    ASSERT_FALSE(pdftest::HostFileExists(folder + "/test.pdf"));
    EXPECT_TRUE(PdfSelfTest());
    ASSERT_TRUE(pdftest::HostFileExists(folder + "/test.pdf"));
    ExpectReadersAcceptSample(folder + "/test.pdf");

    std::vector<winplat::test::ShellExecution> opened = winplat::test::TakeShellExecutions();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].verb, u"open");
    EXPECT_EQ(opened[0].file, u"test.pdf");
    EXPECT_EQ(opened[0].parameters, u"");
    EXPECT_TRUE(winplat::test::TakeStartedProcesses().empty());
}

// A file that cannot be written is not shown: an older test.pdf would be.
TEST(SampleDocument, AFileThatCannotBeWrittenIsReportedAndNotOpened)
{
    EnterFreshFolder(u"C:\\blocked", "blocked");
    ASSERT_TRUE(CreateDirectoryW(u"C:\\blocked\\test.pdf", nullptr));
    EXPECT_FALSE(PdfSelfTest());
    EXPECT_TRUE(winplat::test::TakeShellExecutions().empty());
}

TEST(SampleDocument, TheProgramWritesItInTheFolderItStartsIn)
{
    vtest::TempDir folder("selftest");
    ASSERT_TRUE(folder.IsValid());
    const char* root = getenv("WINPLAT_ROOT");
    ASSERT_NE(root, nullptr);
    pdftest::ToolRun run = pdftest::RunCommand("cd '" + folder.Path() + "' && WINPLAT_ROOT='" + root + "' '" +
                                               VELLUM_BINARY_DIR + "/bin/vellum-selftest'");
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "test.pdf written\n");
    ExpectReadersAcceptSample(folder.Join("test.pdf"));
}

}  // namespace
