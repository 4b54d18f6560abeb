// Text-run merging as a user meets it: a document named "Report.pdf" holds
// each run back until the next arrives, and squeezes it to end left of a
// successor that starts inside it on its line; "Report.PDF" draws every run
// as it comes. What draws the held run first (the path and raster hooks,
// the next run, the end of the page and of the document) and what does not
// (a glyph-index run), read back with pdftotext and qpdf.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/print/PrintJobReader.h"
#include "host/print/PrintSettings.h"
#include "host/unidrv/UnidrvHost.h"
#include "tests/e2e/text_band_ink.h"
#include "tests/e2e/text_pdf_support.h"
#include "tests/print/print_fixture.h"
#include "tests/render_plugin/content_pieces.h"

namespace {

using texttest::TextOp;

TextOp TextAt(const std::string& text, double x, double y)
{
    TextOp op;
    op.text = text;
    op.x = x;
    op.y = y;
    return op;
}

// "Hello" in 12-point Helvetica is 27.336 points long, with its space
// 30.672: World starts inside the word.
const TextOp kHello = TextAt("Hello ", 100, 100);
const TextOp kWorld = TextAt("World", 124, 100);

// The first word's box of each text, in pdftotext's reading order.
const texttest::Word* Find(const std::vector<texttest::Word>& words, const std::string& text)
{
    for (const texttest::Word& word : words) {
        if (word.text == text)
            return &word;
    }
    return nullptr;
}

// A content piece as "text:<shown string>" or its kind.
std::vector<std::string> Kinds(const std::string& pdf)
{
    std::vector<std::string> kinds;
    for (const std::string& piece : vtest::ContentPieces(pdf)) {
        size_t end = piece.find(") Tj");
        if (end == std::string::npos) {
            kinds.push_back(vtest::KindOf(piece));
            continue;
        }
        size_t start = piece.rfind('(', end);
        kinds.push_back("text:" + piece.substr(start + 1, end - start - 1));
    }
    return kinds;
}

class TextMerge : public vtest::PrintTest
{
protected:
    std::string PrintPdf(const std::string& document, const std::vector<std::vector<std::string>>& pages)
    {
        const std::string output = dir_.Join("merge" + std::to_string(++files_) + ".pdf");
        vtest::PrintRun run = Print(texttest::Job(document, pages), "--output '" + output + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        pdftest::ExpectQpdfClean(output);
        pdftest::ExpectMutoolRenders(output);
        return output;
    }

    int files_ = 0;
};

// Hello, then World starting inside it on the same line: merged, Hello is
// squeezed to end left of World; unmerged it runs into World. A run on
// another line is drawn as it was held, unsqueezed. The same on a line
// that crosses a band's edge (87.75 points down), whose runs every band
// it touches is handed.
TEST_F(TextMerge, AHeldRunEndsLeftOfItsSuccessorOnlyWhenMerging)
{
    pdftest::ExpectReadersPresent();
    const TextOp line = TextAt("Another line", 100, 130);
    TextOp acrossHello = kHello, acrossWorld = kWorld;
    acrossHello.y = acrossWorld.y = 84;
    const TextOp* pairs[2][2] = {{&kHello, &kWorld}, {&acrossHello, &acrossWorld}};
    for (const auto& pair : pairs) {
        const TextOp& hello = *pair[0];
        const TextOp& world = *pair[1];
        SCOPED_TRACE(hello.y);
        for (bool merge : {true, false}) {
            SCOPED_TRACE(merge ? "Report.pdf" : "Report.PDF");
            const std::string pdf = PrintPdf(merge ? "Report.pdf" : "Report.PDF",
                                             {{texttest::ToJson(hello), texttest::ToJson(world), texttest::ToJson(line)}});
            std::vector<texttest::Word> words = texttest::WordBoxes(pdf);
            ASSERT_EQ(words.size(), 4u);
            const texttest::Word* h = Find(words, "Hello");
            const texttest::Word* w = Find(words, "World");
            const texttest::Word* another = Find(words, "Another");
            ASSERT_TRUE(h && w && another);
            EXPECT_NEAR(h->xMin, 100, 0.01);
            EXPECT_NEAR(w->xMin, 124, 0.01);
            if (merge) {
                // Squeezed to end left of World (aimed at 5 device units
                // before it, with a margin for the measure's rounding).
                EXPECT_LT(h->xMax, w->xMin);
                EXPECT_EQ(texttest::TextLines(pdf), (std::vector<std::string>{"Hello World", "Another line"}));
            } else {
                EXPECT_NEAR(h->xMax, 100 + 27.336, 0.01) << "unmerged Hello runs into World";
            }
            // The run on the next line is not fitted to anything: it is
            // drawn at its own width (42.024 points), merged or not; the
            // fitted scale was Hello's alone.
            EXPECT_NEAR((another->xMax - another->xMin) / 42.024, 1.0, 0.002);
        }
    }
}

// A held run is fitted with its own width, in its own font at full width:
// it ends 5% short of the bounds it is squeezed into, whatever the font of
// its successor; the successor and the runs after it print at full width.
TEST_F(TextMerge, AFittedRunTakesItsOwnWidthAndKeepsItsScaleToItself)
{
    pdftest::ExpectReadersPresent();
    struct Case {
        const char* name;
        TextOp held;
        double heldWidth;  // "Hello " at 12 points, unscaled
        double heldWord;   // "Hello"
    };
    TextOp timesBold = kHello;
    timesBold.face = "Times New Roman";
    timesBold.weight = 700;
    const Case cases[] = {
        {"Arial", kHello, 30.672, 27.336},
        {"Times New Roman bold before Arial", timesBold, 30.336, 27.336},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextOp after = TextAt("Printed at its own width", 100, 130);
        const std::string pdf = PrintPdf("Report.pdf", {{texttest::ToJson(c.held), texttest::ToJson(kWorld),
                                                         texttest::ToJson(after)}});
        std::vector<texttest::Word> words = texttest::WordBoxes(pdf);
        const texttest::Word* h = Find(words, "Hello");
        const texttest::Word* w = Find(words, "World");
        const texttest::Word* printed = Find(words, "Printed");
        ASSERT_TRUE(h && w && printed);
        // Squeezed to end 5 device units before World: 22.75 points, less
        // the margin of 5%.
        const double bounds = (124 * 4 - 5 - 100 * 4) / 4.0;
        const double scale = (h->xMax - h->xMin) / c.heldWord;
        std::printf("%s: held run %.3f pt in bounds of %.3f pt (scale %.4f)\n", c.name, c.heldWidth * scale, bounds,
                    scale);
        EXPECT_NEAR(c.heldWidth * scale, bounds * 0.95, 0.05);
        // "World" (31.332 points) and "Printed" (38.016) at full width.
        EXPECT_NEAR(w->xMax - w->xMin, 31.332, 0.05);
        EXPECT_NEAR(printed->xMax - printed->xMin, 38.016, 0.05);
    }
}

// The ink columns of a box of points in both rasters, the offsets printed.
struct Columns {
    int vFirst = -1, vLast = -1, bFirst = -1, bLast = -1;
};
Columns ColumnsOf(const inktest::Printed& printed, const char* label, double left, double top, double right)
{
    const inktest::Box box{static_cast<int>(left * inktest::kPoint), static_cast<int>((top - 2) * inktest::kPoint),
                           static_cast<int>(right * inktest::kPoint), static_cast<int>((top + 16) * inktest::kPoint)};
    Columns c;
    inktest::InkColumns(printed.vector, box, &c.vFirst, &c.vLast);
    inktest::InkColumns(printed.bands, box, &c.bFirst, &c.bLast);
    std::printf("  %s: ink starts %+.2f pt, ends %+.2f pt from the bands'\n", label, (c.vFirst - c.bFirst) / 4.0,
                (c.vLast - c.bLast) / 4.0);
    return c;
}

// Hello, then World starting inside it, then a line below, against the
// bands of the same job: Hello starts where the bands start it and is
// squeezed by its fitted scale; World and the line below print at full
// width where the bands draw them, their text read back by both readers.
TEST(TextMergeLine, HelloAndWorldLieWhereTheBandsDrawThem)
{
    pdftest::ExpectReadersPresent();
    const std::vector<std::string> drawing = {texttest::ToJson(TextAt("Hello ", 100, 103)),
                                              texttest::ToJson(TextAt("World", 124, 103)),
                                              texttest::ToJson(TextAt("Another line", 100, 133))};
    for (LONG bandHeight : {0, 100}) {
        SCOPED_TRACE(bandHeight);
        std::printf("bands %ld:\n", static_cast<long>(bandHeight));
        vtest::TempDir dir;
        inktest::Printed printed;
        inktest::PrintJobText(texttest::Job("Hello.pdf", {drawing}), dir.Path(), "hello", bandHeight, &printed);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(texttest::TextLines(printed.pdf), (std::vector<std::string>{"Hello World", "Another line"}));
        EXPECT_EQ(inktest::MuPdfText(printed.pdf), "HelloWorldAnotherline");
        // Hello alone, left of World's start.
        const Columns hello = ColumnsOf(printed, "Hello", 95, 103, 124);
        EXPECT_LE(std::abs(hello.vFirst - hello.bFirst), inktest::kPoint);
        const double scale = (124 * 4 - 5 - 100 * 4) / 4.0 * 0.95 / 30.672;
        std::printf("  Hello's ink %.2f pt, the bands' %.2f pt up to World, fitted scale %.4f\n",
                    (hello.vLast - hello.vFirst) / 4.0, (hello.bLast - hello.bFirst) / 4.0, scale);
        const Columns world = ColumnsOf(printed, "World", 124, 103, 170);
        EXPECT_LE(std::abs(world.vLast - world.bLast), inktest::kPoint);
        const inktest::Box worldBox{124 * inktest::kPoint, 101 * inktest::kPoint, 170 * inktest::kPoint,
                                    119 * inktest::kPoint};
        EXPECT_EQ(inktest::CompareInk(printed.vector, printed.bands, worldBox, inktest::kPoint).apart, 0u);
        const Columns another = ColumnsOf(printed, "Another line", 95, 133, 200);
        EXPECT_LE(std::abs(another.vFirst - another.bFirst), inktest::kPoint);
        EXPECT_LE(std::abs(another.vLast - another.bLast), inktest::kPoint);
        const inktest::Box anotherBox{95 * inktest::kPoint, 131 * inktest::kPoint, 200 * inktest::kPoint,
                                      149 * inktest::kPoint};
        EXPECT_EQ(inktest::CompareInk(printed.vector, printed.bands, anotherBox, inktest::kPoint).apart, 0u);
        EXPECT_EQ(inktest::CompareInk(printed.bands, printed.vector, anotherBox, inktest::kPoint).apart, 0u);
    }
}

// A line of five held runs as a viewer prints one: the second starts
// inside the first's closing space, which the first's letters do not
// reach, so the first keeps its width; the others follow half a point
// apart. Against the bands of the same job, in bands of a tenth of the page
// and of 100 rows: every run has all its ink within a point of theirs.
TEST(TextMergeLine, HeldRunsLieWhereTheBandsDrawThem)
{
    pdftest::ExpectReadersPresent();
    // Widths at 12 points (Helvetica's, which the bands' face shares).
    struct Word {
        const char* text;
        double width;
    };
    const Word words[] = {{"Quarterly ", 52.680}, {"results ", 38.676}, {"of ", 13.344}, {"the ", 20.016},
                          {"region", 33.348}};
    std::vector<double> starts;
    std::vector<std::string> drawing;
    double x = 100;
    const double top = 103;
    for (size_t i = 0; i < 5; ++i) {
        starts.push_back(x);
        drawing.push_back(texttest::ToJson(TextAt(words[i].text, x, top)));
        // Into the first's space by 2 points; later half a point apart.
        x += words[i].width + (i == 0 ? -2 : 0.5);
    }
    for (LONG bandHeight : {0, 100}) {
        SCOPED_TRACE(bandHeight);
        vtest::TempDir dir;
        inktest::Printed printed;
        inktest::PrintJobText(texttest::Job("Line.pdf", {drawing}), dir.Path(), "line", bandHeight, &printed);
        if (::testing::Test::HasFatalFailure())
            return;
        EXPECT_EQ(texttest::TextLines(printed.pdf), (std::vector<std::string>{"Quarterly results of the region"}));
        EXPECT_EQ(inktest::MuPdfText(printed.pdf), "Quarterlyresultsoftheregion");
        for (size_t i = 0; i < 5; ++i) {
            const int left = static_cast<int>(starts[i] * inktest::kPoint);
            const int right = i + 1 < 5 ? static_cast<int>(starts[i + 1] * inktest::kPoint) : left + 60 * inktest::kPoint;
            const inktest::Box box{left, static_cast<int>((top - 2) * inktest::kPoint), right,
                                   static_cast<int>((top + 16) * inktest::kPoint)};
            int vFirst = 0, vLast = 0, bFirst = 0, bLast = 0;
            inktest::InkColumns(printed.vector, box, &vFirst, &vLast);
            inktest::InkColumns(printed.bands, box, &bFirst, &bLast);
            const inktest::InkApart vector = inktest::CompareInk(printed.vector, printed.bands, box, inktest::kPoint);
            const inktest::InkApart bands = inktest::CompareInk(printed.bands, printed.vector, box, inktest::kPoint);
            std::printf("bands %ld, run %zu \"%s\": ink starts %+.2f pt, ends %+.2f pt from the bands'; ink apart "
                        "%zu of %zu and %zu of %zu\n",
                        static_cast<long>(bandHeight), i + 1, words[i].text, (vFirst - bFirst) / 4.0,
                        (vLast - bLast) / 4.0, vector.apart, vector.ink, bands.apart, bands.ink);
            ASSERT_GE(vFirst, 0);
            ASSERT_GE(bFirst, 0);
            EXPECT_LE(std::abs(vFirst - bFirst), inktest::kPoint) << "run " << i + 1;
            EXPECT_LE(std::abs(vLast - bLast), inktest::kPoint) << "run " << i + 1;
            EXPECT_EQ(vector.apart, 0u) << "run " << i + 1;
            EXPECT_EQ(bands.apart, 0u) << "run " << i + 1;
        }
    }
}

// The pieces of the first page: each text piece "text:<shown string>",
// and every run of other pieces one "draw".
std::vector<std::string> TextAndDrawings(const std::string& pdf)
{
    std::vector<std::string> shown;
    for (const std::string& kind : Kinds(pdf)) {
        if (kind.compare(0, 5, "text:") == 0)
            shown.push_back(kind);
        else if (shown.empty() || shown.back() != "draw")
            shown.push_back("draw");
    }
    return shown;
}

// A held run is drawn before whatever a path or raster hook draws after it,
// and before the next run and its background; the end of the document
// draws the last; a glyph-index run's outlines come before the run held
// when it came.
TEST_F(TextMerge, WhatDrawsTheHeldRunFirst)
{
    pdftest::ExpectReadersPresent();
    const char* const after[] = {
        R"({"op": "fill-path", "path": [["rect", 300, 90, 40, 40]], "colour": "#000000"})",
        R"({"op": "stroke-path", "path": [["rect", 300, 140, 40, 40]], "colour": "#000000", "pen": {"width": 2}})",
        R"({"op": "stroke-and-fill-path", "path": [["rect", 300, 190, 40, 40]], "colour": "#000000",
            "stroke-colour": "#FF0000", "pen": {"width": 2}})",
        R"({"op": "line", "from": [300, 240], "to": [400, 250], "colour": "#000000"})",
        R"({"op": "fill-rect", "x": 300, "y": 290, "width": 40, "height": 40, "colour": "#FFFFFF"})",
    };
    std::vector<std::string> drawing;
    std::vector<std::string> merged, unmerged;
    int run = 0;
    auto held = [&](double y) {
        const std::string text = "Held " + std::to_string(++run);
        drawing.push_back(texttest::ToJson(TextAt(text, 100, y)));
        return "text:" + text;
    };
    // Each run lies inside one band (the tenths of the page), so that the
    // order shown is the hooks' alone: a run across a band edge is written
    // by the band of its baseline, after the band above has drawn its part.
    for (size_t i = 0; i < sizeof after / sizeof after[0]; ++i) {
        const std::string shown = held(100 + 45.0 * i);
        drawing.push_back(after[i]);
        for (auto* list : {&merged, &unmerged}) {
            list->push_back(shown);
            list->push_back("draw");
        }
    }
    // The next run draws the held one; a glyph-index run does not.
    const std::string sixth = held(400), seventh = held(450);
    TextOp glyphs = TextAt("ab", 100, 500);
    glyphs.extra = R"(, "glyph-index": true)";
    drawing.push_back(texttest::ToJson(glyphs));
    merged.insert(merged.end(), {sixth, "draw", seventh});
    unmerged.insert(unmerged.end(), {sixth, seventh, "draw"});
    // The next run's opaque rectangle, which reaches back over the held
    // run, covers it as in the bands: the held run comes before it.
    const std::string eighth = held(550);
    TextOp marked = TextAt("marked", 160, 550);
    marked.extra = R"(, "background": "#AED6F1", "opaque-rect": [120, 549, 90, 17])";
    drawing.push_back(texttest::ToJson(marked));
    for (auto* list : {&merged, &unmerged})
        list->insert(list->end(), {eighth, "draw", "text:marked"});

    EXPECT_EQ(TextAndDrawings(PrintPdf("Report.pdf", {drawing})), merged);
    EXPECT_EQ(TextAndDrawings(PrintPdf("Report.PDF", {drawing})), unmerged);
}

// The end of a page draws its held run on that page, not on the next.
TEST_F(TextMerge, TheEndOfThePageDrawsTheHeldRunOnItsPage)
{
    pdftest::ExpectReadersPresent();
    const std::string pdf = PrintPdf("Report.pdf", {{texttest::ToJson(TextAt("First page", 100, 100))},
                                                    {texttest::ToJson(TextAt("Second page", 100, 100))}});
    EXPECT_EQ(texttest::TextLines(pdf, false, 1, 1), (std::vector<std::string>{"First page"}));
    EXPECT_EQ(texttest::TextLines(pdf, false, 2, 2), (std::vector<std::string>{"Second page"}));
}

// Each document's name decides its merging when it starts, in a plug-in
// that stays loaded: the same page squeezes Hello under "Report.pdf" only.
TEST(TextMergeDocuments, EachStartOfADocumentDecidesItsMerging)
{
    pdftest::ExpectReadersPresent();
    vtest::TempDir dir;
    PrintJob job;
    std::string error;
    ASSERT_TRUE(ParsePrintJob(texttest::Job("", {{texttest::ToJson(kHello), texttest::ToJson(kWorld)}}), "job.json",
                              &job, &error))
        << error;
    UnidrvHostOptions options;
    options.moduleName = u"vellumdrv";
    options.paper = kUnidrvPaperA4;
    UnidrvHost host;
    ASSERT_EQ(host.Load(options), S_OK) << host.GetErrorText();
    const char16_t* names[] = {u"Report.pdf", u"Report.PDF", u"Report.pdf", u"Report.pdf.txt"};
    const bool squeezed[] = {true, false, true, false};
    for (size_t i = 0; i < 4; ++i) {
        const std::string output = dir.Join("doc" + std::to_string(i) + ".pdf");
        ASSERT_TRUE(PutPrintFileName(PrintWindowsPath(output)));
        ASSERT_TRUE(host.StartDoc(names[i], static_cast<DWORD>(i + 1)));
        ASSERT_EQ(host.PrintPage(job.pages[0].program), S_OK) << host.GetErrorText();
        ASSERT_TRUE(host.EndDoc());
        pdftest::ExpectQpdfClean(output);
        std::vector<texttest::Word> words = texttest::WordBoxes(output);
        const texttest::Word* h = Find(words, "Hello");
        ASSERT_TRUE(h) << i;
        EXPECT_EQ(h->xMax < 124, squeezed[i]) << i << ": Hello ends at " << h->xMax;
        EXPECT_EQ(texttest::TextLines(output).size(), 1u) << i;
    }
}

}  // namespace
