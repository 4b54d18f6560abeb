// Print to file through vellum-print: the spooler writes its raw output
// only to a new file it makes for the job, the UI plug-in deletes nothing
// else, and a print-to-file job whose PDF name does not fit fails.
#include <sys/stat.h>
#include <unistd.h>

#include "tests/print/print_fixture.h"

namespace {

using vtest::PrintRun;

class PrintToFile : public vtest::PrintTest
{
protected:
    static bool Present(const std::string& path)
    {
        struct stat st;
        return lstat(path.c_str(), &st) == 0;
    }
};

// A link, a FIFO or a folder at the output is refused before the job
// starts: what a link leads to keeps its bytes, nothing is deleted, and no
// PDF is made.
TEST_F(PrintToFile, AnOutputThatIsNoFileIsRefused)
{
    const std::string target = dir_.Join("target.txt");
    struct Case {
        const char* name;
        const char* says;
    } const cases[] = {
        {"link.prn", "it is a symbolic link"},
        {"dangling.prn", "it is a symbolic link"},
        {"fifo.prn", "it is a device or a pipe"},
        {"folder.prn", "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string raw = dir_.Join(c.name);
        const std::string kind = c.name;
        vtest::WriteText(target, "the user's own bytes");
        if (kind == "link.prn")
            ASSERT_EQ(symlink(target.c_str(), raw.c_str()), 0);
        else if (kind == "dangling.prn")
            ASSERT_EQ(symlink(dir_.Join("nowhere.txt").c_str(), raw.c_str()), 0);
        else if (kind == "fifo.prn")
            ASSERT_EQ(mkfifo(raw.c_str(), 0600), 0);
        else
            ASSERT_EQ(mkdir(raw.c_str(), 0700), 0);
        PrintRun run = Print(vtest::PagesJob(1), "--print-to-file " + raw);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("cannot print to file " + raw + ": " + c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(Present(raw));
        EXPECT_EQ(vtest::ReadText(target), "the user's own bytes");
        EXPECT_FALSE(Present(dir_.Join("nowhere.txt")));
        const std::string pdf = raw.substr(0, raw.size() - 4) + ".pdf";
        EXPECT_FALSE(Present(pdf));
        if (kind == "folder.prn")
            rmdir(raw.c_str());
        else
            unlink(raw.c_str());
    }
}

// This printer cannot ask whether to replace a file, so it replaces none:
// an existing file, another name of one (a hard link) and any name reached
// through a folder that is a link are refused before the job starts, naming
// the output, and what they name keeps its bytes; no PDF is made.
TEST_F(PrintToFile, AnOutputThatWouldReplaceOrReachAFileIsRefused)
{
    const std::string target = dir_.Join("target");
    ASSERT_EQ(mkdir(target.c_str(), 0700), 0);
    const std::string mine = target + "/v.txt";
    ASSERT_EQ(symlink(target.c_str(), dir_.Join("ln").c_str()), 0);
    struct Case {
        const char* name;  // in the test's folder
        const char* says;
    } const cases[] = {
        {"existing.prn", "it is an existing file"},
        {"hard.prn", "it is an existing file"},
        {"ln/v.txt", "the folder LINK on its way is a symbolic link"},
        {"ln/new.prn", "the folder LINK on its way is a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string raw = dir_.Join(c.name);
        vtest::WriteText(mine, "the user's own bytes");
        const std::string name = c.name;
        if (name == "existing.prn")
            vtest::WriteText(raw, "the user's own raw file");
        else if (name == "hard.prn")
            ASSERT_EQ(link(mine.c_str(), raw.c_str()), 0);
        std::string says = c.says;
        if (says.find("LINK") != std::string::npos)
            says.replace(says.find("LINK"), 4, dir_.Join("ln"));
        PrintRun run = Print(vtest::PagesJob(1), "--print-to-file " + raw);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_NE(run.err.find("cannot print to file " + raw + ": " + says +
                               "; the spooler writes its raw output only to a new file"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(vtest::ReadText(mine), "the user's own bytes");
        if (name == "existing.prn") {
            EXPECT_EQ(vtest::ReadText(raw), "the user's own raw file");
        } else if (name == "hard.prn") {
            EXPECT_EQ(vtest::ReadText(raw), "the user's own bytes");
        }
        EXPECT_FALSE(Present(target + "/new.prn"));
        const std::string pdf = raw.substr(0, raw.rfind('.')) + ".pdf";
        EXPECT_FALSE(Present(pdf));
        if (name == "existing.prn" || name == "hard.prn")
            unlink(raw.c_str());
    }
}

// A print-to-file job whose "<name>.pdf" beside the output does not fit in
// 259 characters fails, showing no dialog; an output longer than 259
// characters is refused as the job's own field is.
TEST_F(PrintToFile, APdfNameThatDoesNotFitFailsTheJob)
{
    // "Z:" and the folder, a separator, the name and ".p": 259 characters.
    const size_t prefix = 2 + dir_.Path().size() + 1 + 2;
    ASSERT_LT(prefix, 250u);
    const std::string raw = dir_.Join(std::string(259 - prefix, 'n') + ".p");
    PrintRun run = Print(vtest::PagesJob(1), "--print-to-file " + raw);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("no output file name fits"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("message"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");

    const std::string tooLong = dir_.Join(std::string(260 - prefix, 'l') + ".p");
    for (const std::string& args : {"--print-to-file " + tooLong, std::string()}) {
        std::string job = args.empty() ? "{\"print-to-file\": \"" + tooLong + "\", \"pages\": [{}]}" : vtest::PagesJob(1);
        run = Print(job, args);
        EXPECT_EQ(run.status, 2) << args << run.err;
        EXPECT_NE(run.err.find("1 to 259 characters"), std::string::npos) << run.err;
    }
}

}  // namespace
