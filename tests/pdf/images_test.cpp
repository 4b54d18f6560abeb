// Images as XObjects: the JPEG marker scanner on small marker streams; the
// image objects and placement pieces by exact bytes (names over the whole
// document, defaults, the flip, Flate and plain RGB, soft masks); the
// faults once found (RGB byte counts that do not match the size, CMYK JPEG,
// frames readers do not decode (12 bits, lossless, no height, 2 components),
// the flip with default sizes); and real readers over the files: qpdf,
// pdfimages and pdftoppm.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/LNullProgress.h"
#include "imaging/LPixelWriteIterator.h"
#include "pdf/JpegScanner.h"
#include "pdf/PdfWriter.h"
#include "pdf_support.h"
#include "tests/support/child_process.h"
#include "winplat/errors.h"
#include "winplat/testing.h"

namespace {

using pdftest::ObjectText;
using pdftest::OutputFile;
using pdftest::ReadHostFile;
using pdftest::StreamData;

// Narrows each int to a byte, so byte lists can mix hex numbers and character literals without
// casts; a value above 255 keeps only its low 8 bits.
std::vector<uint8_t> ByteList(std::initializer_list<int> values)
{
    std::vector<uint8_t> b;
    for (int v : values)
        b.push_back(uint8_t(v));
    return b;
}

// A JPEG made by ImageMagick from a gradient: "rgb", "gray" or "cmyk".
std::string MakeJpeg(const std::string& kind, int width, int height)
{
    // The -size argument as width "x" height; 12 and 7 give "12x7".
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Any kind other than "gray" or "cmyk" adds no option and gives the default RGB gradient.
    std::string options = kind == "gray" ? "-colorspace Gray" : kind == "cmyk" ? "-colorspace CMYK" : "";
    int status = -1;
    // stderr is discarded, so the returned string holds only what convert writes to stdout, the
    // JPEG itself; status receives the exit code.
    std::string jpeg = vtest::RunCommand("/usr/bin/convert -size " + size + " gradient:red-blue " + options +
                                             " -quality 90 jpg:- 2>/dev/null",
                                         &status);
    // EXPECT rather than ASSERT: a failed run records a failure but still returns whatever was
    // captured, possibly nothing, and the caller goes on with it.
    EXPECT_EQ(status, 0);
    return jpeg;
}

// Views the string's bytes as uint8_t for the writer's byte-pointer calls; the pointer is valid
// only while the string lives unchanged.
const uint8_t* Data(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

// The body of the page object, found as the last "/Type/Page " object.
std::string PageObject(const std::string& file)
{
    // rfind takes the last page object, so in a file of several pages this is the final page; the
    // body stops before the next "endobj".
    size_t at = file.rfind("<</Type/Page ");
    // Without a page object the result is empty, so a caller's find gives npos and its EXPECT
    // fails rather than the test crashing.
    return at == std::string::npos ? "" : file.substr(at, file.find("endobj", at) - at);
}

}  // namespace

// ---- The JPEG scanner ------------------------------------------------------

TEST(JpegScanner, ReadsTheFirstFrameHeaderOnly)
{
    // components -1 marks a case whose scan must fail; width and height then go unchecked.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int width, height, components;
        bool adobe;
    } cases[] = {
        {"baseline after APP0", ByteList({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 1, 2, 0xFF, 0xC0, 0, 11, 8, 0, 6, 0, 9, 3}), 9, 6,
         3, false},
        {"progressive (SOF2)", ByteList({0xFF, 0xD8, 0xFF, 0xC2, 0, 11, 8, 0, 2, 0, 3, 1}), 3, 2, 1, false},
        {"fill bytes before the marker", ByteList({0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xC1, 0, 11, 8, 0, 2, 0, 3, 4}), 3, 2, 4,
         false},
        {"DHT (C4) is skipped, not a frame", ByteList({0xFF, 0xD8, 0xFF, 0xC4, 0, 3, 9, 0xFF, 0xC0, 0, 11, 8, 0, 1, 0, 1, 3}),
         1, 1, 3, false},
        {"Adobe APP14 before a CMYK frame",
         ByteList({0xFF, 0xD8, 0xFF, 0xEE, 0, 14, 'A', 'd', 'o', 'b', 'e', 0, 100, 0, 0, 0, 0, 2, 0xFF, 0xC0, 0, 11, 8, 0,
                4, 0, 5, 4}),
         5, 4, 4, true},
        {"no SOI", ByteList({0xFF, 0xD9, 0xFF, 0xC0, 0, 11, 8, 0, 1, 0, 1, 3}), 0, 0, -1, false},
        {"SOS before any frame", ByteList({0xFF, 0xD8, 0xFF, 0xDA, 0, 2, 0xFF, 0xC0, 0, 11, 8, 0, 1, 0, 1, 3}), 0, 0, -1,
         false},
        {"a frame of 0 components, then EOI", ByteList({0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 1, 0, 1, 0, 0xFF, 0xD9}), 1,
         1, 0, false},
        {"the data ends inside the frame header", ByteList({0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0}), 0, 0, -1, false},
        {"a segment length past the end", ByteList({0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xFF, 1}), 0, 0, -1, false},
        {"empty", ByteList({}), 0, 0, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JpegScanner scanner;
        // Scan takes a pointer and a length and reports only the first frame header it reaches.
        const JpegFrameInfo info = scanner.Scan(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(info.components, c.components);
        // Size is compared only when a frame was found; a failed scan's width and height are left
        // unchecked.
        if (c.components >= 0) {
            EXPECT_EQ(info.width, c.width);
            EXPECT_EQ(info.height, c.height);
        }
        // adobeInverted is checked in every case, so each failed scan must report false.
        EXPECT_EQ(info.adobeInverted, c.adobe);
    }
    JpegScanner scanner;
    // A null pointer with a nonzero length must be refused as a failed scan rather than read.
    EXPECT_EQ(scanner.Scan(nullptr, 10).components, -1);
}

// ScanFile is static and reads the JPEG from a path rather than from memory.
TEST(JpegScanner, ScansAFileAndAnswersMinusOneForAMissingOne)
{
    const std::string jpeg = MakeJpeg("rgb", 12, 7);
    OutputFile file = pdftest::MakeOutputFile("scan.jpg");
    int made = -1;
    // Creates the directory part of the host path, everything before the last '/', so fopen can
    // create the file; the status is not checked.
    vtest::RunCommand("mkdir -p '" + file.hostPath.substr(0, file.hostPath.rfind('/')) + "'", &made);
    // The file is written through the host path but scanned through windowsPath, the same file as
    // the writer's side names it.
    FILE* f = fopen(file.hostPath.c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(jpeg.data(), 1, jpeg.size(), f);
    fclose(f);
    const JpegFrameInfo info = JpegScanner::ScanFile(file.windowsPath.c_str());
    EXPECT_EQ(info.width, 12);
    EXPECT_EQ(info.height, 7);
    EXPECT_EQ(info.components, 3);
    // A path that does not exist gives components -1 rather than an error or exception.
    EXPECT_EQ(JpegScanner::ScanFile(u"C:\\missing.jpg").components, -1);
}

// ---- Image objects and placements by their bytes ----------------------------

TEST(DocumentImages, JpegBytesAreCopiedUnderNamesThatRunOverTheDocument)
{
    const std::string jpeg = MakeJpeg("rgb", 10, 8);
    OutputFile out = pdftest::MakeOutputFile("jpeg.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);  // 612 x 792, no zlib
        document.BeginPage();
        // x 100 and y 50 are measured from the top of the page; the image is 40 by 30 points.
        document.DrawJpegBytes(Data(jpeg), jpeg.size(), 100, 50, 40, 30);
        document.EndPage();
        document.BeginPage();
        // Zero width and height take the JPEG's pixel size, 10 by 8.
        document.DrawJpegBytes(Data(jpeg), jpeg.size(), 0, 0, 0, 0);  // pixel size
        document.EndPage();
    }
    // The pieces below put the lower-left corner at page height minus y minus height: 791 - 50 -
    // 30 = 711 on page one, 791 - 0 - 8 = 783 on page two.
    const std::string file = ReadHostFile(out.hostPath);
    // Objects are numbered in order of writing: image 1, content piece 2, page 3. The JPEG is
    // copied unchanged under DCTDecode with Length equal to its byte count.
    EXPECT_EQ(ObjectText(file, 1), "<</Type /XObject /Subtype /Image /Width 10 /Height 8 /ColorSpace /DeviceRGB "
                                   "/BitsPerComponent 8 /Length " +
                                       std::to_string(jpeg.size()) + " /Filter /DCTDecode>>\r\nstream\r\n" + jpeg +
                                       "\r\nendstream");
    // Letter at 72 dpi is 612 x 791 points in the paper table.
    EXPECT_EQ(StreamData(file, 2), "q\r\n1 0 0 1 100 711 cm\r\n40 0 0 30 0 0 cm\r\n/IMG_000001 Do\r\nQ\r\n");
    // The page maps the name to object 1, and ImageC appears because the image is colour.
    EXPECT_NE(ObjectText(file, 3).find("/ProcSet [/PDF /ImageC ] /XObject << /IMG_000001 1 0 R >> "), std::string::npos);
    // The same JPEG on page two is written again as object 4, not shared with page one, and its
    // name counter goes on to IMG_000002.
    EXPECT_EQ(StreamData(file, 4), jpeg);
    // Default sizes: the flip subtracts the height used, 8.
    EXPECT_EQ(StreamData(file, 5), "q\r\n1 0 0 1 0 783 cm\r\n10 0 0 8 0 0 cm\r\n/IMG_000002 Do\r\nQ\r\n");
    // Page two repeats page one's pattern, image 4, piece 5, page 6, with the name running over
    // the whole document.
    EXPECT_NE(ObjectText(file, 6).find("/IMG_000002 4 0 R"), std::string::npos);
    pdftest::ExpectQpdfClean(out.hostPath);
}

TEST(DocumentImages, JpegColourSpacesFollowTheComponents)
{
    // Each kind is paired with the image dictionary text and the page ProcSet expected; CMYK gets
    // a Decode array inverting every channel and no ImageB or ImageC entry.
    const struct {
        const char* kind;
        const char* space;
        const char* procSet;
    } cases[] = {
        {"gray", "/ColorSpace /DeviceGray /BitsPerComponent", "/ProcSet [/PDF /ImageB ]"},
        {"rgb", "/ColorSpace /DeviceRGB /BitsPerComponent", "/ProcSet [/PDF /ImageC ]"},
        {"cmyk", "/ColorSpace /DeviceCMYK /Decode [1 0 1 0 1 0 1 0] /BitsPerComponent", "/ProcSet [/PDF ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string jpeg = MakeJpeg(c.kind, 16, 16);
        OutputFile out = pdftest::MakeOutputFile(std::string("space-") + c.kind + ".pdf");
        {
            PdfWriter document(out.windowsPath.c_str(), 1);
            document.BeginPage();
            // The image fills a 612 by 792 rectangle from the origin, so the rendered page's
            // centre (306, 396) falls halfway across and down the 16 by 16 source.
            document.DrawJpegBytes(Data(jpeg), jpeg.size(), 0, 0, 612, 792);
            document.EndPage();
        }
        const std::string file = ReadHostFile(out.hostPath);
        // Only the first 200 characters are printed on failure, since the object runs on into
        // binary stream data.
        EXPECT_NE(ObjectText(file, 1).find(c.space), std::string::npos) << ObjectText(file, 1).substr(0, 200);
        // PageObject takes the last page, here the only one.
        EXPECT_NE(PageObject(file).find(c.procSet), std::string::npos);
        pdftest::ExpectQpdfClean(out.hostPath);
        // The page shows what ImageMagick shows of the JPEG: an inverted
        // CMYK would come out as its negative.
        pdftest::Raster page = pdftest::RenderFirstPage(out.hostPath);
        ASSERT_EQ(page.width, 612);
        int status = -1;
        // The reference is the same gradient written by convert as raw 8-bit RGB, 16 * 16 * 3 =
        // 768 bytes; the cmyk kind gets no colour-space option, so its reference is the RGB
        // gradient before conversion.
        const std::string expected = vtest::RunCommand(
            std::string("/usr/bin/convert -size 16x16 gradient:red-blue ") +
                (std::string(c.kind) == "gray" ? "-colorspace Gray " : "") + "-depth 8 rgb:- 2>/dev/null",
            &status);
        ASSERT_EQ(expected.size(), 16u * 16u * 3u);
        const long centre = page.Pixel(306, 396);  // source pixel (8, 8)
        // (8 * 16 + 8) * 3 = 408 is the offset of row 8, column 8 in row-major RGB.
        const uint8_t* e = reinterpret_cast<const uint8_t*>(expected.data()) + (8 * 16 + 8) * 3;
        // Poppler's CMYK to RGB is not ImageMagick's; the negative would be
        // off by more than 100 in every channel.
        const int tolerance = std::string(c.kind) == "cmyk" ? 64 : 24;
        // Pixel packs red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, as these shifts
        // take them apart; each channel must lie within the tolerance of the reference.
        EXPECT_NEAR((centre >> 16) & 0xFF, e[0], tolerance);
        EXPECT_NEAR((centre >> 8) & 0xFF, e[1], tolerance);
        EXPECT_NEAR(centre & 0xFF, e[2], tolerance);
    }
}

TEST(DocumentImages, DataThatIsNotJpegPlacesNothing)
{
    OutputFile out = pdftest::MakeOutputFile("notjpeg.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);
        document.BeginPage();
        // These bytes do not begin with the JPEG start marker, although a frame-like run follows;
        // like the null, zero-length call after it, they must add no image.
        const std::vector<uint8_t> png = ByteList({0x89, 'P', 'N', 'G', 0xFF, 0xC0, 0, 11, 8, 0, 1, 0, 1, 3});
        document.DrawJpegBytes(png.data(), png.size(), 0, 0, 10, 10);
        document.DrawJpegBytes(nullptr, 0, 0, 0, 10, 10);
        document.EndPage();
        // The image list is checked empty while the writer is still open, before the file is
        // finished.
        EXPECT_EQ(document.GetImageList().GetHead(), nullptr);
    }
    // Neither call may leave an XObject anywhere in the file.
    EXPECT_EQ(ReadHostFile(out.hostPath).find("/XObject"), std::string::npos);
}

// The offset of the first frame header's marker (FF Cn) of a JPEG, walking
// its segments from SOI; npos without one.
size_t FrameHeaderAt(const std::string& jpeg)
{
    // Starts at offset 2, past the two start-of-image bytes, which are not checked.
    size_t at = 2;
    // Each step expects FF at the cursor with its marker and 2 length bytes after it; any other
    // byte, or fewer than 4 bytes left, ends the walk with npos.
    while (at + 4 <= jpeg.size() && uint8_t(jpeg[at]) == 0xFF) {
        const int marker = uint8_t(jpeg[at + 1]);
        // Markers C0 to CF count as frame headers except C4, C8 and CC; every other marker's
        // segment is skipped.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return at;
        // The big-endian length counts its own 2 bytes but not the marker's, so the next marker
        // lies 2 + length on; a length of 16 at offset 2 moves the cursor to 20.
        at += 2 + (size_t(uint8_t(jpeg[at + 2])) << 8 | uint8_t(jpeg[at + 3]));
    }
    return std::string::npos;
}

// Frames readers decode as no 8-bit DCT image (poppler and MuPDF give "Bad
// image parameters", "Unsupported JPEG data precision 12", "Unsupported
// JPEG process: SOF type 0xc3", ...) are placed as data that is not JPEG
// is: not at all, and DrawJpegFile says so. Sequential frames of 8 bits are
// placed.
TEST(DocumentImages, JpegFramesReadersDoNotShowAreNotPlaced)
{
    // A real 16 by 16 RGB JPEG that every case edits in place.
    const std::string sound = MakeJpeg("rgb", 16, 16);
    const size_t frame = FrameHeaderAt(sound);
    ASSERT_NE(frame, std::string::npos);
    // The frame header after the marker: length (2), precision, height (2),
    // width (2), components.
    const struct {
        const char* name;
        int marker;     // -1: as made
        int precision;  // -1: as made
        int height, width, components;
        bool placed;
    } cases[] = {
        {"as made", -1, -1, 16, 16, 3, true},
        {"extended sequential", 0xC1, -1, 16, 16, 3, true},
        {"12 bits a sample", -1, 12, 16, 16, 3, false},
        {"16 bits a sample", -1, 16, 16, 16, 3, false},
        {"lossless", 0xC3, -1, 16, 16, 3, false},
        {"hierarchical", 0xC5, -1, 16, 16, 3, false},
        {"hierarchical lossless, arithmetic", 0xCF, -1, 16, 16, 3, false},
        {"height 0 (a DNL segment's)", -1, -1, 0, 16, 3, false},
        {"width 0", -1, -1, 16, 0, 3, false},
        {"2 components", -1, -1, 16, 16, 2, false},
        {"5 components", -1, -1, 16, 16, 5, false},
    };
    // One JPEG path is shared by all cases and rewritten in each.
    OutputFile file = pdftest::MakeOutputFile("frames.jpg");
    int made = -1;
    vtest::RunCommand("mkdir -p '" + file.hostPath.substr(0, file.hostPath.rfind('/')) + "'", &made);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an unedited copy, so edits never carry over from an earlier case.
        std::string jpeg = sound;
        // frame + 1 is the marker byte after FF; frame + 4 is the precision, past the 2 length
        // bytes.
        if (c.marker >= 0)
            jpeg[frame + 1] = char(c.marker);
        if (c.precision >= 0)
            jpeg[frame + 4] = char(c.precision);
        // Height and width are rewritten big-endian in every case, for the unedited cases as 16
        // again; only the component count byte changes, not the per-component entries after it.
        jpeg[frame + 5] = char(c.height >> 8);
        jpeg[frame + 6] = char(c.height);
        jpeg[frame + 7] = char(c.width >> 8);
        jpeg[frame + 8] = char(c.width);
        jpeg[frame + 9] = char(c.components);
        {
            FILE* f = fopen(file.hostPath.c_str(), "wb");
            ASSERT_TRUE(f);
            fwrite(jpeg.data(), 1, jpeg.size(), f);
            fclose(f);
        }
        OutputFile out = pdftest::MakeOutputFile("frames.pdf");
        bool placed = false;
        {
            PdfWriter document(out.windowsPath.c_str(), 1);
            document.BeginPage();
            // The same frame goes in twice: as bytes at (0, 0) and as a file at (100, 100). Only
            // the file call's result is kept, so the bytes path is judged by the file's content.
            document.DrawJpegBytes(Data(jpeg), jpeg.size(), 0, 0, 100, 100);
            placed = document.DrawJpegFile(file.windowsPath.c_str(), 100, 100, 100, 100);
            document.EndPage();
        }
        EXPECT_EQ(placed, c.placed);
        const std::string written = ReadHostFile(out.hostPath);
        // Both placements share one frame, so a placeable frame gives DCTDecode images and an
        // unplaceable one none at all.
        EXPECT_EQ(written.find("/DCTDecode") != std::string::npos, c.placed);
        // With nothing placed the output must still pass qpdf's check.
        pdftest::ExpectQpdfClean(out.hostPath);
    }
}

// The scanner's record of the frame: its marker and precision beside the
// size and components.
TEST(JpegScanner, RecordsTheFrameMarkerAndPrecision)
{
    // A frame with marker C3, precision 12 and one component; the scan records each though the
    // frame cannot be placed.
    const std::vector<uint8_t> twelve = ByteList({0xFF, 0xD8, 0xFF, 0xC3, 0, 11, 12, 0, 2, 0, 3, 1});
    JpegScanner scanner;
    const JpegFrameInfo info = scanner.Scan(twelve.data(), twelve.size());
    EXPECT_EQ(info.frameMarker, 0xC3);
    EXPECT_EQ(info.precision, 12);
    EXPECT_EQ(info.components, 1);
    // Refused, as the lossless and 12-bit cases above are.
    EXPECT_FALSE(info.IsPlaceable());
    // Only width, height and components are set, so the defaults of the other fields must let
    // IsPlaceable accept it.
    JpegFrameInfo given;  // what a caller that knows its JPEG sets
    given.width = 4;
    given.height = 3;
    given.components = 3;
    EXPECT_TRUE(given.IsPlaceable());
}

TEST(DocumentImages, RgbPixelsArePlacedOnlyWithExactlyTheirBytes)
{
    // 3 by 2 pixels at 3 bytes each is 18 bytes.
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 1, 2, 3, 4, 5, 6};  // 3 x 2
    const struct {
        const char* name;
        int pixelWidth, pixelHeight;
        // The count must equal width * height * 3. In the last case 65536 * 65536 * 3 = 3 * 2^32,
        // which is 0 in 32-bit arithmetic and matches the count 0 given, so only a wider product
        // refuses it.
        uint64_t count;
        bool placed;
    } cases[] = {
        {"3 x 2 in 18 bytes", 3, 2, 18, true},
        {"one byte short", 3, 2, 17, false},
        {"one byte over", 3, 2, 19, false},
        {"zero width", 0, 2, 0, false},
        {"negative height", 3, -2, 18, false},
        {"a count that wraps 32 bits", 65536, 65536, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFile out = pdftest::MakeOutputFile("rgb.pdf");
        {
            PdfWriter document(out.windowsPath.c_str(), 1);
            document.BeginPage();
            // Placed at (10, 20) and 30 by 40 points, so the corner is 791 - 20 - 40 = 731.
            document.DrawRgbPixels(rgb.data(), 10, 20, c.pixelWidth, c.pixelHeight, 30, 40, c.count);
            document.EndPage();
        }
        const std::string file = ReadHostFile(out.hostPath);
        // A refused call leaves no XObject anywhere in the file.
        if (!c.placed) {
            EXPECT_EQ(file.find("/XObject"), std::string::npos);
            continue;
        }
        // The pixels appear raw in the stream, unchanged, with no Filter.
        EXPECT_EQ(ObjectText(file, 1), "<</Type /XObject /Subtype /Image /Width 3 /Height 2 /ColorSpace /DeviceRGB "
                                       "/BitsPerComponent 8 /Length 18 >>\r\nstream\r\n" +
                                           std::string(rgb.begin(), rgb.end()) + "\r\nendstream");
        EXPECT_EQ(StreamData(file, 2), "q\r\n1 0 0 1 10 731 cm\r\n30 0 0 40 0 0 cm\r\n/IMG_000001 Do\r\nQ\r\n");
        pdftest::ExpectQpdfClean(out.hostPath);
    }
}

// Band images are placed where their pixels were: a quarter point a pixel,
// from any position; a rectangle without room places nothing.
TEST(DocumentImages, RgbPixelsAndJpegBytesArePlacedAtAnyRectangle)
{
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 1, 2, 3, 4, 5, 6};  // 3 x 2
    // A JPEG of the same 3 by 2 size, so both paths place the same rectangle.
    const std::string jpeg = MakeJpeg("rgb", 3, 2);
    const struct {
        const char* name;
        float x, y, width, height;
        uint64_t count;
        const char* piece;  // "" places nothing
    } cases[] = {
        // The right and lower edges come in by a thousandth of a point.
        {"quarter points", 10.25f, 20.75f, 0.75f, 0.5f, 18,
         "q\r\n1 0 0 1 10.250000 769.751000 cm\r\n0.749000 0 0 0.499000 0 0 cm\r\n/IMG_000001 Do\r\nQ\r\n"},
        {"whole points", 0, 0, 30, 40, 18,
         "q\r\n1 0 0 1 0.000000 751.001000 cm\r\n29.999000 0 0 39.999000 0 0 cm\r\n/IMG_000001 Do\r\nQ\r\n"},
        // Not a rectangle too small for that.
        {"too narrow to come in", 1, 2, 0.0015f, 40, 18,
         "q\r\n1 0 0 1 1.000000 749.000000 cm\r\n0.001500 0 0 40.000000 0 0 cm\r\n/IMG_000001 Do\r\nQ\r\n"},
        {"no width", 10, 20, 0, 40, 18, ""},
        {"a negative height", 10, 20, 30, -40, 18, ""},
        {"one byte short", 10, 20, 30, 40, 17, ""},
    };
    for (const auto& c : cases) {
        // Every rectangle case runs through both the RGB and the JPEG entry.
        for (bool asJpeg : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (asJpeg ? ", JPEG" : ", RGB"));
            OutputFile out = pdftest::MakeOutputFile("at.pdf");
            {
                PdfWriter document(out.windowsPath.c_str(), 1);
                document.BeginPage();
                // The JPEG call takes no byte count; cases whose count is not 18 pass length 0
                // instead, so "one byte short" places an empty JPEG.
                if (asJpeg)
                    document.DrawJpegBytesAt(Data(jpeg), c.count == 18 ? jpeg.size() : 0, c.x, c.y, c.width,
                                             c.height);
                else
                    document.DrawRgbPixelsAt(rgb.data(), 3, 2, c.count, c.x, c.y, c.width, c.height);
                document.EndPage();
            }
            const std::string file = ReadHostFile(out.hostPath);
            // An empty expected piece means nothing may be placed.
            if (!*c.piece) {
                EXPECT_EQ(file.find("/XObject"), std::string::npos);
                continue;
            }
            EXPECT_NE(ObjectText(file, 1).find(asJpeg ? "/Filter /DCTDecode" : "/Width 3 /Height 2"),
                      std::string::npos);
            // In "quarter points" the corner is 791 - 20.75 - 0.5 = 769.75, plus 0.001 as the
            // lower edge comes in, giving 769.751, and the width is 0.75 - 0.001 = 0.749. In "too
            // narrow" nothing comes in: 791 - 2 - 40 = 749.
            EXPECT_EQ(StreamData(file, 2), c.piece);
            pdftest::ExpectQpdfClean(out.hostPath);
        }
    }
}

TEST(DocumentImages, RgbPixelsAreDeflatedWithZlib)
{
    // zlib is registered so that the pixel stream is deflated and carries FlateDecode.
    pdftest::RegisterHostZlib();
    std::vector<uint8_t> rgb(40 * 20 * 3);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i * 7);
    OutputFile out = pdftest::MakeOutputFile("flate.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);
        document.BeginPage();
        document.DrawRgbPixelsOneToOne(rgb.data(), 0, 0, 40, 20, rgb.size());
        document.EndPage();
    }
    const std::string file = ReadHostFile(out.hostPath);
    EXPECT_NE(ObjectText(file, 1).find("/Width 40 /Height 20 /ColorSpace /DeviceRGB /BitsPerComponent 8 /Length "),
              std::string::npos);
    EXPECT_NE(ObjectText(file, 1).find(" /Filter /FlateDecode>>"), std::string::npos);
    std::string inflated;
    // Inflating the stream must give back exactly the 2400 input bytes.
    ASSERT_TRUE(pdftest::Inflate(StreamData(file, 1), &inflated));
    EXPECT_EQ(inflated, std::string(rgb.begin(), rgb.end()));
    pdftest::ExpectQpdfClean(out.hostPath);
    const pdftest::ToolRun list = pdftest::RunCommand("pdfimages -list '" + out.hostPath + "'");
    // pdfimages lists width, height, colour, components and bits per component; the last column
    // names the encoding, "image" for a stream that is not JPEG.
    EXPECT_NE(list.out.find("image      40    20  rgb     3   8  image"), std::string::npos) << list.out;
}

TEST(DocumentImages, BitmapsGetASoftMaskOnlyWithAlphaAndAreDrawnUpright)
{
    // A bottom-up 2 x 2 image: red top row, blue bottom row.
    const struct {
        LPixelFormat format;
        bool mask;
    } cases[] = {{LPixelFormat::Bgr24, false}, {LPixelFormat::Bgra32, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        // The last argument true makes the image bottom-up in memory.
        LImage image(LImageFormat(c.format, 2, 2, true));
        {
            // Writing in Normal orientation fills the visual top row first: two red pixels with
            // alpha 200, then two opaque blue ones.
            LPixelWriteIterator to(image, LImageOrientation::Normal);
            for (int i = 0; i < 4; ++i, to.Next())
                to.Write(i < 2 ? LPixelColour(255, 0, 0, 200) : LPixelColour(0, 0, 255, 255));
        }
        OutputFile out = pdftest::MakeOutputFile("bitmap.pdf");
        {
            PdfWriter document(out.windowsPath.c_str(), 1);
            document.BeginPage();
            document.DrawBitmap(image, 10.5f, 20, 0, 0);
            document.EndPage();
        }
        const std::string file = ReadHostFile(out.hostPath);
        // The expected RGB runs top-down, red then blue, so the writer must turn the bottom-up
        // rows upright.
        const std::string rgb("\xFF\0\0\xFF\0\0\0\0\xFF\0\0\xFF", 12);
        // With alpha, the mask is written first as object 1 and the colour image names it with
        // /SMask 1 0 R, which pushes the piece to object 3.
        if (c.mask) {
            // The mask holds each pixel's alpha, top row first: C8 (200) for red, FF for blue.
            EXPECT_EQ(ObjectText(file, 1), std::string("<</Type /XObject /Subtype /Image /BitsPerComponent 8 "
                                                       "/ColorSpace /DeviceGray /Width 2 /Height 2 /Length 4>>"
                                                       "\r\nstream\r\n\xC8\xC8\xFF\xFF\r\nendstream"));
            EXPECT_EQ(ObjectText(file, 2), "<</Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace "
                                           "/DeviceRGB /BitsPerComponent 8 /Length 12 /SMask 1 0 R >>\r\nstream\r\n" +
                                               std::string(rgb.data(), 12) + "\r\nendstream");
        } else {
            // Bgr24 holds no alpha, so no mask is written even though alpha 200 was given.
            EXPECT_EQ(ObjectText(file, 1), "<</Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace "
                                           "/DeviceRGB /BitsPerComponent 8 /Length 12 >>\r\nstream\r\n" +
                                               std::string(rgb.data(), 12) + "\r\nendstream");
        }
        const int piece = c.mask ? 3 : 2;
        // At the pixel size, 2 by 2 points at (10.5, 20), the corner is 791 - 20 - 2 = 769.
        EXPECT_EQ(StreamData(file, piece),
                  "q\r\n1 0 0 1 10.500000 769.000000 cm\r\n2.000000 0 0 2.000000 0 0 cm\r\n/IMG_000001 Do\r\nQ\r\n");
        pdftest::ExpectQpdfClean(out.hostPath);
    }
}

TEST(DocumentImages, ACapturedPageFillsItsPageThroughDrawImage)
{
    pdftest::RegisterHostZlib();
    // 61 by 79 top-down, with rows 0 to 39 green and 40 to 78 red.
    LImage image(LImageFormat(LPixelFormat::Bgr24, 61, 79, false));
    {
        LPixelWriteIterator to(image, LImageOrientation::Normal);
        for (int y = 0; y < 79; ++y)
            for (int x = 0; x < 61; ++x, to.Next())
                to.Write(y < 40 ? LPixelColour(0, 128, 0) : LPixelColour(200, 0, 0));
    }
    OutputFile out = pdftest::MakeOutputFile("page.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);
        document.BeginPage();
        // The rectangle is the writer's own page size, so the image covers the page.
        document.DrawImage(image, 0, 0, document.GetPageWidth(), document.GetPageHeight());
        document.EndPage();
    }
    pdftest::ExpectQpdfClean(out.hostPath);
    pdftest::Raster page = pdftest::RenderFirstPage(out.hostPath);
    ASSERT_EQ(page.width, 612);
    // y 100 falls near source row 10 of 79, in the green part; y 700 near row 70, in the red.
    EXPECT_EQ(page.Pixel(300, 100), 0x008000);
    EXPECT_EQ(page.Pixel(300, 700), 0xC80000);
}

TEST(DocumentImages, AnImageAsJpegIsEncodedAndPlaced)
{
    LImage image(LImageFormat(LPixelFormat::Bgr24, 32, 16, false));
    image.Fill(LPixelColour(10, 200, 30));
    OutputFile out = pdftest::MakeOutputFile("asjpeg.pdf");
    {
        PdfWriter document(out.windowsPath.c_str(), 1);
        LNullProgress progress;
        // Before BeginPage there is no page to place on, so the call fails.
        EXPECT_EQ(document.DrawImageAsJpeg(progress, image, 0, 0, 64, 32, 150), LResult::kFailed);  // no page
        document.BeginPage();
        EXPECT_EQ(document.DrawImageAsJpeg(progress, image, 0, 0, 64, 32, 150), LResult::kDone);
        document.EndPage();
    }
    const std::string file = ReadHostFile(out.hostPath);
    EXPECT_NE(ObjectText(file, 1).find("/Width 32 /Height 16 /ColorSpace /DeviceRGB"), std::string::npos);
    EXPECT_NE(ObjectText(file, 1).find("/Filter /DCTDecode"), std::string::npos);
    pdftest::ExpectQpdfClean(out.hostPath);
    const pdftest::ToolRun list = pdftest::RunCommand("pdfimages -list '" + out.hostPath + "'");
    // Encoding "jpeg" shows the image was written as a DCT stream.
    EXPECT_NE(list.out.find("image      32    16  rgb     3   8  jpeg"), std::string::npos) << list.out;
}

// ---- Extreme positions and a held image file ---------------------------------

// The lower-left corner of a placement, page height - y - height, is held at
// the ends of the int32 range: positions near them once overflowed.
TEST(DocumentImages, ExtremePositionsHoldTheCornerInRange)
{
    const std::string jpeg = MakeJpeg("rgb", 4, 4);
    // One pixel of 3 bytes, all 7.
    const std::vector<uint8_t> rgb(3, 7);
    const struct {
        const char* name;
        bool asJpeg;
        int32_t y, height;
        const char* corner;  // the piece's "cm" line of the corner
    } cases[] = {
        {"JPEG far above the page", true, INT32_MAX, 10000, "1 0 0 1 0 -2147483648 cm"},
        {"JPEG far below the page", true, INT32_MIN, 10, "1 0 0 1 0 2147483637 cm"},
        {"RGB far above the page", false, INT32_MAX, 10000, "1 0 0 1 0 -2147483648 cm"},
        {"RGB far below the page", false, INT32_MIN, 1, "1 0 0 1 0 2147483647 cm"},
        {"RGB below with a negative height", false, -2147483000, -2147483000, "1 0 0 1 0 2147483647 cm"},
    };
    // Each case places one image at x 0 and checks the corner line of its only content piece.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFile out = pdftest::MakeOutputFile("extreme.pdf");
        {
            PdfWriter document(out.windowsPath.c_str(), 1);
            document.BeginPage();
            if (c.asJpeg)
                document.DrawJpegBytes(Data(jpeg), jpeg.size(), 0, c.y, 4, c.height);
            else
                document.DrawRgbPixels(rgb.data(), 0, c.y, 1, 1, 4, c.height, rgb.size());
            document.EndPage();
        }
        // Exactly one content piece is expected, holding the single placement.
        const std::vector<std::string> pieces = pdftest::PageContentPieces(ReadHostFile(out.hostPath));
        ASSERT_EQ(pieces.size(), 1u);
        // The corner's cm line must follow the q directly.
        EXPECT_NE(pieces[0].find(std::string("q\r\n") + c.corner + "\r\n"), std::string::npos) << pieces[0];
        pdftest::ExpectQpdfClean(out.hostPath);
    }
}

// A JPEG file is read twice, to scan it and to copy it; another process may
// hold it at either read, and both wait for it within 2500 ms.
TEST(DocumentImages, AJpegFileHeldAtItsSecondReadIsWaitedFor)
{
    const std::string jpeg = MakeJpeg("rgb", 6, 5);
    OutputFile file = pdftest::MakeOutputFile("held.jpg");
    int made = -1;
    vtest::RunCommand("mkdir -p '" + file.hostPath.substr(0, file.hostPath.rfind('/')) + "'", &made);
    {
        FILE* f = fopen(file.hostPath.c_str(), "wb");
        ASSERT_TRUE(f);
        fwrite(jpeg.data(), 1, jpeg.size(), f);
        fclose(f);
    }
    const struct {
        const char* name;
        DWORD error;
        bool placed;
        // The waits the fake clock records: a sharing violation is retried after 20 and then 40
        // ms, while access denied is not retried and records none.
        std::vector<DWORD> sleeps;
    } cases[] = {
        {"held twice, then free", ERROR_SHARING_VIOLATION, true, {20, 40}},
        {"refused", ERROR_ACCESS_DENIED, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputFile out = pdftest::MakeOutputFile("held.pdf");
        // With the fake clock the waits are recorded instead of slept, so the test runs quickly.
        winplat::test::UseFakeClock(true);
        // Empties any earlier record, so the later call returns only this case's waits.
        winplat::test::TakeRecordedSleeps();
        bool placed = false;
        {
            PdfWriter document(out.windowsPath.c_str(), 1);
            document.BeginPage();
            // The scan's open goes through; the copy's is held.
            winplat::test::FailFileOpensAfter(1, 2, c.error);
            // Zero width and height take the pixel size; the result tells whether the copy got
            // through.
            placed = document.DrawJpegFile(file.windowsPath.c_str(), 10, 20, 0, 0);
            // Faults are cleared right after the call so that no later open in the test fails.
            winplat::test::ClearFileFaults();
            document.EndPage();
        }
        // Compared before the fake clock is switched off.
        EXPECT_EQ(winplat::test::TakeRecordedSleeps(), c.sleeps);
        winplat::test::UseFakeClock(false);
        EXPECT_EQ(placed, c.placed);
        const std::string written = ReadHostFile(out.hostPath);
        // The JPEG's bytes are copied unchanged, so they appear in the PDF exactly when the image
        // was placed.
        EXPECT_EQ(written.find(jpeg) != std::string::npos, c.placed);
        pdftest::ExpectQpdfClean(out.hostPath);
    }
}
