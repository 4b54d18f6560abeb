// An answers file is read up to 4 MiB: a longer one, whatever it holds, is
// refused as a wrong command line (status 2) without being read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/print/PrintDialogs.h"
#include "tests/print/print_fixture.h"

namespace {

constexpr size_t kLargest = size_t(4) << 20;

// A list of one save-as answer padded with spaces to size bytes.
std::string PaddedAnswers(size_t size)
{
    const std::string answer = R"([{"dialog": "save-as", "cancel": true})";
    return answer + std::string(size - answer.size() - 1, ' ') + "]";
}

class PrintAnswersFile : public vtest::PrintTest
{
};

TEST_F(PrintAnswersFile, FilesUpToTheLimitAreReadAndLongerOnesRefused)
{
    const std::string path = dir_.Join("answers.json");
    std::vector<PrintDialogAnswer> answers;
    std::string error;
    vtest::WriteText(path, PaddedAnswers(kLargest));
    ASSERT_TRUE(ReadPrintAnswersFile(path, &answers, &error)) << error;
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].ok);

    vtest::WriteText(path, PaddedAnswers(kLargest + 1));
    EXPECT_FALSE(ReadPrintAnswersFile(path, &answers, &error));
    EXPECT_EQ(error, path + ": the answers file is larger than 4194304 bytes");

    vtest::PrintRun run = Print(vtest::PagesJob(1), "--answers " + path);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find("the answers file is larger than 4194304 bytes"), std::string::npos) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
}

// What is wrong with an answers file, and where: text that is not JSON
// with its line and column, as a job file's; an answer with the field of
// the other kind of dialog saying which kind has which.
TEST_F(PrintAnswersFile, AWrongAnswersFileSaysWhereAndWhatIsWrong)
{
    const struct {
        const char* text;
        const char* says;  // after the file's name
    } cases[] = {
        {"[\n  {\"dialog\": \"save-as\", \"path\": \"C:\\\\a.pdf\"}\n", ":3:1: syntax error while parsing array"},
        {"[{\"dialog\": \"save-as\",]", ":1:23: syntax error while parsing object key"},
        {"[] []", ":1:4: syntax error while parsing value"},
        {"", ":1:1: syntax error while parsing value"},
        {"{}", ": the answers must be a list"},
        {"[{\"dialog\": \"save-as\", \"button\": \"ok\"}]", ": answer 1: a save-as answer has no \"button\""},
        {"[{\"dialog\": \"message\"}, {\"dialog\": \"message\", \"path\": \"a.pdf\"}]",
         ": answer 2: a message answer has no \"path\""},
        {"[{\"dialog\": \"message\", \"button\": \"yes\"}]",
         ": answer 1: \"button\" (of a message) must be \"ok\" or \"cancel\""},
    };
    const std::string path = dir_.Join("answers.json");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        vtest::WriteText(path, c.text);
        std::vector<PrintDialogAnswer> answers;
        std::string error;
        EXPECT_FALSE(ReadPrintAnswersFile(path, &answers, &error));
        EXPECT_EQ(error.find(path + c.says), 0u) << error;
    }
    vtest::WriteText(path, "[{\"dialog\": \"save-as\", \"cancel\": true},\n  x]");
    vtest::PrintRun run = Print(vtest::PagesJob(1), "--answers " + path);
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_NE(run.err.find(path + ":2:3: syntax error"), std::string::npos) << run.err;
}

}  // namespace
