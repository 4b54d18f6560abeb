// What vellum-print tells a user, word for word: wrong command lines (one
// line each, pointing at --help), files that cannot be read (named, with
// why), names in any letter case, jobs from a pipe, and the dialogs' lines
// in the order the dialogs come.
#include <unistd.h>

#include "host/print/PrintDialogs.h"
#include "host/print/PrintJobReader.h"
#include "tests/print/print_fixture.h"

namespace {

using vtest::PrintRun;

class PrintMessages : public vtest::PrintTest
{
protected:
    static std::string Tool() { return std::string(VELLUM_BINARY_DIR) + "/bin/vellum-print"; }
};

const char kHelp[] = " (see vellum-print --help)\n";
const char kSizes[] = "A0, A1, A2, A3, A4, A5, A6, A7, Statement, Letter, Legal, Ledger, Tabloid";

// Every fault is one line on standard error (nothing on standard output,
// nothing written), a wrong command line the same way whatever it is.
TEST_F(PrintMessages, EachBadInputIsOneLineSayingWhy)
{
    const std::string job = JobFile(vtest::PagesJob(1));
    const std::string never = " --output " + dir_.Join("never.pdf");
    vtest::WriteText(dir_.Join("not-a-font.ttf"), "plain text");
    const std::string notFont = JobFile(R"({"fonts": ["not-a-font.ttf"], "pages": [{}]})");
    const std::string utf16 = JobFile(std::string("{\0\"\0p\0a\0", 8));
    const std::string utf16be = JobFile(std::string(" \0\0{", 4));
    struct Case {
        std::string args;
        std::string err;
        int status;
    } const cases[] = {
        {job + " --paper b5" + never,
         std::string("vellum-print: the options page does not offer paper \"b5\" (it offers ") + kSizes + ")" + kHelp,
         2},
        {job + " --paper 14" + never,
         std::string("vellum-print: the options page does not offer paper \"14\" (it offers ") + kSizes + ")" + kHelp,
         2},
        {job + " --paper letterish" + never,
         std::string("vellum-print: unknown paper \"letterish\" (the options page offers ") + kSizes +
             ", by name in any letter case or by id, e.g. a4, usletter, 18)" + kHelp,
         2},
        {job + " --colour", std::string("vellum-print: unknown option --colour") + kHelp, 2},
        {job + " --output", std::string("vellum-print: --output needs a value") + kHelp, 2},
        {job + " --answers", std::string("vellum-print: --answers needs a value") + kHelp, 2},
        {job + " --orientation sideways", std::string("vellum-print: the orientation is portrait or landscape, "
                                                      "not \"sideways\"") + kHelp, 2},
        {job + " " + job, std::string("vellum-print: one job file at a time") + kHelp, 2},
        {"", std::string("vellum-print: no job file") + kHelp, 2},
        {job + " --cancel" + never,
         std::string("vellum-print: --cancel and --output answer the same dialog: give one of them") + kHelp, 2},
        {job + " --answers " + dir_.Join("absent.json") + never,
         "vellum-print: " + dir_.Join("absent.json") + ": cannot read the answers file: No such file or directory\n", 2},
        {job + " --answers " + dir_.Path() + never,
         "vellum-print: " + dir_.Path() + ": cannot read the answers file: Is a directory\n", 2},
        {utf16 + never,
         "vellum-print: " + utf16 + ":1:1: the job file is UTF-16 (its first character is two bytes, one of them 0): "
                                    "save it as UTF-8\n",
         2},
        {utf16be + never,
         "vellum-print: " + utf16be + ":1:1: the job file is UTF-16 (its first character is two bytes, one of them "
                                      "0): save it as UTF-8\n",
         2},
        {notFont + never,
         "vellum-print: " + notFont + ": font 1: cannot load the font file " + dir_.Join("not-a-font.ttf") +
             ": it cannot be read or holds no font\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        PrintRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(run.out, "");
        EXPECT_NE(access(dir_.Join("never.pdf").c_str(), F_OK), 0);
    }
}

// The names the tool and its answer files take are matched without regard
// to letter case, as paper and raster-operation names are.
TEST_F(PrintMessages, NamesAreTakenInAnyLetterCase)
{
    for (const char* orientation : {"Landscape", "LANDSCAPE", "Portrait"}) {
        SCOPED_TRACE(orientation);
        PrintRun run = Run(std::string("--orientation ") + orientation);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
    }
    ASSERT_EQ(Run("--orientation Landscape").status, 0);
    const std::string output = dir_.Join("turned.pdf");
    ASSERT_EQ(Print(vtest::PagesJob(1), "--output " + output).status, 0);
    EXPECT_EQ(PdfInfo(output, "Page size"), "841 x 595 pts (A4)");

    const struct {
        const char* text;
        PrintDialogKind kind;
        bool ok;
    } answers[] = {
        {R"([{"dialog": "message", "button": "OK"}])", PrintDialogKind::kMessage, true},
        {R"([{"dialog": "Message", "button": "Cancel"}])", PrintDialogKind::kMessage, false},
        {R"([{"dialog": "SAVE-AS", "cancel": true}])", PrintDialogKind::kSaveAs, false},
    };
    for (const auto& c : answers) {
        SCOPED_TRACE(c.text);
        std::vector<PrintDialogAnswer> read;
        std::string error;
        ASSERT_TRUE(ReadPrintAnswers(c.text, &read, &error)) << error;
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].kind, c.kind);
        EXPECT_EQ(read[0].ok, c.ok);
    }
}

// The job file's names are taken in any letter case too; its field names
// are JSON's keys, spelt as the format spells them.
TEST_F(PrintMessages, AJobsNamesAreTakenInAnyLetterCase)
{
    const std::string image = dir_.Join("px.bmp");
    // A 1 x 1 24-bit BMP.
    vtest::WriteText(image, std::string("BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0"
                                        "\0\0\0\0\x04\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x20\x40\x60\0",
                                        58));
    const char* const ops[] = {
        R"({"op": "Fill-Rect", "x": 1, "y": 1, "width": 2, "height": 2, "colour": "#000000"})",
        R"({"op": "fill-path", "path": [["MOVE", 0, 0], ["Line", 5, 5], ["CURVE", 1, 2, 3, 4, 5, 6], ["Close"],
             ["Rect", 1, 1, 2, 2]], "colour": "#000000", "fill-mode": "Winding", "mix": "XOR-Pen"})",
        R"({"op": "stroke-path", "path": [["move", 0, 0], ["line", 5, 5]], "colour": "#000000",
             "pen": {"width": 2, "cap": "Flat", "join": "MITER"}})",
        R"({"op": "stretch-blt", "image": "px.bmp", "x": 1, "y": 1, "width": 4, "height": 4, "mode": "HalfTone",
             "rop": "SrcCopy"})",
        R"({"op": "fill-rect", "x": 1, "y": 1, "width": 2, "height": 2, "brush": {"hatch": "Diagonal-Cross",
             "colour": "#000000"}})",
        R"({"op": "gradient-fill", "mode": "Triangles", "vertices": [[0, 0, "#000000"], [9, 0, "#FFFFFF"],
             [0, 9, "#FF0000"]], "mesh": [[0, 1, 2]]})",
    };
    for (const char* op : ops) {
        SCOPED_TRACE(op);
        PrintJob job;
        std::string error;
        EXPECT_TRUE(ParsePrintJob(std::string("{\"pages\": [{\"drawing\": [") + op + "]}]}", dir_.Join("job.json"),
                                  &job, &error))
            << error;
    }
    PrintJob job;
    std::string error;
    EXPECT_FALSE(ParsePrintJob(R"({"pages": [{"drawing": [{"op": "Fill-Rect", "X": 1}]}]})", "job.json", &job, &error));
    EXPECT_NE(error.find("job.json: page 1, drawing 1 (Fill-Rect): unknown field \"X\""), std::string::npos) << error;
}

// A job from standard input ("-"), a pipe or a process substitution is
// read once and printed as a job file is; a fault in it is placed as in a
// file, and a pipe that goes on past the limit is refused.
TEST_F(PrintMessages, AJobFromAPipeIsReadOnce)
{
    const std::string job = JobFile(vtest::PagesJob(3, "Piped"));
    struct Case {
        const char* what;
        std::string command;  // the job's file as JOB
    } const cases[] = {
        {"dash", "cat '" + job + "' | " + Tool() + " -"},
        {"dev-stdin", "cat '" + job + "' | " + Tool() + " /dev/stdin"},
        {"substitution", Tool() + " <(cat '" + job + "')"},
        {"redirect", Tool() + " - <'" + job + "'"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string output = dir_.Join("piped" + std::to_string(++n) + ".pdf");
        int status = -1;
        std::string out = vtest::RunCommand("bash -c \"" + c.command + " --output '" + output + "'\" 2>&1", &status);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(PdfInfo(output, "Pages"), "3") << out;
        EXPECT_EQ(QpdfCheck(output), 0);
    }

    int status = -1;
    std::string err = vtest::RunCommand("printf '{\"pages\": [' | " + Tool() + " - 2>&1 >/dev/null", &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.substr(0, err.find(" -")), "vellum-print: <stdin>:1:12: syntax error while parsing value") << err;

    err = vtest::RunCommand("head -c " + std::to_string(kPrintJobMostPipedBytes + 1) + " /dev/zero | " + Tool() +
                                " - 2>&1 >/dev/null",
                            &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err, "vellum-print: <stdin>: a job read from a pipe may be at most 67108864 bytes: save it to a file\n");
    // One that just fits is read, and then judged for what it holds.
    err = vtest::RunCommand("head -c " + std::to_string(kPrintJobMostPipedBytes) + " /dev/zero | " + Tool() +
                                " - 2>&1 >/dev/null",
                            &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err, "vellum-print: <stdin>:1:1: a NUL byte is not part of a job file\n");
}

// On a terminal, the save-as dialog's line comes when the dialog is shown,
// before the pages' progress.
TEST_F(PrintMessages, ADialogsLineComesBeforeThePagesProgress)
{
    const std::string job = JobFile(vtest::PagesJob(2, "Progress"));
    const std::string output = dir_.Join("progress.pdf");
    int status = -1;
    // script gives the tool a terminal for its standard error.
    std::string shown = vtest::RunCommand("script -qec \"" + Tool() + " '" + job + "' --output '" + output +
                                              "'\" /dev/null </dev/null",
                                          &status);
    ASSERT_EQ(status, 0) << shown;
    const size_t dialog = shown.find("save-as dialog proposing");
    const size_t progress = shown.find("page 1 of 2");
    ASSERT_NE(dialog, std::string::npos) << shown;
    ASSERT_NE(progress, std::string::npos) << shown;
    EXPECT_LT(dialog, progress) << shown;
}

}  // namespace
