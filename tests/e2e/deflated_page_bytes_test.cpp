// The deflated pages of a banded job keep their bytes: polygons filled,
// stroked, dashed and clipped across band edges, on two alike pages, played
// through vellumdrv at the default bands and in 100-row bands. Each file is
// pinned by its size and FNV-1a hash (recorded from the writer that
// deflated every piece afresh), and every deflated piece is zlib's own
// level-9 deflate of its bytes.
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

// A Letter page of 60 polygons of 3 to 14 segments, up to 160 points
// across, so that most cross a band edge, some several.
std::string PolygonJob()
{
    uint32_t seed = 1216;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    std::string drawing;
    for (int i = 0; i < 60; ++i) {
        double cx = 40 + next(2120) / 4.0, cy = 40 + next(2840) / 4.0;
        uint32_t segments = 3 + next(12);
        std::string path;
        for (uint32_t k = 0; k < segments; ++k) {
            double x = cx + (next(641) - 320.0) / 4.0, y = cy + (next(641) - 320.0) / 4.0;
            path += std::string(k ? R"(, ["line", )" : R"(["move", )") + std::to_string(x) + ", " +
                    std::to_string(y) + "]";
        }
        path += R"(, ["close"])";
        char colour[8];
        snprintf(colour, sizeof colour, "#%06X", static_cast<unsigned>(next(0x1000000)));
        if (!drawing.empty())
            drawing += ", ";
        switch (i % 4) {
        case 0:
            drawing += R"({"op": "fill-path", "path": [)" + path + R"(], "colour": ")" + colour + "\"}";
            break;
        case 1:
            drawing += R"({"op": "stroke-path", "path": [)" + path + R"(], "colour": ")" + colour +
                       R"(", "pen": {"width": 2.5, "join": "miter"}})";
            break;
        case 2:
            drawing += R"({"op": "stroke-path", "path": [)" + path + R"(], "colour": ")" + colour +
                       R"(", "pen": {"width": 1.5, "cap": "flat", "dash": [6, 3]}})";
            break;
        default:
            drawing += R"({"op": "fill-path", "path": [)" + path + R"(], "colour": ")" + colour +
                       R"(", "fill-mode": "winding", "clip": {"path": [["rect", )" + std::to_string(cx - 50) +
                       ", " + std::to_string(cy - 60) + R"(, 100, 120]]}})";
            break;
        }
    }
    const std::string page = R"({"paper": "letter", "drawing": [)" + drawing + "]}";
    return R"({"pages": [)" + page + ", " + page + "]}";
}

struct BandCase {
    const char* name;
    LONG bandHeight;
    size_t bytes;
    uint64_t hash;
};

const BandCase kBandCases[] = {
    {"DefaultBands", 0, 182453, 12168054782824953321ull},
    {"HundredRowBands", 100, 455311, 5384568390041740766ull},
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

class DeflatedPageBytes : public testing::TestWithParam<BandCase>
{
};

TEST_P(DeflatedPageBytes, StayByteForByte)
{
    const BandCase& c = GetParam();
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ParsePrintJob(PolygonJob(), "polygons.json", &job, &error)) << error;
    vtest::TempDir dir;
    pdftest::RegisterHostZlib();
    PrintRunOptions options;
    options.setOutput = true;
    options.output = dir.Join("polygons.pdf");
    options.bandHeight = c.bandHeight;
    PrintResult printed = PlayPrintJob(job, options);
    ASSERT_EQ(printed.outcome, PrintOutcome::kWritten) << printed.error;
    const std::string path = PrintHostPath(printed.path);
    pdftest::ExpectQpdfClean(path);
    const std::string file = pdftest::ReadHostFile(path);

    int pieces = 0;
    int missing = 0;
    for (int number = 1; missing < 8; ++number) {
        const std::string object = pdftest::ObjectText(file, number);
        if (object.empty()) {
            ++missing;
            continue;
        }
        missing = 0;
        if (object.find("stream\r\n") == std::string::npos)
            continue;
        SCOPED_TRACE(number);
        ASSERT_NE(object.find("/FlateDecode"), std::string::npos);
        const std::string packed = pdftest::StreamData(file, number);
        std::string piece;
        ASSERT_TRUE(pdftest::Inflate(packed, &piece));
        EXPECT_TRUE(packed == pdftest::DeflatedByZlib(piece)) << "piece " << piece.substr(0, 80);
        ++pieces;
    }
    EXPECT_GT(pieces, 400);
    // The pieces above stay checked under any zlib release.
    if (!pdftest::ZlibMakesPinnedBytes())
        return;
    EXPECT_EQ(file.size(), c.bytes);
    EXPECT_EQ(pdftest::Fnv1a(file), c.hash) << std::hex << pdftest::Fnv1a(file);
}

INSTANTIATE_TEST_SUITE_P(Jobs, DeflatedPageBytes, testing::ValuesIn(kBandCases),
                         [](const testing::TestParamInfo<BandCase>& info) { return info.param.name; });

}  // namespace
