// Whole jobs through both plug-ins: the UI plug-in's save-as dialog
// answered by vellum-print's options, cancelled jobs, prompt 0, print to
// file and answer files; the registry read back with the winreg tool.
#include <sys/stat.h>

#include "tests/print/print_fixture.h"

namespace {

using vtest::PrintRun;

// Helpers that read and write the hand-over section through the winreg tool, so each test can seed
// settings before a print and check what the job recorded afterwards.
class PrintUi : public vtest::PrintTest
{
protected:
    // winreg's data of a value of the hand-over section ("" when missing).
    static std::string Query(const std::string& name)
    {
        int status = 0;
        std::string out = vtest::RunCommand(std::string(VELLUM_BINARY_DIR) +
                                                "/bin/winreg query 'HKCU\\Software\\Wendrak Software\\ZizudeDEZ\\Settings' /v " +
                                                name + " 2>/dev/null",
                                            &status);
        // The query output is searched for the name followed by four spaces, and the data is
        // whatever follows the last four-space gap on that line, so a line "Cancel    REG_DWORD
        // 0x0" yields "0x0"; if the line has no newline, substr simply runs to the end of the
        // output.
        size_t at = out.find(name + "    ");
        if (status != 0 || at == std::string::npos)
            return "";
        std::string line = out.substr(at, out.find('\n', at) - at);
        return line.substr(line.rfind("    ") + 4);
    }
    // The /f flag overwrites an existing value without asking; the ASSERT inside this void helper
    // ends only the helper, so a failed add shows as a test failure while the test itself keeps
    // running.
    static void Add(const std::string& name, const std::string& type, const std::string& data)
    {
        int status = 0;
        vtest::RunCommand(std::string(VELLUM_BINARY_DIR) +
                              "/bin/winreg add 'HKCU\\Software\\Wendrak Software\\ZizudeDEZ\\Settings' /v " + name +
                              " /t " + type + " /d '" + data + "' /f >/dev/null 2>&1",
                          &status);
        ASSERT_EQ(status, 0);
    }
    static bool Exists(const std::string& path)
    {
        struct stat st;
        return stat(path.c_str(), &st) == 0;
    }
    // Spells a host path the way the printer reports it on the Z: drive, so "/tmp/a.pdf" becomes
    // "Z:\tmp\a.pdf"; run.out and the FileName value are compared against this form.
    static std::string ZPath(std::string path)
    {
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return "Z:" + path;
    }
};

TEST_F(PrintUi, DefaultRunSavesTheProposalAndRecordsTheJob)
{
    PrintRun run = Print(vtest::PagesJob(2, "Quarterly.report"));
    ASSERT_EQ(run.status, 0) << run.err;
    // The proposal takes the document name "Quarterly.report", drops everything from the dot on,
    // and places Quarterly.pdf in Documents.
    std::string pdf = Documents() + "/Quarterly.pdf";
    EXPECT_EQ(run.out, ZPath(pdf));
    EXPECT_EQ(QpdfCheck(pdf), 0);
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "2");
    EXPECT_NE(run.err.find("save-as dialog proposing \"" + ZPath(pdf) + "\": OK"), std::string::npos) << run.err;
    EXPECT_EQ(Query("Cancel"), "0x0");
    EXPECT_NE(Query("JobID"), "");
}

TEST_F(PrintUi, OutputAnswersTheDialogAndJobIdsGrow)
{
    std::string first = dir_.Join("first.pdf");
    std::string second = dir_.Join("second.pdf");
    PrintRun a = Print(vtest::PagesJob(1), "--output " + first);
    ASSERT_EQ(a.status, 0) << a.err;
    // Read before the second job, since each successful job overwrites JobID; winreg prints DWORDs
    // in hex, which is why both ids are parsed base 16 below.
    std::string firstId = Query("JobID");
    PrintRun b = Print(vtest::PagesJob(1), "--output " + second);
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(b.out, ZPath(second));
    EXPECT_EQ(QpdfCheck(second), 0);
    EXPECT_EQ(Query("FileName"), ZPath(second));
    ASSERT_FALSE(firstId.empty());
    EXPECT_EQ(std::stoul(Query("JobID"), nullptr, 16), std::stoul(firstId, nullptr, 16) + 1);
}

TEST_F(PrintUi, CancelDeletesTheJobAndWritesNothing)
{
    // JobID is seeded with 0, so any id written by the cancelled job would show up as something
    // other than 0x0.
    Add("JobID", "REG_DWORD", "0");
    std::string output = dir_.Join("never.pdf");
    PrintRun run = Print(vtest::PagesJob(1), "--cancel");
    // Status 3 is the cancelled job; the dialog was still shown, as the stderr checks below
    // confirm.
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("save-as dialog proposing"), std::string::npos);
    EXPECT_NE(run.err.find(": Cancel"), std::string::npos);
    EXPECT_FALSE(Exists(Documents() + "/Job.pdf"));
    EXPECT_EQ(Query("Cancel"), "0x0");
    EXPECT_EQ(Query("JobID"), "0x0") << "a deleted job records no id";
}

TEST_F(PrintUi, PromptZeroWithAFileNameShowsNoDialogAndAnUnusedAnswerWarns)
{
    std::string kept = dir_.Join("kept.pdf");
    // With prompt 0 and a FileName already set, the printer writes straight to that name, so the
    // --output answer has no dialog to answer and is reported as unused.
    Add("prompt", "REG_DWORD", "0");
    Add("FileName", "REG_SZ", ZPath(kept));
    PrintRun run = Print(vtest::PagesJob(1), "--output " + dir_.Join("other.pdf"));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ZPath(kept));
    EXPECT_EQ(run.err.find("save-as dialog"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("warning: 1 save-as answer(s) not used"), std::string::npos) << run.err;
    EXPECT_EQ(QpdfCheck(kept), 0);
}

TEST_F(PrintUi, PromptZeroWithCancelPrintsAndWarnsThatNothingWasCancelled)
{
    std::string kept = dir_.Join("kept.pdf");
    Add("prompt", "REG_DWORD", "0");
    Add("FileName", "REG_SZ", ZPath(kept));
    // --cancel can only answer a dialog, and none is shown here, so the job still prints with
    // status 0 and a warning.
    PrintRun run = Print(vtest::PagesJob(1), "--cancel");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ZPath(kept));
    EXPECT_NE(run.err.find("warning: --cancel not used: no dialog was shown"), std::string::npos) << run.err;
    EXPECT_EQ(QpdfCheck(kept), 0);
}

TEST_F(PrintUi, PrintToFilePutsThePdfBesideAndRemovesTheRawFile)
{
    std::string raw = dir_.Join("job.prn");
    // The raw .prn file made for the job is gone afterwards and the PDF lands beside it with the
    // same stem, after the "Print to File" message is answered OK.
    PrintRun run = Print(vtest::PagesJob(1), "--print-to-file " + raw);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string pdf = dir_.Join("job.pdf");
    EXPECT_EQ(run.out, ZPath(pdf));
    EXPECT_EQ(QpdfCheck(pdf), 0);
    EXPECT_FALSE(Exists(raw));
    EXPECT_NE(run.err.find("message \"Print to File\": OK"), std::string::npos) << run.err;
}

// The job file's print-to-file output, cancelled: the raw file made for the
// job goes with it, and no PDF is made. (An existing file there is refused
// before the job: print_to_file_test.cpp.)
TEST_F(PrintUi, PrintToFileOfTheJobFileAndItsCancel)
{
    std::string raw = dir_.Join("mine.prn");
    std::string job = "{\"document\": \"Job\", \"print-to-file\": \"" + raw + "\", \"pages\": [{}]}";
    PrintRun run = Print(job, "--cancel");
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_FALSE(Exists(raw));
    EXPECT_FALSE(Exists(dir_.Join("mine.pdf")));
}

TEST_F(PrintUi, AnswersFileIsTakenInOrder)
{
    std::string chosen = dir_.Join("chosen.pdf");
    std::string answers = dir_.Join("answers.json");
    // Answers are taken in file order: the second file's save-as cancel ends the job, so its
    // message answer is never reached and is reported as unused, while an unknown dialog kind in
    // the third file is the job's own error (status 2).
    vtest::WriteText(answers, "[{\"dialog\": \"save-as\", \"path\": \"" + chosen + "\"}]");
    PrintRun run = Print(vtest::PagesJob(1), "--answers " + answers);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, ZPath(chosen));
    vtest::WriteText(answers, "[{\"dialog\": \"save-as\", \"cancel\": true}, {\"dialog\": \"message\", \"button\": \"ok\"}]");
    run = Print(vtest::PagesJob(1), "--answers " + answers);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_NE(run.err.find("warning: 1 message answer(s) not used"), std::string::npos) << run.err;
    vtest::WriteText(answers, "[{\"dialog\": \"fax\"}]");
    run = Print(vtest::PagesJob(1), "--answers " + answers);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("\"dialog\" must be"), std::string::npos) << run.err;
}

}  // namespace
