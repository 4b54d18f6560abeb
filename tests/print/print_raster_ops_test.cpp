// The job format's raster operations: what a reader refuses, with which
// words and naming which page and operation; what a well-formed one
// becomes in the page program; and image files that cannot be read as the
// job's error naming the file.
#include <gtest/gtest.h>

#include <string>

#include "host/print/PrintJobReader.h"
#include "tests/print/bmp_fixture.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {


// The job's error ("" when it reads), its images named relative to the
// fixtures' folder.
std::string RasterOpError(const std::string& drawing, PrintJob* job = nullptr)
{
    // Lets callers that want only the error leave the job out.
    PrintJob local;
    std::string error;
    const std::string text = "{\"pages\": [{\"drawing\": [" + drawing + "]}]}";
    // The job's file name sits inside the BMP fixtures' folder, so an image the drawing names,
    // such as "im_24_9x6.bmp", is looked for there. "none.bmp" is one that cannot be read there.
    return ParsePrintJob(text, vtest::BmpFixture("job.json"), job ? job : &local, &error) ? "" : error;
}

// Each case has one wrong field. Besides its words, the error must place itself as the first
// drawing of page 1, followed by the operation in parentheses.
TEST(PrintRasterOps, WrongFieldsAreRefusedWithWhatIsWrong)
{
    const struct {
        const char* drawing;
        const char* says;
    } cases[] = {
        {R"({"op": "copy-bits", "x": 0, "y": 0})", "\"image\" must be the name of an image file"},
        {R"({"op": "copy-bits", "image": "none.bmp", "x": 0, "y": 0})", "cannot read the image"},
        {R"({"op": "copy-bits", "image": "refused_rle8_topdown.bmp", "x": 0, "y": 0})",
         "refused_rle8_topdown.bmp cannot be read: run-length rows cannot run top-down"},
        {R"({"op": "copy-bits", "image": "im_24_9x6.bmp", "x": 0, "y": 0, "source": [0, 0, 10, 6]})",
         "\"source\" must be [x, y, width, height] in whole pixels inside the image (9 x 6)"},
        {R"({"op": "copy-bits", "image": "im_24_9x6.bmp", "x": 0, "y": 0, "source": [0.5, 0, 1, 1]})",
         "\"source\" must be"},
        {R"({"op": "copy-bits", "image": "im_24_9x6.bmp", "x": 0, "y": 0, "width": 4})", "unknown field \"width\""},
        {R"({"op": "bit-blt", "x": 0, "y": 0, "width": 5, "height": 5, "rop": "SRCCOPY", "colour": "#000000"})",
         "the \"rop\" reads a source: it needs an \"image\""},
        {R"({"op": "bit-blt", "x": 0, "y": 0, "width": 5, "height": 5})",
         "the \"rop\" reads a pattern: it needs a \"brush\" or \"colour\""},
        {R"({"op": "bit-blt", "image": "im_24_9x6.bmp", "x": 0, "y": 0, "width": 5, "height": 5})",
         "the size is the source's"},
        {R"({"op": "bit-blt", "x": 0, "y": 0, "width": 5, "height": 5, "rop": "SRCMIX", "colour": "#000000"})",
         "\"rop\" must be a number from 0 to 255"},
        {R"({"op": "bit-blt", "x": 0, "y": 0, "width": 5, "height": 5, "rop": 256, "colour": "#000000"})",
         "\"rop\" must be a number"},
        {R"({"op": "bit-blt", "x": 0, "y": 0, "width": 0, "height": 5, "colour": "#000000"})",
         "\"width\" and \"height\" must be above 0"},
        {R"({"op": "bit-blt", "x": 0, "y": 0, "width": 0.1, "height": 5, "colour": "#000000"})",
         "\"width\" and \"height\" must be at least a device pixel"},
        {R"({"op": "stretch-blt", "image": "im_24_9x6.bmp", "x": 0, "y": 1e9, "width": 100, "height": 100})",
         "the destination must lie within 500000000 points of the page's top left corner"},
        {R"({"op": "alpha-blend", "image": "im_24_9x6.bmp", "x": -6e8, "y": 0, "width": 100, "height": 100})",
         "the destination must lie within 500000000 points"},
        {R"({"op": "stretch-blt", "image": "im_24_9x6.bmp", "x": 0, "y": 0, "width": 5, "height": 5, "mode": "fast"})",
         "\"mode\" must be"},
        {R"({"op": "stretch-blt", "image": "im_24_9x6.bmp", "x": 0, "y": 0, "width": 5, "height": 5, "rop": "PATCOPY"})",
         "it needs a \"brush\""},
        {R"({"op": "plg-blt", "image": "im_24_9x6.bmp", "corners": [[0, 0], [1, 0]]})", "\"corners\" must be"},
        {R"({"op": "alpha-blend", "image": "im_24_9x6.bmp", "x": 0, "y": 0, "width": 5, "height": 5, "alpha": 2})",
         "\"alpha\" must be from 0 to 1"},
        {R"({"op": "alpha-blend", "image": "im_24_9x6.bmp", "x": 0, "y": 0, "width": 5, "height": 5, "per-pixel": true})",
         "\"per-pixel\" needs an image with an alpha channel"},
        {R"({"op": "alpha-blend", "image": "rgb32_noalpha_4x3.bmp", "x": 0, "y": 0, "width": 5, "height": 5,
             "per-pixel": true})",
         "or a 32-bit BMP with an alpha mask or with fourth bytes that are not all 0"},
        {R"({"op": "transparent-blt", "image": "im_24_9x6.bmp", "x": 0, "y": 0, "width": 5, "height": 5})",
         "\"key\" must be a colour"},
        {R"({"op": "gradient-fill", "mode": "diagonal", "vertices": [[0, 0, "#000000"]], "mesh": [[0, 0]]})",
         "\"mode\" must be"},
        {R"({"op": "gradient-fill", "mode": "vertical", "vertices": [], "mesh": [[0, 0]]})", "\"vertices\" must be"},
        {R"({"op": "gradient-fill", "mode": "vertical", "vertices": [[0, 0, "red"]], "mesh": [[0, 0]]})",
         "every vertex must be [x, y, \"#RRGGBB\"]"},
        {R"({"op": "gradient-fill", "mode": "vertical", "vertices": [[0, 0, "#000000"]], "mesh": [[0, 1]]})",
         "numbers of vertices in the list"},
        {R"({"op": "gradient-fill", "mode": "triangles", "vertices": [[0, 0, "#000000"]], "mesh": [[0, 0]]})",
         "[a, b, c]"},
        {R"({"op": "paint", "colour": "#000000"})", "\"clip\" must give the area to paint"},
        {R"({"op": "paint", "clip": {"rects": [[0, 0, 5, 5]]}, "brush": {"hatch": "dots", "colour": "#000000"}})",
         "\"brush\": \"hatch\" must be"},
        {R"({"op": "paint", "clip": {"rects": [[0, 0, 5, 5]]}, "brush": {"pattern": "none.bmp"}})",
         "\"brush\": cannot read the image"},
        {R"({"op": "paint", "clip": {"rects": [[0, 0, 5, 5]]}, "brush": {"colour": "#000000", "size": 2}})",
         "\"brush\": unknown field \"size\""},
        {R"({"op": "fill-rect", "x": 0, "y": 0, "width": 5, "height": 5, "colour": "#000000", "brush": {"colour": "#000000"}})",
         "give \"colour\" or \"brush\", not both"},
        {R"({"op": "fill-path", "path": [["rect", 0, 0, 5, 5]], "brush": {"hatch": "cross"}})",
         "\"brush\": \"colour\" must be a colour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawing);
        const std::string error = RasterOpError(c.drawing);
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_NE(error.find("page 1, drawing 1 ("), std::string::npos) << error;
    }
}

TEST(PrintRasterOps, AnOperationBecomesItsDrawingCall)
{
    PrintJob job;
    // Eight operations on one page, each with its own fields, are read in the listed order into
    // ops[0] to ops[7].
    ASSERT_EQ(RasterOpError(R"({"op": "copy-bits", "image": "pal8_full_5x4.bmp", "x": 10, "y": 20, "source": [1, 1, 3, 2]},
        {"op": "bit-blt", "image": "im_24_9x6.bmp", "x": 1, "y": 2, "rop": "PATINVERT",
         "brush": {"hatch": "cross", "colour": "#FF0000"}},
        {"op": "stretch-blt", "image": "rle4_11x3.bmp", "x": 0, "y": 0, "width": 10, "height": 20, "rop": 102},
        {"op": "plg-blt", "image": "im_24_9x6.bmp", "corners": [[0, 0], [10, 1], [1, 10]], "mode": "halftone"},
        {"op": "alpha-blend", "image": "rgb32_alpha_4x3.bmp", "x": 0, "y": 0, "width": 4, "height": 3,
         "alpha": 0.5, "per-pixel": true},
        {"op": "transparent-blt", "image": "pal8_full_5x4.bmp", "x": 0, "y": 0, "width": 5, "height": 4,
         "key": "#000000"},
        {"op": "gradient-fill", "mode": "triangles", "vertices": [[0, 0, "#FF0000"], [10, 0, "#00FF00"],
         [0, 10, "#0000FF"]], "mesh": [[0, 1, 2]]},
        {"op": "paint", "clip": {"rects": [[1, 1, 4, 4]]}, "brush": {"pattern": "im_pal1_6x3.bmp"}, "mix": "xor-pen"})",
                      &job),
              "");
    ASSERT_EQ(job.pages.size(), 1u);
    const std::vector<UnidrvDrawOp>& ops = job.pages[0].program.GetOps();
    // Eight drawing items give eight ops, one each.
    ASSERT_EQ(ops.size(), 8u);
    EXPECT_EQ(ops[0].kind, UnidrvDrawKind::CopyBits);
    EXPECT_EQ(ops[0].raster.image->format, ULONG(BMF_8BPP));
    // Destinations become device units at four per point, so x 10 and y 20 give 40 and 80, and the
    // 3 by 2 source takes them to 43 and 82.
    EXPECT_EQ(ops[0].rect.left, 40);
    EXPECT_EQ(ops[0].rect.top, 80);
    EXPECT_EQ(ops[0].rect.right, 43);  // the source's size, one pixel a device unit
    EXPECT_EQ(ops[0].rect.bottom, 82);
    EXPECT_EQ(ops[0].raster.source.left, 1);
    EXPECT_EQ(ops[1].kind, UnidrvDrawKind::BitBlt);
    // A ROP3 is stored as a ROP4 with the same byte twice, so PATINVERT's 0x5A gives 0x5A5A;
    // bit-blt with an image and no size took the image's size.
    EXPECT_EQ(ops[1].raster.rop4, 0x5A5Au);
    EXPECT_FALSE(ops[1].raster.image) << "PATINVERT reads no source";
    // The cross hatch makes a hatched brush, not a solid one, stored as hatch style 4.
    EXPECT_FALSE(ops[1].brush.solid);
    EXPECT_EQ(ops[1].brush.hatch, 4u);
    EXPECT_EQ(ops[2].kind, UnidrvDrawKind::StretchBlt);
    // A rop given as a number is taken too: 102 is 0x66, so the ROP4 is 0x6666.
    EXPECT_TRUE(ops[2].raster.hasRop);
    EXPECT_EQ(ops[2].raster.rop4, 0x6666u);
    EXPECT_EQ(ops[2].raster.stretchMode, 1u);  // GDI's default
    EXPECT_EQ(ops[2].raster.image->format, ULONG(BMF_4BPP));
    // Corners stay in FIX units, 64 a point, so x 10 gives 640; "halftone" stores stretch mode 4.
    EXPECT_EQ(ops[3].raster.corners[1].x, 10 * 64);
    EXPECT_EQ(ops[3].raster.stretchMode, 4u);
    // Constant alpha 0.5 gives 128, and "per-pixel" sets AC_SRC_ALPHA.
    EXPECT_EQ(ops[4].raster.blend.SourceConstantAlpha, 128);
    EXPECT_EQ(ops[4].raster.blend.AlphaFormat, AC_SRC_ALPHA);
    EXPECT_EQ(ops[5].kind, UnidrvDrawKind::TransparentBlt);
    // A key the colour table lacks is one past the table: no index matches.
    EXPECT_EQ(ops[5].raster.transparentColour, ops[5].raster.image->palette.size());
    EXPECT_EQ(ops[6].raster.gradientMode, ULONG(GRADIENT_FILL_TRIANGLE));
    // Gradient channels are 16-bit, so "#00FF00" gives green 0xFF00; the mesh's one triangle is
    // stored as its three vertex numbers in a flat list.
    EXPECT_EQ(ops[6].raster.vertices[1].Green, 0xFF00);
    EXPECT_EQ(ops[6].raster.mesh.size(), 3u);
    EXPECT_EQ(ops[7].kind, UnidrvDrawKind::Paint);
    EXPECT_TRUE(ops[7].brush.pattern);
    // The mix holds xor-pen in both bytes.
    EXPECT_EQ(ops[7].mix, MIX(R2_XORPEN | (R2_XORPEN << 8)));
}

// Through vellum-print: an image that cannot be read stops the job before
// anything is written, with status 2 and the file's name.
TEST(PrintRasterOps, GradientVerticesFarOffThePaperAreHeldAtAMillionPoints)
{
    PrintJob job;
    ASSERT_EQ(RasterOpError(R"({"op": "gradient-fill", "mode": "triangles", "vertices": [[-1e9, 0, "#FF0000"],
        [6e8, -3e8, "#00FF00"], [250.25, 1e300, "#0000FF"]], "mesh": [[0, 1, 2]]})",
                            &job),
              "");
    // Vertex coordinates are device units, four to a point, held within a million points either
    // way. -1e9 and 1e300 stop at -4000000 and 4000000, 6e8 and -3e8 are held the same way, and
    // 250.25 points is 1001 units.
    const std::vector<TRIVERTEX>& v = job.pages[0].program.GetOps()[0].raster.vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].x, -4000000);
    EXPECT_EQ(v[0].y, 0);
    EXPECT_EQ(v[1].x, 4000000);
    EXPECT_EQ(v[1].y, -4000000);
    EXPECT_EQ(v[2].x, 1001);
    EXPECT_EQ(v[2].y, 4000000);
}

// JSON has one kind of number: 204 and 204.0 are the same, as a program
// that writes every number as a double writes them. A fraction, a sign or
// a number out of range is still refused.
TEST(PrintRasterOps, WholeNumbersWrittenWithAZeroFractionAreTakenAsThoseNumbers)
{
    // blt leaves "rop" open at the end of its text, and mesh leaves the mesh's second vertex open,
    // so each case supplies the number and closes the item.
    const std::string blt = R"({"op": "bit-blt", "image": "im_24_9x6.bmp", "x": 0, "y": 0, "rop": )";
    const std::string mesh = R"({"op": "gradient-fill", "mode": "horizontal", "vertices": [[0, 0, "#000000"],
        [5, 5, "#FFFFFF"]], "mesh": [[0, )";
    const char* const kRopRefused = "\"rop\" must be a number";
    const char* const kMeshRefused = "every \"mesh\" entry must be";
    // 204.0 and 2.04e2 are both 204, that is 0xCC, while -0 and 0.0 are 0. 204.5 has a fraction,
    // -204 has a sign, and 256.0 is past 255. With only two vertices, 2.0 names none of them and
    // 0.5 is a fraction.
    const struct {
        std::string drawing;
        const char* refused;  // null: read, with the number
        ULONG number;         // the ROP3, or the mesh's second vertex
    } cases[] = {
        {blt + "204.0}", nullptr, 0xCC},
        {blt + "2.04e2}", nullptr, 0xCC},
        {blt + "-0, \"colour\": \"#000000\"}", nullptr, 0x00},
        {blt + "0.0, \"colour\": \"#000000\"}", nullptr, 0x00},
        {blt + "204.5}", kRopRefused, 0},
        {blt + "-204}", kRopRefused, 0},
        {blt + "256.0}", kRopRefused, 0},
        {mesh + "1.0]]}", nullptr, 1},
        {mesh + "1e0]]}", nullptr, 1},
        {mesh + "2.0]]}", kMeshRefused, 0},
        {mesh + "0.5]]}", kMeshRefused, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawing);
        // A fresh job for each case, so a parsed op cannot come from an earlier case.
        PrintJob job;
        const std::string error = RasterOpError(c.drawing, &job);
        // A refused case checks only its words; its number is unused.
        if (c.refused) {
            EXPECT_NE(error.find(c.refused), std::string::npos) << error;
            continue;
        }
        ASSERT_EQ(error, "");
        const UnidrvDrawOp& op = job.pages[0].program.GetOps()[0];
        // The op's kind tells which number the case gave: a mesh of [0, n], or a rop whose byte is
        // doubled, so 0xCC becomes 0xCCCC.
        if (op.kind == UnidrvDrawKind::GradientFill)
            EXPECT_EQ(op.raster.mesh, (std::vector<ULONG>{0, c.number}));
        else
            EXPECT_EQ(op.raster.rop4, c.number | c.number << 8);
    }
}

TEST(PrintRasterOps, AnUnreadableImageIsAJobErrorNamingTheFile)
{
    vtest::TempDir dir("raster-ops");
    int ignored = 0;
    // The file starts as a BMP but ends after four bytes, too short to read.
    vtest::RunCommand("printf 'BM\\001\\002' > '" + dir.Join("broken.bmp") + "'", &ignored);
    const std::string job = dir.Join("job.json");
    // The job names the image relatively, so it is read from the job's own folder.
    vtest::RunCommand("printf '%s' '{\"document\": \"x\", \"pages\": [{\"drawing\": [{\"op\": \"stretch-blt\", "
                      "\"image\": \"broken.bmp\", \"x\": 0, \"y\": 0, \"width\": 9, \"height\": 9}]}]}' > '" +
                          job + "'",
                      &ignored);
    int status = -1;
    // stderr is merged into the output so the message can be searched.
    const std::string out = vtest::RunCommand(std::string(VELLUM_BINARY_DIR) + "/bin/vellum-print '" + job +
                                                  "' --output '" + dir.Join("x.pdf") + "' 2>&1",
                                              &status);
    EXPECT_EQ(status, 2) << out;
    // The message names the page, the drawing and the operation, and gives the image by its full
    // path under the job's folder.
    EXPECT_NE(out.find("page 1, drawing 1 (stretch-blt): the image " + dir.Join("broken.bmp") + " cannot be read"),
              std::string::npos)
        << out;
    // ls prints nothing when x.pdf does not exist, so the job stopped before writing any output.
    EXPECT_EQ(vtest::RunCommand("ls '" + dir.Join("x.pdf") + "' 2>/dev/null", &ignored), "");
}

}  // namespace
