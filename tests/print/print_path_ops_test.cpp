// The job format's path operations: what a reader refuses, and with which
// words; and what a well-formed path operation becomes in the page program.
#include <gtest/gtest.h>

#include <string>

#include "host/print/PrintJobReader.h"

namespace {

// Wraps the drawing items in a one-page job and parses it, then throws the parsed job away. The
// result is "" when the job reads, or the reader's error otherwise.
std::string PathOpError(const std::string& drawing)
{
    PrintJob job;
    std::string error;
    const std::string text = "{\"pages\": [{\"drawing\": [" + drawing + "]}]}";
    return ParsePrintJob(text, "job.json", &job, &error) ? "" : error;
}

// Each case needs only its quoted words somewhere in the error, so the text around them may
// differ.
TEST(PrintPathOps, WrongFieldsAreRefusedWithWhatIsWrong)
{
    const struct {
        const char* drawing;
        const char* says;
    } cases[] = {
        {R"({"op": "fill-path", "path": [["line", 1, 2]], "colour": "#000000"})",
         "segment 1 of \"path\" comes before the path's first \"move\""},
        {R"({"op": "fill-path", "path": [["move", 1]], "colour": "#000000"})", "segment 1 of \"path\" must be"},
        {R"({"op": "fill-path", "path": [["rect", 0, 0, -1, 4]], "colour": "#000000"})",
         "width and height must not be negative"},
        {R"({"op": "fill-path", "path": [], "colour": "#000000"})", "\"path\" must be a list of segments"},
        {R"({"op": "fill-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "fill-mode": "even"})",
         "\"fill-mode\" must be"},
        {R"({"op": "fill-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "alpha": 0})",
         "\"alpha\" must be above 0 and at most 1"},
        {R"({"op": "fill-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "mix": "and"})",
         "\"mix\" must be"},
        {R"({"op": "stroke-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "pen": {"dash": [1, 2]}})",
         "a \"dash\" needs a \"width\""},
        // Values past the limits are named with the limits, not as too small.
        {R"({"op": "stroke-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "pen": {"width": 1e9}})",
         "\"width\" must be from 0 to 1000000 points"},
        {R"({"op": "stroke-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "pen": {"width": -1}})",
         "\"width\" must be from 0 to 1000000 points"},
        {R"({"op": "stroke-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "pen": {"miter-limit": 1e9}})",
         "\"miter-limit\" must be from 1 to 1000000"},
        {R"({"op": "stroke-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000",
            "pen": {"width": 1, "dash": [1, 1e7]}})",
         "every \"dash\" length must be above 0 and at most 1000000 points"},
        {R"({"op": "stroke-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "pen": {"cap": "butt"}})",
         "\"cap\" must be"},
        {R"({"op": "stroke-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "pen": {"size": 1}})",
         "\"pen\": unknown field \"size\""},
        {R"({"op": "stroke-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "pen": {"width": "2"}})",
         "\"pen\": \"width\" must be a number"},
        {R"({"op": "stroke-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "pen": {"miter-limit": null}})",
         "\"pen\": \"miter-limit\" must be a number"},
        {R"({"op": "stroke-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "clip": {"rects": [[0, 0, 1]]}})",
         "every rectangle must be [x, y, width, height]"},
        {R"({"op": "fill-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "clip": {"path": [["line", 1, 2]]}})",
         "\"clip\": segment 1 of \"path\" comes before the path's first \"move\""},
        {R"({"op": "fill-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000", "clip": {"path": []}})",
         "\"clip\": \"path\" must be a list of segments"},
        {R"({"op": "stroke-and-fill-path", "path": [["rect", 0, 0, 1, 1]], "colour": "#000000"})",
         "\"stroke-colour\" must be a colour"},
        {R"({"op": "line", "from": [0, 0], "to": [1], "colour": "#000000"})", "\"to\" must be [x, y]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawing);
        const std::string error = PathOpError(c.drawing);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

// A clip's rectangles are a region's, which never overlap: the page image
// drew the overlap of two once per rectangle, the PDF once.
TEST(PrintPathOps, OverlappingClipRectanglesAreRefusedAndTouchingOnesTaken)
{
    // Rectangles are [x, y, width, height], and an overlap needs shared area. Sharing an edge or a
    // corner, or having zero width or height, is taken. Every pair is checked, not only
    // neighbours: in the third case the first and third overlap with the second between them, and
    // in the fifth [50, 0, 10, 100] and [0, 40, 100, 10] share 50..60 by 40..50. The error names
    // the lower number first.
    const struct {
        const char* rects;
        const char* says;  // "" when taken
    } cases[] = {
        {"[[0, 0, 10, 10], [5, 5, 10, 10]]", "\"clip\": rectangles 1 and 2 overlap"},
        {"[[0, 0, 10, 10], [0, 0, 10, 10]]", "rectangles 1 and 2 overlap"},
        {"[[0, 0, 10, 10], [20, 20, 5, 5], [2, 2, 1, 1]]", "rectangles 1 and 3 overlap"},
        {"[[0, 10, 30, 10], [10, 0, 10, 30]]", "rectangles 1 and 2 overlap"},
        {"[[50, 0, 10, 100], [0, 0, 10, 10], [0, 20, 10, 10], [0, 40, 100, 10]]", "rectangles 1 and 4 overlap"},
        {"[[0, 0, 10, 10], [10, 0, 10, 10], [0, 10, 20, 10]]", ""},
        {"[[0, 0, 10, 10], [0, 0, 0, 10], [3, 3, 4, 0]]", ""},
        {"[[0, 0, 5, 5], [5, 5, 5, 5], [0, 5, 5, 5], [5, 0, 5, 5]]", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rects);
        // The drawing fills a 9 by 9 rectangle and clips it to the case's rectangles.
        const std::string error = PathOpError(std::string(R"({"op": "fill-path", "path": [["rect", 0, 0, 9, 9]], )") +
                                              R"("colour": "#000000", "clip": {"rects": )" + c.rects + "}}");
        // An empty expected text marks a clip that must be taken, so the error itself must then be
        // empty.
        if (*c.says)
            EXPECT_NE(error.find(c.says), std::string::npos) << error;
        else
            EXPECT_EQ(error, "");
    }
}

TEST(PrintPathOps, APathOperationBecomesItsDrawingCall)
{
    PrintJob job;
    std::string error;
    // One stroke-path with every field set: a figure of move, curve and close, then a rectangle
    // that starts a second figure.
    const std::string text = R"({"pages": [{"drawing": [
        {"op": "stroke-path", "path": [["move", 1, 2], ["curve", 3, 4, 5, 6, 7, 8], ["close"], ["rect", 0, 0, 2, 1]],
         "colour": "#102030", "alpha": 0.5, "mix": "not-copy-pen",
         "pen": {"width": 2.5, "cap": "square", "join": "bevel", "miter-limit": 3, "dash": [4, 2], "start-gap": true},
         "clip": {"rects": [[1, 1, 10, 10]]}}]}]})";
    ASSERT_TRUE(ParsePrintJob(text, "job.json", &job, &error)) << error;
    // The one drawing item becomes exactly one op.
    ASSERT_EQ(job.pages[0].program.GetOps().size(), 1u);
    const UnidrvDrawOp& op = job.pages[0].program.GetOps()[0];
    EXPECT_EQ(op.kind, UnidrvDrawKind::StrokePath);
    ASSERT_EQ(op.path.Figures().size(), 2u);
    // Points to FIX: 64 a point.
    EXPECT_EQ(op.path.Figures()[0].start.x, 64);
    // The curve's third point is (7, 8), and 8 points times 64 gives 512.
    EXPECT_EQ(op.path.Figures()[0].runs[0].points[2].y, 8 * 64);
    EXPECT_TRUE(op.path.Figures()[0].closed);
    // "#102030" is read as red 0x10, green 0x20 and blue 0x30, and stored with red in the low
    // byte, as a COLORREF keeps it.
    EXPECT_EQ(op.strokeBrush.colour, 0x302010u);
    // Alpha 0.5 gives 128 out of 255.
    EXPECT_EQ(op.strokeBrush.opacity, 128);
    // The mix holds the same ROP2 in both its bytes, foreground and background.
    EXPECT_EQ(op.mix, static_cast<MIX>(R2_NOTCOPYPEN | (R2_NOTCOPYPEN << 8)));
    EXPECT_TRUE(op.pen.geometric);
    // Pen widths are in device units, four to a point here: 2.5 points give 10, and the dash of 4
    // gives 16.
    EXPECT_FLOAT_EQ(op.pen.width, 10.0f);
    EXPECT_EQ(op.pen.endCap, static_cast<ULONG>(ENDCAP_SQUARE));
    EXPECT_EQ(op.pen.join, static_cast<ULONG>(JOIN_BEVEL));
    EXPECT_FLOAT_EQ(op.pen.miterLimit, 3.0f);
    ASSERT_EQ(op.pen.style.size(), 2u);
    EXPECT_FLOAT_EQ(op.pen.style[0].e, 16.0f);
    EXPECT_TRUE(op.pen.startGap);
    EXPECT_EQ(op.clip.kind, UnidrvClipKind::Rects);
    ASSERT_EQ(op.clip.rects.size(), 1u);
    // The clip [1, 1, 10, 10] ends at 1 + 10 = 11 points, which is 44 device units.
    EXPECT_EQ(op.clip.rects[0].right, 44);
}

}  // namespace
