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
#include "tests/pdf/pdf_support.h"
#include "tests/support/temp_dir.h"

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
    {"ExampleTenths", "examples/4-text.json", false, 0, 147230, 0xbf11b38afbc6f90eull},
    {"ExampleMergedRows100", "examples/4-text.json", true, 100, 194286, 0x8b1a0b52f9017797ull},
    {"BackgroundsRows100", "tests/e2e/text-backgrounds.json", false, 100, 14881, 0x20b248ef41bd5dd6ull},
    {"BackgroundsMergedTenths", "tests/e2e/text-backgrounds.json", true, 0, 11044, 0x6adfd743b50f12b3ull},
    {"RotatedRows100", "tests/e2e/text-rotated.json", false, 100, 39393, 0xfa49e0fc9479f17aull},
    {"ClipsMergedRows100", "tests/e2e/text-clips.json", true, 100, 9585, 0x8aa8dbb1eba2b35full},
    {"TurnsRows100", "tests/e2e/doc-turns.json", false, 100, 217529, 0xd7c2aa1db14b03cfull},
    {"TurnsMergedTenths", "tests/e2e/doc-turns.json", true, 0, 170504, 0xfd95f2bc76f21881ull},
    {"TableMergedRows100", "tests/e2e/doc-table.json", true, 100, 130902, 0xa9938ea5f6dbd1c4ull},
    {"ViewerRows100", "tests/e2e/doc-viewer.json", false, 100, 99051, 0xc7748ca26eebe722ull},
    {"ColumnsMergedTenths", "tests/e2e/doc-columns.json", true, 0, 66427, 0xce08aaf48e0afe6cull},
    {"LayoutMergedRows100", "tests/e2e/doc-layout.json", true, 100, 202172, 0xef79d1dd27427c0full},
    {"LetterTenths", "tests/e2e/doc-letter.json", false, 0, 46782, 0x657ccbfb3d06b6c0ull},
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
