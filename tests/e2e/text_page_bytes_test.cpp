// Text pages whose runs cross no band edge keep their bytes: the letter and
// the two columns of the text corpus, each printed in one band of the
// page's height through vellumdrv, deflated. Each file is pinned by its size
// and FNV-1a hash, so that anything written for runs across band edges
// leaves the pages without them as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "tests/pdf/pdf_support.h"
#include "tests/support/temp_dir.h"

namespace {

// A band taller than the page: the page is one band.
constexpr LONG kOneBand = 1 << 20;

struct TextPageCase {
    const char* job;
    size_t bytes;
    uint64_t hash;
};

const TextPageCase kTextPages[] = {
    {"doc-letter", 25813, 16024870795868219993ull},
    {"doc-columns", 40877, 1546894231111088398ull},
    {"doc-table", 35659, 9418504329473436149ull},
};

void PrintTo(const TextPageCase& c, std::ostream* os) { *os << c.job; }

class TextPageBytes : public testing::TestWithParam<TextPageCase>
{
};

TEST_P(TextPageBytes, InOneBandStayByteForByte)
{
    const TextPageCase& c = GetParam();
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ReadPrintJobFile(std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/" + c.job + ".json", &job, &error))
            << error;
    vtest::TempDir dir;
    pdftest::RegisterHostZlib();
    PrintRunOptions options;
    options.setOutput = true;
    options.output = dir.Join(std::string(c.job) + ".pdf");
    options.setPaper = true;
    options.paperSize = static_cast<DWORD>(job.pages[0].paperId);
    options.bandHeight = kOneBand;
    PrintResult printed = PlayPrintJob(job, options);
    ASSERT_EQ(printed.outcome, PrintOutcome::kWritten) << printed.error;
    const std::string path = PrintHostPath(printed.path);
    pdftest::ExpectQpdfClean(path);
    const std::string file = pdftest::ReadHostFile(path);
    EXPECT_EQ(file.find("/Subtype /Form"), std::string::npos) << "a page without crossing runs places no form";
    if (!pdftest::ZlibMakesPinnedBytes())
        return;
    EXPECT_EQ(file.size(), c.bytes);
    EXPECT_EQ(pdftest::Fnv1a(file), c.hash) << std::dec << pdftest::Fnv1a(file) << "ull";
}

INSTANTIATE_TEST_SUITE_P(Jobs, TextPageBytes, testing::ValuesIn(kTextPages),
                         [](const testing::TestParamInfo<TextPageCase>& info) {
                             std::string name;
                             for (const char* p = info.param.job; *p; ++p)
                                 name += *p == '-' ? '_' : *p;
                             return name;
                         });

}  // namespace
