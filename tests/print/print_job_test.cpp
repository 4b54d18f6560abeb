// Whole jobs through vellum-print: the PDF it writes, its name, its paper.
#include <sys/stat.h>

#include <set>

#include "tests/print/print_fixture.h"
#include "tests/render_plugin/render_fixture.h"
#include "winplat/file.h"
#include "winplat/registry.h"

namespace {

using vtest::PrintRun;

class PrintJobs : public vtest::PrintTest
{
protected:
    // Runs at once to one output name never write one file twice: each claims
    // its own name, and each reports the name its job got. With separate
    // registry roots nothing is shared but the folder; with one root the
    // settings the plug-ins hand over are shared too, and a run must not
    // report a name another run wrote there since.
    void ExpectRunsAtOnceEachGetAFileOfTheirOwn(const std::string& name, bool oneRoot)
    {
        const std::string folder = dir_.Join(name);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        const std::string job = JobFile(vtest::PagesJob(2));
        constexpr int kRuns = 8;
        std::string output = folder + "/same.pdf";
        std::string script;
        for (int i = 0; i < kRuns; ++i) {
            std::string run = folder + "/run" + std::to_string(i);
            std::string root = oneRoot ? std::string() : " --registry-root " + run;
            script += "(" + std::string(VELLUM_BINARY_DIR) + "/bin/vellum-print " + job + root + " --output " + output +
                      " >" + run + ".out 2>" + run + ".err; echo $? >" + run + ".status) & ";
        }
        int status = -1;
        vtest::RunCommand(script + "wait", &status);
        std::set<std::string> names;
        for (int i = 0; i < kRuns; ++i) {
            std::string run = folder + "/run" + std::to_string(i);
            SCOPED_TRACE(run);
            EXPECT_EQ(vtest::ReadText(run + ".status"), "0\n") << vtest::ReadText(run + ".err");
            std::string name = vtest::ReadText(run + ".out");
            ASSERT_FALSE(name.empty());
            name.pop_back();
            names.insert(name);
            // The tool reports the Windows path (Z:\...); pdfinfo reads the host one.
            std::string host = name.substr(name.compare(0, 2, "Z:") == 0 ? 2 : 0);
            for (char& c : host)
                c = c == '\\' ? '/' : c;
            EXPECT_EQ(PdfInfo(host, "Pages"), "2") << name;
        }
        EXPECT_EQ(names.size(), static_cast<size_t>(kRuns));
        // Every job's file is kept: as many PDF files as runs, and no other.
        int files = -1;
        std::string listed = vtest::RunCommand("ls '" + folder + "' | grep -c '[.]pdf$'", &files);
        EXPECT_EQ(listed, std::to_string(kRuns) + "\n");
    }
};

// The Windows form of a host path, as the tool prints it.
std::string ZPath(std::string path)
{
    for (char& c : path) {
        if (c == '/')
            c = '\\';
    }
    return "Z:" + path;
}

bool Exists(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

TEST_F(PrintJobs, EveryPageOfTheJobIsAPageOfAWellFormedPdf)
{
    for (int pages : {1, 2, 50}) {
        SCOPED_TRACE(pages);
        std::string output = dir_.Join("pages" + std::to_string(pages) + ".pdf");
        PrintRun run = Print(vtest::PagesJob(pages), "--output " + output);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, ZPath(output));
        EXPECT_EQ(QpdfCheck(output), 0);
        EXPECT_EQ(PdfInfo(output, "Pages"), std::to_string(pages));
    }
}

// The save-as dialog proposes <document name>.pdf in Documents, and the
// print host answers it as Enter does.
TEST_F(PrintJobs, WithoutAFileNameJobsGoToTheDocumentsFolderWithoutOverwritingEachOther)
{
    PrintRun first = Print(vtest::PagesJob(1));
    ASSERT_EQ(first.status, 0) << first.err;
    PrintRun second = Print(vtest::PagesJob(2));
    ASSERT_EQ(second.status, 0) << second.err;

    std::string documents = Documents();
    EXPECT_EQ(first.out, ZPath(documents + "/Job.pdf"));
    EXPECT_EQ(second.out, ZPath(documents + "/Job (1).pdf"));
    EXPECT_EQ(PdfInfo(documents + "/Job.pdf", "Pages"), "1") << "the first job's file is untouched";
    EXPECT_EQ(PdfInfo(documents + "/Job (1).pdf", "Pages"), "2");
    EXPECT_EQ(QpdfCheck(documents + "/Job (1).pdf"), 0);
    std::string actual;
    for (char16_t c : vtest::GetSetting(u"ActualFileName"))
        actual.push_back(static_cast<char>(c));
    EXPECT_EQ(actual, second.out);
}

TEST_F(PrintJobs, AnOutputNameThatExistsGetsANumber)
{
    vtest::MakeFolders(u"C:\\Out");
    std::string folder = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/Out";
    vtest::WriteText(folder + "/a.pdf", "keep");
    PrintRun named = Print(vtest::PagesJob(1), "--output 'C:\\Out\\a.pdf'");
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(named.out, "C:\\Out\\a (1).pdf");
    EXPECT_EQ(vtest::ReadText(folder + "/a.pdf"), "keep");
    EXPECT_EQ(QpdfCheck(folder + "/a (1).pdf"), 0);
}

// Windows opens a device for CON, NUL, COM1, ... with any extension: the
// PDF would go to the console, a port or nowhere. Asked for, or proposed
// from the document's name, such a name counts as taken.
TEST_F(PrintJobs, ANameWindowsKeepsForADeviceGetsANumber)
{
    vtest::MakeFolders(u"C:\\Out");
    const std::string folder = std::string(std::getenv("WINPLAT_ROOT")) + "/drive_c/Out";
    const struct {
        const char* asked;
        const char* made;
    } cases[] = {
        {"C:\\Out\\CON.pdf", "CON (1).pdf"},
        {"C:\\Out\\nul", "nul (1)"},
        {"C:\\Out\\Com1.pdf.", "Com1 (1).pdf"},
        {"C:\\Out\\LPT1 .tar.pdf", "LPT1  (1).tar.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        PrintRun run = Print(vtest::PagesJob(1), std::string("--output '") + c.asked + "'");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, std::string("C:\\Out\\") + c.made);
        EXPECT_EQ(QpdfCheck(folder + "/" + c.made), 0);
    }
    PrintRun proposed = Print(vtest::PagesJob(1, "aux"));
    ASSERT_EQ(proposed.status, 0) << proposed.err;
    EXPECT_EQ(proposed.out, ZPath(Documents() + "/aux (1).pdf"));
    int status = -1;
    EXPECT_EQ(vtest::RunCommand("ls '" + folder + "' | grep -c -v ' (1)'", &status), "0\n")
        << "no file of a device's name";
    EXPECT_EQ(vtest::RunCommand("ls '" + Documents() + "' | grep -c -i '^aux.pdf$'", &status), "0\n");
}

TEST_F(PrintJobs, RunsAtOnceToOneOutputEachGetAFileOfTheirOwn)
{
    ExpectRunsAtOnceEachGetAFileOfTheirOwn("roots", false);
}

TEST_F(PrintJobs, RunsAtOnceToOneOutputWithOneRegistryEachReportTheNameTheirJobGot)
{
    ExpectRunsAtOnceEachGetAFileOfTheirOwn("shared", true);
}

// An output name too long for Windows is replaced by the default one, and
// the tool says so; a name that ends in a separator names a folder.
// An output name too long for the save-as dialog is refused, never replaced
// by the default name; a name without a file part takes the default name.
TEST_F(PrintJobs, AnOutputNameTooLongIsRefusedAndOneWithoutAFilePartTakesTheDefaultName)
{
    PrintRun tooLong = Print(vtest::PagesJob(1), "--output " + dir_.Join(std::string(300, 'x') + ".pdf"));
    EXPECT_EQ(tooLong.status, 2) << tooLong.err;
    EXPECT_EQ(tooLong.out, "");
    EXPECT_NE(tooLong.err.find("at most 258 characters"), std::string::npos) << tooLong.err;
    PrintRun folder = Print(vtest::PagesJob(1), "--output " + dir_.Join(""));
    ASSERT_EQ(folder.status, 0) << folder.err;
    EXPECT_EQ(QpdfCheck(dir_.Join("Untitled.pdf")), 0) << folder.out;
}

TEST_F(PrintJobs, ThePdfPaperIsPaperSizeWithA4ForValuesOutsideTheTable)
{
    // PaperSize 0 and 23 are not among the options page's sizes: they are
    // written directly, as another program could.
    struct Case {
        const char* args;
        int stored;  // PaperSize written before the run; -1 for none
        const char* size;
    } const cases[] = {
        {"", -1, "595 x 841 pts (A4)"},
        {"", 0, "595 x 841 pts (A4)"},
        {"", 23, "595 x 841 pts (A4)"},
        {"--paper usletter", -1, "612 x 790 pts"},
        {"--paper A5", -1, "419 x 595 pts"},
        {"--paper a4 --landscape", -1, "841 x 595 pts (A4)"},
        {"--paper 18 --landscape", -1, "790 x 612 pts"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.args) + " PaperSize " + std::to_string(c.stored));
        if (c.stored >= 0) {
            HKEY key = nullptr;
            ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Wendrak Software\\ZizudeDEZ\\Settings", 0,
                                      nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                      ERROR_SUCCESS);
            DWORD paper = static_cast<DWORD>(c.stored);
            RegSetValueExW(key, u"PaperSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&paper), sizeof paper);
            RegCloseKey(key);
        }
        std::string output = dir_.Join("paper" + std::to_string(++n) + ".pdf");
        PrintRun run = Print(vtest::PagesJob(1, "Job", "a6"), "--output " + output + " " + c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(PdfInfo(output, "Page size"), c.size);
    }
}

TEST_F(PrintJobs, RasterPagesGiveOnePdfPageEach)
{
    std::string output = dir_.Join("raster.pdf");
    PrintRun run = Print(vtest::PagesJob(3, "Raster", "a7"), "--raster --output " + output);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(vtest::GetSetting(u"flags"), u"000000000001");
    EXPECT_EQ(PdfInfo(output, "Pages"), "3");
    EXPECT_EQ(QpdfCheck(output), 0);
}

TEST_F(PrintJobs, AJobWithoutPagesWritesNoFileAndSucceeds)
{
    std::string output = dir_.Join("none.pdf");
    PrintRun run = Print(vtest::PagesJob(0), "--output " + output);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("no pages"), std::string::npos) << run.err;
    EXPECT_FALSE(Exists(output));
}

// In every output kind: page images are written as each page ends, so
// that a missing folder showed only as no file written.
TEST_F(PrintJobs, AnOutputFolderThatDoesNotExistFailsWithoutNamingAFileAsWritten)
{
    const struct {
        const char* name;
        int pages;
    } cases[] = {{"out.pdf", 2}, {"out.jpg", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string output = dir_.Join(std::string("missing/") + c.name);
        PrintRun run = Print(vtest::PagesJob(c.pages), "--output " + output);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "") << "nothing is reported as written";
        EXPECT_NE(run.err.find("cannot write the output file " + output + ": the folder " + dir_.Join("missing") +
                               " does not exist"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(Exists(output));
    }
}

}  // namespace
