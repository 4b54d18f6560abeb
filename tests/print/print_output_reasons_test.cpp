// Why an output name gives no file, as vellum-print says it: a character
// Windows refuses in the name, and a folder the job may not write, for a
// PDF and for page images, each with its exact message and exit status.
#include <unistd.h>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "tests/print/print_fixture.h"
#include "winplat/errors.h"
#include "winplat/testing.h"

namespace {

using vtest::PrintRun;

class PrintOutputReasons : public vtest::PrintTest
{
protected:
    // Whether text holds line as one whole line.
    static bool HasLine(const std::string& text, const std::string& line)
    {
        return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
    }
};

TEST_F(PrintOutputReasons, ANameWindowsCannotHoldIsNamedWithTheCharacter)
{
    const std::string d = dir_.Path();
    struct Case {
        std::string name;
        std::string says;  // the whole line after "vellum-print: "
    } const cases[] = {
        {"a?.pdf", "cannot write the output file " + d + "/a?.pdf: it holds '?', which a Windows file name "
                                                          "cannot hold (page 1: DrvStartPage failed)"},
        {"a*.pdf", "cannot write the output file " + d + "/a*.pdf: it holds '*', which a Windows file name "
                                                          "cannot hold (page 1: DrvStartPage failed)"},
        {"a:b.pdf", "cannot write the output file " + d + "/a:b.pdf: it holds ':', which a Windows file name "
                                                           "cannot hold (page 1: DrvStartPage failed)"},
        {"a\"b.pdf", "cannot write the output file " + d + "/a\"b.pdf: it holds '\"', which a Windows file name "
                                                            "cannot hold (page 1: DrvStartPage failed)"},
        {"a<b.pdf", "cannot write the output file " + d + "/a<b.pdf: it holds '<', which a Windows file name "
                                                           "cannot hold (page 1: DrvStartPage failed)"},
        {"a\x01" "b.pdf", "cannot write the output file " + d + "/aU+0001b.pdf: it holds U+0001, which a Windows "
                                                                 "file name cannot hold (page 1: DrvStartPage failed)"},
        {"a>b.jpg", "cannot write the output file " + d + "/a>b.jpg: it holds '>', which a Windows file name "
                                                           "cannot hold"},
        {"a|b.bmp", "cannot write the output file " + d + "/a|b.bmp: it holds '|', which a Windows file name "
                                                           "cannot hold"},
        {"a?.tif", "cannot write the output file " + d + "/a?.tif: it holds '?', which a Windows file name "
                                                          "cannot hold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintRun run = Print(vtest::PagesJob(1), "--output '" + dir_.Join(c.name) + "'");
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_TRUE(HasLine(run.err, "vellum-print: " + c.says)) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// A folder the job may not write. Tests run as root, which the host's
// permission bits do not stop, so the platform is told to refuse the
// output's creation as Windows refuses it (ERROR_ACCESS_DENIED).
TEST_F(PrintOutputReasons, AFolderThatMayNotBeWrittenIsAccessDenied)
{
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ParsePrintJob(vtest::PagesJob(1), "job", &job, &error)) << error;
    const struct {
        const char* name;
        const char* says;  // after the output's name
    } cases[] = {
        {"denied.pdf", ": access denied (page 1: DrvStartPage failed)"},
        {"denied.jpg", ": access denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintRunOptions options;
        options.uiModuleName = nullptr;
        options.setOutput = true;
        options.output = dir_.Join(c.name);
        winplat::test::FailFileOpensAfter(0, 1000000, ERROR_ACCESS_DENIED);
        PrintResult result = PlayPrintJob(job, options);
        winplat::test::ClearFileFaults();
        EXPECT_EQ(result.outcome, PrintOutcome::kFailed);
        const std::string lead = std::string(c.name) == "denied.pdf" ? "cannot write the output file "
                                                                      : "the rendering plug-in wrote no file at ";
        EXPECT_EQ(result.error, lead + options.output + c.says);
        EXPECT_NE(access(options.output.c_str(), F_OK), 0);
    }
}

}  // namespace
