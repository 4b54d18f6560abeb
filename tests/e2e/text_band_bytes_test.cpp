// The files of banded text jobs keep their bytes: runs across band edges
// (their text written by one band, their other parts as outlines),
// underlined runs upright, turned and on backgrounds, opaque rectangles,
// clipped runs and glyph-index runs, printed through vellumdrv merged (a
// document name ending ".pdf") and not, at the default bands and in bands
// of 100 rows. Each file is pinned by its size and FNV-1a hash; the pieces
// are deflated, so the whole file only under the zlib release it was
// recorded with.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "pdf/pdf_support.h"
#include "support/temp_dir.h"

namespace {

struct TextBytesCase {
    const char* name;
    const char* job;  // under the source folder
    bool merged;
    LONG bandHeight;  // 0: a tenth of the page
    size_t bytes;
    uint64_t hash;
};

const TextBytesCase kTextBytesCases[] = {
    {"ExampleTenths", "examples/4-text.json", false, 0, 149609, 0xee108c92f8da1b7full},
    {"ExampleMergedRows100", "examples/4-text.json", true, 100, 198325, 0x2cbcdffd56cc1a04ull},
    {"BackgroundsRows100", "tests/e2e/text-backgrounds.json", false, 100, 15784, 0xab6fb4f2dec8f1d5ull},
    {"BackgroundsMergedTenths", "tests/e2e/text-backgrounds.json", true, 0, 11201, 0x5b866dfc7970404cull},
    {"RotatedRows100", "tests/e2e/text-rotated.json", false, 100, 52523, 0x4d00656530f9eafaull},
    {"ClipsMergedRows100", "tests/e2e/text-clips.json", true, 100, 9226, 0xbfdb589ce40a5e09ull},
    {"TurnsRows100", "tests/e2e/doc-turns.json", false, 100, 239745, 0x9d269c2bb4e69a12ull},
    {"TurnsMergedTenths", "tests/e2e/doc-turns.json", true, 0, 166182, 0x29ebc5571e1e4735ull},
    {"TableMergedRows100", "tests/e2e/doc-table.json", true, 100, 174771, 0xd78052df4235048cull},
    {"ViewerRows100", "tests/e2e/doc-viewer.json", false, 100, 172978, 0xc0fb8850a0e38872ull},
    {"ColumnsMergedTenths", "tests/e2e/doc-columns.json", true, 0, 98394, 0xbd2f3e7cfdd930fbull},
    {"LayoutMergedRows100", "tests/e2e/doc-layout.json", true, 100, 263178, 0x9758fc2d8504af9dull},
    {"LetterTenths", "tests/e2e/doc-letter.json", false, 0, 75753, 0x933452259ebeadf3ull},
};

void PrintTo(const TextBytesCase& c, std::ostream* os) { *os << c.name; }

class TextBandBytes : public testing::TestWithParam<TextBytesCase>
{
};

TEST_P(TextBandBytes, StayByteForByte)
{
    const TextBytesCase& c = GetParam();
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ReadPrintJobFile(std::string(VELLUM_SOURCE_DIR) + "/" + c.job, &job, &error)) << error;
    if (c.merged)
        job.documentName += u".pdf";
    vtest::TempDir dir;
    pdftest::RegisterHostZlib();
    PrintRunOptions options;
    options.setOutput = true;
    options.output = dir.Join("text.pdf");
    options.bandHeight = c.bandHeight;
    PrintResult printed = PlayPrintJob(job, options);
    ASSERT_EQ(printed.outcome, PrintOutcome::kWritten) << printed.error;
    const std::string path = PrintHostPath(printed.path);
    pdftest::ExpectQpdfClean(path);
    const std::string file = pdftest::ReadHostFile(path);
    ASSERT_FALSE(file.empty());
    if (!pdftest::ZlibMakesPinnedBytes())
        return;
    EXPECT_EQ(file.size(), c.bytes);
    EXPECT_EQ(pdftest::Fnv1a(file), c.hash) << "0x" << std::hex << pdftest::Fnv1a(file) << "ull";
}

INSTANTIATE_TEST_SUITE_P(Jobs, TextBandBytes, testing::ValuesIn(kTextBytesCases),
                         [](const testing::TestParamInfo<TextBytesCase>& info) { return info.param.name; });

}  // namespace
