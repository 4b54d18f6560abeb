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
    {"ExampleTenths", "examples/4-text.json", false, 0, 152578, 0xec5e720c4ecb4483ull},
    {"ExampleMergedRows100", "examples/4-text.json", true, 100, 196503, 0x44f3dc990f555818ull},
    {"BackgroundsRows100", "tests/e2e/text-backgrounds.json", false, 100, 15784, 0x54fefffa7e5be95cull},
    {"BackgroundsMergedTenths", "tests/e2e/text-backgrounds.json", true, 0, 11170, 0x8fbbc470c9ac3480ull},
    {"RotatedRows100", "tests/e2e/text-rotated.json", false, 100, 52480, 0x154b7b14cdadebbbull},
    {"ClipsMergedRows100", "tests/e2e/text-clips.json", true, 100, 11780, 0x19b80a4a284a7f63ull},
    {"TurnsRows100", "tests/e2e/doc-turns.json", false, 100, 241596, 0x6fe8355d4e226f29ull},
    {"TurnsMergedTenths", "tests/e2e/doc-turns.json", true, 0, 168970, 0x3b4fa85f5948b039ull},
    {"TableMergedRows100", "tests/e2e/doc-table.json", true, 100, 176950, 0x5e17d0ae507d229aull},
    {"ViewerRows100", "tests/e2e/doc-viewer.json", false, 100, 173137, 0x6e11c61b1be8877full},
    {"ColumnsMergedTenths", "tests/e2e/doc-columns.json", true, 0, 124281, 0x3a4960fa09ff1991ull},
    {"LayoutMergedRows100", "tests/e2e/doc-layout.json", true, 100, 282150, 0xe93c913eca7dc164ull},
    {"LetterTenths", "tests/e2e/doc-letter.json", false, 0, 75742, 0xa77317b81697eb2eull},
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
