// The page options of vellum-print: the UI plug-in's options page opened
// before the job, its items set, Browse pressed and OK; the registry read
// back with the winreg tool and the PDF with pdfinfo.
#include "tests/print/print_fixture.h"

namespace {

using vtest::PrintRun;

class PrintPageOptions : public vtest::PrintTest
{
protected:
    // Reads one value from the winreg tool's query output. It finds the name followed by four
    // spaces and keeps whatever follows the line's last run of four spaces, so "PaperSize
    // REG_DWORD    0x6" gives "0x6". A failed query or a missing name gives "", which the tests
    // read as nothing stored.
    static std::string Query(const std::string& hive, const std::string& name)
    {
        int status = 0;
        std::string out = vtest::RunCommand(std::string(VELLUM_BINARY_DIR) + "/bin/winreg query '" + hive +
                                                "\\Software\\Wendrak Software\\ZizudeDEZ\\Settings' /v " + name +
                                                " 2>/dev/null",
                                            &status);
        size_t at = out.find(name + "    ");
        if (status != 0 || at == std::string::npos)
            return "";
        std::string line = out.substr(at, out.find('\n', at) - at);
        return line.substr(line.rfind("    ") + 4);
    }
    static std::string Setting(const std::string& name) { return Query("HKCU", name); }
    // Registers the installer's key with the project's script through the same winreg tool, with
    // stderr folded into the output so a failing script shows its words. Its ASSERT ends only this
    // helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
    static void RegisterInstaller()
    {
        int status = 0;
        std::string out = vtest::RunCommand(std::string("bash ") + VELLUM_SOURCE_DIR +
                                                "/scripts/register-zlib.sh --winreg " + VELLUM_BINARY_DIR +
                                                "/bin/winreg 2>&1",
                                            &status);
        ASSERT_EQ(status, 0) << out;
    }
    // Creates the folder under the test's directory, parents included; mkdir's status is not
    // checked, and the path is returned either way.
    std::string Folder(const std::string& name)
    {
        std::string path = dir_.Join(name);
        int status = 0;
        vtest::RunCommand("mkdir -p '" + path + "'", &status);
        return path;
    }
    // The Windows form of a host path under Z:.
    static std::string Windows(const std::string& path)
    {
        // Prefixes Z: and turns every slash into a backslash, so "/tmp/d/a.pdf" becomes
        // "Z:\tmp\d\a.pdf".
        std::string out = "Z:";
        for (char c : path)
            out.push_back(c == '/' ? '\\' : c);
        return out;
    }
};

TEST_F(PrintPageOptions, PaperFormatAndNameGoThroughThePage)
{
    std::string folder = Folder("named");
    std::string named = folder + "/named.pdf";
    // The default name's folder is kept but the file takes the job's document name, so
    // named/named.pdf leads to named/Job.pdf, printed on stdout in its Windows form.
    PrintRun run = Print(vtest::PagesJob(2, "Job"), "--paper a5 --raster --default-name " + named);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Windows(folder + "/Job.pdf"));
    EXPECT_NE(run.err.find("proposing \"" + Windows(folder) + "\\Job.pdf\""), std::string::npos) << run.err;
    // 419 x 595 points is A5 upright; the --raster and --paper choices are also left stored in the
    // user's settings.
    EXPECT_EQ(PdfInfo(folder + "/Job.pdf", "Page size"), "419 x 595 pts");
    EXPECT_EQ(PdfInfo(folder + "/Job.pdf", "Pages"), "2");
    EXPECT_EQ(QpdfCheck(folder + "/Job.pdf"), 0);
    EXPECT_EQ(Setting("flags"), "000000000001");
    EXPECT_EQ(Setting("PaperSize"), "0x6");
    EXPECT_EQ(Setting("PrintDefaultFileName"), Windows(named));
}

TEST_F(PrintPageOptions, WithoutAJobTheOptionsAreSetAndTheLastFormatStays)
{
    PrintRun set = Run("--raster --paper letter");
    ASSERT_EQ(set.status, 0) << set.err;
    EXPECT_EQ(set.out, "");
    EXPECT_EQ(Setting("flags"), "000000000001");
    EXPECT_EQ(Setting("PaperSize"), "0x12");
    // This job passes no page options, so the raster flag and the letter size stored by the run
    // above stay in force.
    std::string output = dir_.Join("kept.pdf");
    PrintRun job = Print(vtest::PagesJob(1), "--output " + output);
    ASSERT_EQ(job.status, 0) << job.err;
    EXPECT_EQ(Setting("flags"), "000000000001");  // left out: kept
    EXPECT_EQ(PdfInfo(output, "Page size"), "612 x 790 pts");
    // --text stores the flags value back as all zeros, undoing --raster.
    ASSERT_EQ(Run("--text").status, 0);
    EXPECT_EQ(Setting("flags"), "000000000000");
}

TEST_F(PrintPageOptions, APaperThePageDoesNotOfferIsRefused)
{
    PrintRun run = Print(vtest::PagesJob(1), "--paper b5 --output " + dir_.Join("b5.pdf"));
    // Status 2 is a refused option, and nothing reaches the registry, so PaperSize stays unset.
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("does not offer"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("A0, A1, A2, A3, A4, A5, A6, A7, Statement, Letter, Legal, Ledger, Tabloid"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Setting("PaperSize"), "");
}

// A name no size has lists what --paper takes: the page's sizes, not the
// paper table's ISO B sizes, which the page would refuse next.
TEST_F(PrintPageOptions, AnUnknownPaperNameListsTheSizesThePageOffers)
{
    PrintRun run = Print(vtest::PagesJob(1), "--paper a10 --output " + dir_.Join("a10.pdf"));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("unknown paper \"a10\" (the options page offers A0, A1, A2, A3, A4, A5, A6, A7, "
                           "Statement, Letter, Legal, Ledger, Tabloid"),
              std::string::npos)
        << run.err;
    // B5 is a size the paper table knows, yet it must not be suggested, since the page would
    // refuse it.
    EXPECT_EQ(run.err.find("b5"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Setting("PaperSize"), "");
}

TEST_F(PrintPageOptions, BrowseStoresTheProgramsChoiceAndTheJobProposesItsFolder)
{
    // Browse needs the installer's path from HKLM; without it Browse fails, as the next test
    // shows.
    ASSERT_NO_FATAL_FAILURE(RegisterInstaller());
    EXPECT_EQ(Query("HKLM", "InstallerPath"), "C:\\Program Files\\Wendrak Software\\ZizudeDEZ");
    std::string folder = Folder("picked");
    std::string chosen = folder + "/chosen.pdf";
    PrintRun run = Print(vtest::PagesJob(1, "Report"), "--browse " + chosen);
    ASSERT_EQ(run.status, 0) << run.err;
    // The chosen name is stored as the default name, and the job then proposes its own name,
    // Report.pdf, in that folder.
    EXPECT_NE(run.err.find("Browse: save-as dialog OK: " + Windows(chosen)), std::string::npos) << run.err;
    EXPECT_EQ(Setting("PrintDefaultFileName"), Windows(chosen));
    EXPECT_EQ(run.out, Windows(folder + "/Report.pdf"));
    EXPECT_EQ(QpdfCheck(folder + "/Report.pdf"), 0);
}

TEST_F(PrintPageOptions, BrowseWithoutInstallerPathFails)
{
    // No installer is registered here, so Browse ends with status 1, names the missing value and
    // stores no default name.
    PrintRun run = Run("--browse " + dir_.Join("x.pdf"));
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("InstallerPath"), std::string::npos) << run.err;
    EXPECT_EQ(Setting("PrintDefaultFileName"), "");
}

// The orientation the document properties keep in the printer's document
// defaults reaches the rendering plug-in through the job's DEVMODE, which
// starts from them; the job's own --landscape still wins.
TEST_F(PrintPageOptions, TheDefaultsOrientationIsHonouredByTheJobs)
{
    PrintRun set = Run("--orientation landscape");
    ASSERT_EQ(set.status, 0) << set.err;
    int status = 0;
    // The landscape choice is kept as a binary value under the per-user DEVMODE key.
    std::string stored = vtest::RunCommand(std::string(VELLUM_BINARY_DIR) +
                                               "/bin/winreg query 'HKCU\\Printers\\DevModePerUser' /v Vellum",
                                           &status);
    EXPECT_EQ(status, 0) << stored;
    EXPECT_NE(stored.find("REG_BINARY"), std::string::npos) << stored;

    struct Case {
        const char* options;  // before the job
        const char* args;     // of the job
        const char* size;
    };
    // The cases run in order, and each Run before a job changes the stored defaults for every
    // later case. The first case sees the landscape set above. The third sees the second's
    // portrait and turns only its own job. The fifth keeps the fourth's landscape A5.
    const Case cases[] = {
        {nullptr, "", "841 x 595 pts (A4)"},
        {"--orientation portrait", "", "595 x 841 pts (A4)"},
        {nullptr, "--landscape", "841 x 595 pts (A4)"},
        {"--orientation landscape --paper a5", "", "595 x 419 pts"},
        {"--raster", "", "595 x 419 pts"},  // the page's own options keep the orientation
    };
    int n = 0;
    for (const Case& c : cases) {
        if (c.options)
            ASSERT_EQ(Run(c.options).status, 0) << c.options;
        // n numbers each output file, turned1.pdf to turned5.pdf, and labels a failing case.
        std::string output = dir_.Join("turned" + std::to_string(++n) + ".pdf");
        PrintRun job = Print(vtest::PagesJob(1), std::string(c.args) + " --output " + output);
        ASSERT_EQ(job.status, 0) << job.err;
        EXPECT_EQ(PdfInfo(output, "Page size"), c.size) << n;
        EXPECT_EQ(QpdfCheck(output), 0) << n;
    }
    // An orientation that is neither portrait nor landscape is refused with status 2.
    PrintRun wrong = Run("--orientation sideways");
    EXPECT_EQ(wrong.status, 2) << wrong.err;
}

}  // namespace
