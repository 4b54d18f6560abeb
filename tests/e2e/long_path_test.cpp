// A drawing of 100,000 segments printed as vellum-print prints a job file
// (checked, then read page by page and played band by band): every segment
// reaches the PDF, which qpdf reads and pdftoppm renders. The path lies in
// the first band, so that it is recorded once.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "tests/pdf/pdf_support.h"
#include "tests/render_plugin/content_pieces.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kSegments = 100000;

// A filled comb: from the bottom left, a top edge whose points step right
// and alternate between y 30 and 40, down to the bottom right and closed:
// kSegments - 1 lines and the close. Every point differs from the one
// before, so none may be dropped.
std::string CombJob()
{
    std::string path = "[[\"move\", 50, 70]";
    const int teeth = kSegments - 2;
    char point[64];
    for (int k = 0; k < teeth; ++k) {
        std::snprintf(point, sizeof point, ", [\"line\", %.4f, %d]", 50 + 500.0 * k / (teeth - 1), k % 2 ? 40 : 30);
        path += point;
    }
    path += ", [\"line\", 550, 70], [\"close\"]]";
    return "{\"document\": \"Comb\", \"pages\": [{\"paper\": \"a4\", \"drawing\": [{\"op\": \"fill-path\", "
           "\"colour\": \"#FF0000\", \"path\": " +
           path + "}]}]}\n";
}

size_t CountOf(const std::string& text, const std::string& word)
{
    size_t count = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
        ++count;
    return count;
}

TEST(LongPaths, AHundredThousandSegmentsReachThePdfWhole)
{
    vtest::TempDir dir;
    const std::string jobPath = dir.Join("comb.json");
    {
        std::ofstream file(jobPath, std::ios::binary);
        file << CombJob();
        ASSERT_TRUE(file.good());
    }
    PrintJobHeader header;
    std::string error;
    ASSERT_TRUE(ScanPrintJobFile(jobPath, &header, &error)) << error;
    PrintRunOptions options;
    options.setOutput = true;
    options.output = dir.Join("comb.pdf");
    PrintJobSession session(options);
    ASSERT_TRUE(session.Start(header));
    EXPECT_TRUE(ReadPrintJobPages(
        jobPath, [&session](size_t, PrintJobPage& page) { return session.PrintPage(page); }, &error))
        << error;
    PrintResult printed = session.Finish();
    ASSERT_EQ(printed.outcome, PrintOutcome::kWritten) << printed.error;
    const std::string pdf = PrintHostPath(printed.path);
    pdftest::ExpectQpdfClean(pdf);

    std::vector<std::string> kinds;
    size_t lines = 0, moves = 0;
    for (const std::string& piece : vtest::ContentPieces(pdf)) {
        kinds.push_back(vtest::KindOf(piece));
        lines += CountOf(piece, " l ");
        moves += CountOf(piece, " m ");
    }
    EXPECT_EQ(kinds, std::vector<std::string>{"fill"});
    EXPECT_EQ(moves, 1u);
    EXPECT_EQ(lines, static_cast<size_t>(kSegments - 1));

    // Red below the teeth, white above them and below the comb.
    pdftest::Raster page = pdftest::RenderFirstPage(pdf);
    ASSERT_GT(page.width, 0);
    EXPECT_EQ(page.Pixel(300, 55), 0xFF0000);
    EXPECT_EQ(page.Pixel(49, 55), 0xFFFFFF);
    EXPECT_EQ(page.Pixel(300, 20), 0xFFFFFF);
    EXPECT_EQ(page.Pixel(300, 80), 0xFFFFFF);
}

}  // namespace
