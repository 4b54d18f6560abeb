// What the path hooks record of whole jobs played band by band through
// vellumdrv: a drawing in every band it touches, clipped to that band; a
// drawing with an exclusive or, or a brush fill that is not white, is the
// band's image of it; a raster-page job is one image of the page.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/print/PrintJobPlayer.h"
#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "tests/pdf/pdf_support.h"
#include "tests/render_plugin/content_pieces.h"
#include "tests/support/temp_dir.h"

namespace {

struct HookCase {
    const char* name;
    const char* drawing;  // the page's drawing operations
    bool raster;
    std::vector<std::string> kinds;
};

// An A4 page in ten bands of 337 rows (84.25 points).
const HookCase kCases[] = {
    {"a fill inside one band is one piece",
     R"({"op": "fill-path", "path": [["rect", 100, 10, 50, 50]], "colour": "#FF0000"})", false, {"fill"}},
    {"a fill across a band edge is recorded in both bands, each clipped",
     R"({"op": "fill-path", "path": [["rect", 100, 60, 50, 50]], "colour": "#FF0000"})", false,
     {"q", "clip", "fill", "Q", "q", "clip", "fill", "Q"}},
    {"a line in its own colour",
     R"({"op": "line", "from": [10, 20], "to": [200, 30], "colour": "#0000FF"})", false, {"stroke"}},
    {"an exclusive or is the band image of its clip",
     R"({"op": "fill-path", "path": [["rect", 100, 10, 50, 50]], "colour": "#FF0000", "mix": "xor-pen"})", false,
     {"image"}},
    {"an exclusive or across a band edge is an image in each band",
     R"({"op": "fill-path", "path": [["rect", 100, 60, 50, 50]], "colour": "#FF0000", "mix": "xor-pen"})", false,
     {"image", "image"}},
    {"a white brush fill is a white rectangle",
     R"({"op": "fill-rect", "x": 100, "y": 10, "width": 50, "height": 50, "colour": "#FFFFFF"})", false, {"fill"}},
    {"a coloured brush fill is the band image",
     R"({"op": "fill-rect", "x": 100, "y": 10, "width": 50, "height": 50, "colour": "#FF0000"})", false,
     {"image"}},
    {"a raster-page job records no vectors, only the page image",
     R"({"op": "stroke-path", "path": [["rect", 100, 10, 50, 50]], "colour": "#FF0000", "pen": {"width": 2}})", true,
     {"image"}},
};

void PrintTo(const HookCase& c, std::ostream* os) { *os << c.name; }

class HookRecording : public testing::TestWithParam<HookCase>
{
};

TEST_P(HookRecording, PiecesOfAWholeJob)
{
    const HookCase& c = GetParam();
    PrintJob job;
    std::string error;
    const std::string text = std::string(R"({"pages": [{"paper": "a4", "drawing": [)") + c.drawing + "]}]}";
    ASSERT_TRUE(ParsePrintJob(text, "job.json", &job, &error)) << error;
    vtest::TempDir dir;
    pdftest::RegisterHostZlib();
    PrintRunOptions options;
    options.setOutput = true;
    options.output = dir.Join("hooks.pdf");
    options.raster = c.raster;
    PrintResult printed = PlayPrintJob(job, options);
    ASSERT_EQ(printed.outcome, PrintOutcome::kWritten) << printed.error;
    const std::string pdf = PrintHostPath(printed.path);
    pdftest::ExpectQpdfClean(pdf);
    std::vector<std::string> kinds;
    std::string all;
    for (const std::string& piece : vtest::ContentPieces(pdf)) {
        kinds.push_back(vtest::KindOf(piece));
        all += piece;
    }
    EXPECT_EQ(kinds, c.kinds) << all;
}

INSTANTIATE_TEST_SUITE_P(Jobs, HookRecording, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<HookCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

}  // namespace
