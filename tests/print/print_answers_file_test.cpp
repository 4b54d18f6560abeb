// An answers file is read up to 4 MiB: a longer one, whatever it holds, is
// refused as a wrong command line (status 2) without being read whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/print/PrintDialogs.h"
#include "print/print_fixture.h"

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

}  // namespace
