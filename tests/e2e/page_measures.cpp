// The corpus tests' measures of a vector page against its page image.
#include "tests/e2e/page_measures.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/pdf/pdf_support.h"

namespace pagemeasure {

// Weights the three channels 299, 587 and 114 per thousand and truncates, so the result runs from
// 0 to 255; white gives 255, and grey (100,100,100) gives 100.
int Luminance(const unsigned char* p) { return (p[0] * 299 + p[1] * 587 + p[2] * 114) / 1000; }
// A pixel of luminance 180 is faint ink but not ink, so it can match ink on the other page without
// counting as ink itself.
bool IsInk(const unsigned char* p) { return Luminance(p) < 160; }
bool IsFaintInk(const unsigned char* p) { return Luminance(p) < 200; }

bool Near(const unsigned char* a, const unsigned char* b, int tolerance)
{
    // Each channel is checked on its own; with tolerance 24, a channel 24 apart still passes and
    // one 25 apart fails.
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > tolerance)
            return false;
    }
    return true;
}

InkFigures FarInk(const Raster& page, const Raster& other, int reach)
{
    InkFigures figures;
    // Only the overlap of the two rasters is measured; ink on the page outside it is neither
    // counted nor checked.
    const int width = std::min(page.width, other.width);
    const int height = std::min(page.height, other.height);
    // The other page's faint ink summed over rectangles from the origin, so
    // that a square of any reach is counted at once.
    const size_t stride = static_cast<size_t>(width) + 1;
    // The table has an extra zero row and column, so a window that starts at the top or left edge
    // subtracts zeros instead of reading before the table.
    std::vector<uint32_t> sums(stride * (static_cast<size_t>(height) + 1), 0);
    for (int y = 0; y < height; ++y) {
        uint32_t row = 0;
        for (int x = 0; x < width; ++x) {
            row += IsFaintInk(other.At(x, y)) ? 1 : 0;
            // Each entry holds the faint ink of the rectangle from (0,0) to (x,y) inclusive: the
            // entry above plus this row's running count up to x.
            sums[(y + 1) * stride + x + 1] = sums[y * stride + x + 1] + row;
        }
    }
    for (int y = 0; y < height; ++y) {
        // The window is clipped to the raster, and bottom and right are exclusive; with reach 2 at
        // y=0 it covers rows 0 to 2.
        const int top = std::max(0, y - reach), bottom = std::min(height, y + reach + 1);
        for (int x = 0; x < width; ++x) {
            if (!IsInk(page.At(x, y)))
                continue;
            ++figures.ink;
            const int left = std::max(0, x - reach), right = std::min(width, x + reach + 1);
            // Inclusion-exclusion over the table gives the window's count. With unsigned
            // wraparound the intermediate differences may wrap, but the final count is still
            // exact. At x=y=0 with reach 2 this is just sums[3*stride+3].
            const uint32_t near = sums[bottom * stride + right] - sums[bottom * stride + left] -
                                  sums[top * stride + right] + sums[top * stride + left];
            // Ink is far only when the whole window holds no faint ink at all.
            figures.far += near == 0;
        }
    }
    return figures;
}

ColourFigures OffColour(const Raster& vector, const Raster& image)
{
    ColourFigures figures;
    const int width = std::min(vector.width, image.width);
    const int height = std::min(vector.height, image.height);
    // The kReach border is skipped so that every window stays inside the overlap.
    for (int y = kReach; y + kReach < height; ++y) {
        for (int x = kReach; x + kReach < width; ++x) {
            const unsigned char* here = image.At(x, y);
            bool even = true;
            // Even means every pixel of the 5x5 window for kReach 2 lies within 2 of the centre in
            // each channel; the loops stop at the first pixel that is not.
            for (int dy = -kReach; dy <= kReach && even; ++dy) {
                for (int dx = -kReach; dx <= kReach && even; ++dx)
                    even = Near(image.At(x + dx, y + dy), here, 2);
            }
            if (!even)
                continue;
            ++figures.even;
            // Only even pixels are judged, so edges that the two renderers place a pixel apart are
            // not counted as off colour.
            figures.off += !Near(vector.At(x, y), here, kColourTolerance);
        }
    }
    return figures;
}

namespace {

uint32_t Little(const std::string& bytes, size_t at, int size)
{
    uint32_t value = 0;
    // Reads size bytes little-endian, from the highest byte down; the bytes 20 03 00 00 give 800.
    // Callers must keep at+size within bytes.
    for (int i = size - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// command with every {name} replaced by its value.
std::string Filled(std::string command, const std::string& name, const std::string& value)
{
    // Each search starts again from the beginning and replaces one occurrence at a time until none
    // is left.
    for (size_t at; (at = command.find(name)) != std::string::npos;)
        command.replace(at, name.size(), value);
    return command;
}

}  // namespace

bool ReadPageImage(const std::string& path, Raster* raster)
{
    const std::string bytes = pdftest::ReadHostFile(path);
    // The 54 bytes cover the file and info headers, so every later header read stays in range. 24
    // bits per pixel and compression 0 are required.
    if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || Little(bytes, 28, 2) != 24 || Little(bytes, 30, 4) != 0)
        return false;
    const size_t offset = Little(bytes, 10, 4);
    const int32_t width = static_cast<int32_t>(Little(bytes, 18, 4));
    const int32_t signedHeight = static_cast<int32_t>(Little(bytes, 22, 4));
    const int32_t height = signedHeight < 0 ? -signedHeight : signedHeight;
    // Rows are padded to 4 bytes; a width of 5 needs 15 bytes, which become 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t(3);
    // Every row must lie inside the file before any pixel is read.
    if (width <= 0 || height <= 0 || offset + stride * height > bytes.size())
        return false;
    raster->width = width;
    raster->height = height;
    raster->rgb.resize(static_cast<size_t>(width) * height * 3);
    for (int32_t y = 0; y < height; ++y) {
        // A positive height stores the bottom row first, so image row y is file row height-1-y.
        const size_t row = offset + stride * static_cast<size_t>(signedHeight < 0 ? y : height - 1 - y);
        for (int32_t x = 0; x < width; ++x) {
            unsigned char* to = &raster->rgb[(static_cast<size_t>(y) * width + x) * 3];
            // BMP stores blue, green, red; they are swapped into RGB order.
            to[0] = static_cast<unsigned char>(bytes[row + x * 3 + 2]);
            to[1] = static_cast<unsigned char>(bytes[row + x * 3 + 1]);
            to[2] = static_cast<unsigned char>(bytes[row + x * 3]);
        }
    }
    return true;
}

const Reader kReaders[2] = {
    {"pdftoppm",
     "pdftoppm -r 288 -aa no -aaVector no -f {page} -l {page} -singlefile '{pdf}' '{ppm}' && mv '{ppm}.ppm' '{ppm}'"},
    {"mutool", "mutool draw -q -r 288 -o '{ppm}' '{pdf}' {page}"},
};

const Reader kSmoothingReaders[2] = {
    {"pdftoppm", "pdftoppm -r 288 -f {page} -l {page} -singlefile '{pdf}' '{ppm}' && mv '{ppm}.ppm' '{ppm}'"},
    {"mutool", "mutool draw -q -r 288 -o '{ppm}' '{pdf}' {page}"},
};

bool RenderPage(const Reader& reader, const std::string& pdf, int page, const std::string& folder, Raster* out)
{
    // One file per reader name in folder; each call overwrites the last.
    const std::string ppm = folder + "/" + reader.name + ".ppm";
    const std::string command =
            Filled(Filled(Filled(reader.command, "{page}", std::to_string(page)), "{pdf}", pdf), "{ppm}", ppm);
    pdftest::ToolRun render = pdftest::RunCommand(command);
    // These are EXPECTs and not ASSERTs, so the PPM is still read and its result decides the
    // return.
    EXPECT_EQ(render.exitCode, 0) << reader.name << ": " << render.err;
    // A mutool built without colour management says so once, whatever
    // the file.
    std::string err = render.err;
    const std::string noIcc = "warning: ICC support is not available\n";
    // The warning is dropped only when it opens the error output; any other text still fails.
    if (err.compare(0, noIcc.size(), noIcc) == 0)
        err.erase(0, noIcc.size());
    EXPECT_EQ(err, "") << reader.name;
    return paritytest::ReadPpm(ppm, out);
}

void ExpectImagesReadBack(const std::string& pdf, const std::string& folder, const std::string& label)
{
    pdftest::ToolRun list = pdftest::RunCommand("pdfimages -list '" + pdf + "'");
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.err, "") << label << ": pdfimages -list";
    size_t listed = 0;
    // Counts the newlines in the listing.
    for (size_t at = 0; (at = list.out.find('\n', at)) != std::string::npos; ++at)
        ++listed;
    // Five newlines give three images; output shorter than the heading gives zero.
    listed = listed >= 2 ? listed - 2 : 0;  // the heading's two lines
    const std::string images = folder + "/images";
    std::filesystem::create_directory(images);
    pdftest::ToolRun extract = pdftest::RunCommand("pdfimages '" + pdf + "' '" + images + "/img'");
    EXPECT_EQ(extract.exitCode, 0) << extract.err;
    EXPECT_EQ(extract.err, "") << label << ": pdfimages";
    size_t written = 0;
    for (const auto& entry : std::filesystem::directory_iterator(images))
        written += entry.path().extension() == ".ppm" || entry.path().extension() == ".pgm";
    EXPECT_EQ(written, listed) << label << ": images written\n" << list.out;
}


}  // namespace pagemeasure
