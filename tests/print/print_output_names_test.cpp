// The output's name as vellum-print hands it to the save-as dialog and
// reports it: contradictory answers, the length a name may have, names on a
// drive without its root, the full name of the file made, and names a link
// that leads nowhere holds.
#include <sys/stat.h>
#include <unistd.h>

#include "tests/print/print_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using vtest::PrintRun;

class PrintOutputNames : public vtest::PrintTest
{
protected:
    // vellum-print ARGUMENTS run from the host folder `folder`.
    PrintRun RunFrom(const std::string& folder, const std::string& arguments)
    {
        PrintRun run;
        std::string errFile = dir_.Join("stderr.txt");
        run.out = vtest::RunCommand("cd '" + folder + "' && " + std::string(VELLUM_BINARY_DIR) + "/bin/vellum-print " +
                                        arguments + " 2>" + errFile,
                                    &run.status);
        if (!run.out.empty() && run.out.back() == '\n')
            run.out.pop_back();
        run.err = vtest::ReadText(errFile);
        return run;
    }
    static bool Present(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
    // The Windows form of a host path under Z:, as the tool prints it.
    static std::string Windows(std::string path)
    {
        for (char& c : path)
            c = c == '/' ? '\\' : c;
        return "Z:" + path;
    }
    std::string DriveC() const { return root_.Path() + "/drive_c"; }
    // Each test's own platform root: no setting another test left (prompt
    // 0, a FileName) answers its dialogs.
    std::string Rooted(const std::string& args) const { return "--registry-root " + root_.Path() + " " + args; }

    vtest::TempDir root_{"vellum-print-names-root"};
};

TEST_F(PrintOutputNames, CancelAndOutputTogetherAreRefused)
{
    std::string output = dir_.Join("never.pdf");
    PrintRun run = Print(vtest::PagesJob(1), Rooted("--cancel --output " + output));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("--cancel and --output"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(Present(output));
}

// The dialog takes names of at most 258 characters (in their Windows form):
// a longer one is refused, as an option and in an answers file, and never
// replaced by another name.
TEST_F(PrintOutputNames, AnOutputNameTheDialogCannotTakeIsRefused)
{
    const std::string folder = dir_.Join("long");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // "Z:" and the folder, a separator, the name and ".pdf".
    const size_t prefix = Windows(folder).size() + 1 + 4;
    ASSERT_LT(prefix, 250u);
    const std::string fits = folder + "/" + std::string(258 - prefix, 'f') + ".pdf";
    const std::string tooLong = folder + "/" + std::string(259 - prefix, 'l') + ".pdf";
    ASSERT_EQ(Windows(tooLong).size(), 259u);

    int status = -1;
    const std::string listing = "ls -A '" + Documents() + "' 2>/dev/null";
    const std::string before = vtest::RunCommand(listing, &status);
    PrintRun run = Print(vtest::PagesJob(1), Rooted("--output " + tooLong));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("at most 258 characters"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    std::string answers = dir_.Join("answers.json");
    vtest::WriteText(answers, "[{\"dialog\": \"save-as\", \"path\": \"" + tooLong + "\"}]");
    run = Print(vtest::PagesJob(1), Rooted("--answers " + answers));
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("at most 258 characters"), std::string::npos) << run.err;
    EXPECT_EQ(vtest::RunCommand(listing, &status), before) << "nothing went to Documents instead";

    run = Print(vtest::PagesJob(1), Rooted("--output " + fits));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Windows(fits));
    EXPECT_EQ(QpdfCheck(fits), 0);
}

// "C:" is the current folder of drive C:, here the tool's working folder.
TEST_F(PrintOutputNames, ABareDriveIsThatDrivesCurrentFolder)
{
    const std::string here = DriveC() + "/bare-drive";
    int status = -1;
    vtest::RunCommand("mkdir -p '" + here + "'", &status);
    ASSERT_EQ(status, 0);
    PrintRun run = RunFrom(here, JobFile(vtest::PagesJob(1)) + " " + Rooted("--output C:"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "C:\\bare-drive\\Untitled.pdf");
    EXPECT_EQ(QpdfCheck(here + "/Untitled.pdf"), 0);
    EXPECT_FALSE(Present(DriveC() + "/Untitled.pdf"));
}

// The tool prints the full name of the file made, not the name as asked.
TEST_F(PrintOutputNames, TheFullNameOfTheFileMadeIsPrinted)
{
    const std::string here = dir_.Join("asked");
    ASSERT_EQ(mkdir(here.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((here + "/out").c_str(), 0700), 0);
    struct Case {
        const char* asked;
        std::string made;  // host path
        std::string printed;
    } const cases[] = {
        {"x.pdf.", here + "/x.pdf", Windows(here + "/x.pdf")},
        {"'y.pdf '", here + "/y.pdf", Windows(here + "/y.pdf")},
        {"Z:out/z.pdf", here + "/out/z.pdf", Windows(here + "/out/z.pdf")},
        {"'C:\\..\\..\\w.pdf'", DriveC() + "/w.pdf", "C:\\w.pdf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        PrintRun run = RunFrom(here, JobFile(vtest::PagesJob(1)) + " " + Rooted("--output " + std::string(c.asked)));
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.printed);
        EXPECT_EQ(QpdfCheck(c.made), 0);
    }
    unlink((DriveC() + "/w.pdf").c_str());
}

// A link that leads nowhere holds its name, numbered ones too: the job
// takes the next number and writes nothing where the links lead.
TEST_F(PrintOutputNames, ALinkThatLeadsNowhereIsATakenName)
{
    const std::string folder = dir_.Join("links");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(symlink((folder + "/gone.pdf").c_str(), (folder + "/out.pdf").c_str()), 0);
    ASSERT_EQ(symlink((folder + "/gone1.pdf").c_str(), (folder + "/out (1).pdf").c_str()), 0);
    PrintRun run = Print(vtest::PagesJob(2), Rooted("--output " + folder + "/out.pdf"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Windows(folder + "/out (2).pdf"));
    EXPECT_EQ(QpdfCheck(folder + "/out (2).pdf"), 0);
    EXPECT_FALSE(Present(folder + "/gone.pdf"));
    EXPECT_FALSE(Present(folder + "/gone1.pdf"));
}

// Windows opens a name as it normalises it, so a device's name behind ".",
// "..", "..." or blanks is still the device's: from the command line and
// from an answers file, such a name as the file's is numbered as any
// device's name ("aux (1).pdf"), one as a folder's is refused naming it, and
// "out/CON/.." is the folder out. No file with a device's name is made.
TEST_F(PrintOutputNames, ADeviceNameBehindADotComponentIsNeverAFile)
{
    const std::string here = dir_.Join("devices");
    ASSERT_EQ(mkdir(here.c_str(), 0700), 0);
    const std::string out = here + "/out";
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    struct Case {
        const char* asked;
        int status;
        std::string made;     // status 0: the file made (host path)
        const char* folder;   // status 1: the folder named, and where the name went
        const char* unnamed;
    } const cases[] = {
        {"out/aux.pdf", 0, out + "/aux (1).pdf", "", ""},
        {"out/nul.d/...", 1, "", "nul.d", "nul.d/Untitled.pdf"},
        {"out/aux.pdf/.", 1, "", "aux.pdf", "aux.pdf/Untitled.pdf"},
        {"out/com1.pdf/ .", 1, "", "com1.pdf", "com1.pdf/Untitled.pdf"},
        {"out/nul/x/..", 1, "", "nul", "nul/Untitled.pdf"},
        {"out/CON/ ", 1, "", "CON", "CON/Untitled.pdf"},
        {"out/CON/..", 0, out + "/Untitled.pdf", "", ""},
    };
    const std::string answers = dir_.Join("answers.json");
    for (bool fromAnswers : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.asked) + (fromAnswers ? " (answers file)" : ""));
            std::string option = "--output '" + std::string(c.asked) + "'";
            if (fromAnswers) {
                vtest::WriteText(answers, "[{\"dialog\": \"save-as\", \"path\": \"" + std::string(c.asked) + "\"}]");
                option = "--answers " + answers;
            }
            PrintRun run = RunFrom(here, JobFile(vtest::PagesJob(1)) + " " + Rooted(option));
            EXPECT_EQ(run.status, c.status) << run.err;
            if (c.status == 0) {
                EXPECT_EQ(run.out, Windows(c.made));
                EXPECT_EQ(QpdfCheck(c.made), 0);
                unlink(c.made.c_str());
            } else {
                EXPECT_EQ(run.out, "");
                EXPECT_NE(run.err.find("vellum-print: cannot write the output file " + out + "/" + c.unnamed +
                                       ": its folder " + c.folder +
                                       " has a name Windows keeps for a device, which holds no file"),
                          std::string::npos)
                    << run.err;
            }
        }
    }
    int status = -1;
    EXPECT_EQ(vtest::RunCommand("ls -A '" + out + "'", &status), "") << "no file with a device's name";
}

// A name on a drive without its root counts as the whole path it names:
// "Z:<246 b>.pdf" (252 characters as given) is far longer than 258 as the
// file Windows would make in the working folder, and is refused as the same
// name without "Z:" is; the longest that fits prints, and the tool reports
// its full name.
TEST_F(PrintOutputNames, ADriveRelativeNameIsCountedAsTheWholePath)
{
    const std::string here = dir_.Join("r");
    ASSERT_EQ(mkdir(here.c_str(), 0700), 0);
    ASSERT_LT(Windows(here).size(), 200u);
    for (const std::string& asked : {"Z:" + std::string(246, 'b') + ".pdf", std::string(246, 'b') + ".pdf"}) {
        SCOPED_TRACE(asked.substr(0, 4));
        PrintRun run = RunFrom(here, JobFile(vtest::PagesJob(1)) + " " + Rooted("--output " + asked));
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("at most 258 characters"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // "Z:\" and the folder, a separator, the name and ".pdf": 258.
    const std::string fits = std::string(258 - Windows(here).size() - 1 - 4, 'f') + ".pdf";
    PrintRun run = RunFrom(here, JobFile(vtest::PagesJob(1)) + " " + Rooted("--output Z:" + fits));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, Windows(here + "/" + fits));
    EXPECT_EQ(run.out.size(), 258u);
    EXPECT_EQ(QpdfCheck(here + "/" + fits), 0);
    int status = -1;
    EXPECT_EQ(vtest::RunCommand("ls -A '" + here + "'", &status), fits + "\n");
}

}  // namespace
