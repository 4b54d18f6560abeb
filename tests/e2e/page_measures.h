#pragma once
// How a vector page is held against the page image the bands drew of it,
// both at 288 dpi, one device pixel a pixel (the corpus tests' measures):
// - far ink: ink (luminance below 160) farther than kReach pixels (half a
//   point) from faint ink (below 200) of the other page, as a share of the
//   page's ink: what one page lacks or has misplaced shows, the lighter
//   edges a smoothing reader gives lines and images do not;
// - off colour: of the pixels where the page image shows one colour all
//   round (no change within kReach pixels: fills, not edges), the share the
//   vector page shows more than kColourTolerance off in a channel; a fill
//   in the wrong colour, a panel at the wrong opacity, a seam between band
//   images, text over what should cover it shows there.
// Both pages are read from their top left, over the part both cover.
#include <cstddef>
#include <string>

#include "tests/e2e/parity_support.h"

namespace pagemeasure {

using paritytest::Raster;

constexpr int kReach = 2;             // pixels at 288 dpi: half a point
constexpr int kColourTolerance = 24;  // of 255, a channel

int Luminance(const unsigned char* p);
// Ink, and what may stand for it on the other page: a renderer that
// smooths an image or a translucent edge leaves it a little lighter.
bool IsInk(const unsigned char* p);
bool IsFaintInk(const unsigned char* p);
// No channel further apart than tolerance.
bool Near(const unsigned char* a, const unsigned char* b, int tolerance);

struct InkFigures {
    size_t ink = 0;  // of the page measured
    size_t far = 0;  // of that ink, farther than the reach from faint ink of the other page
    double Percent() const { return ink ? 100.0 * static_cast<double>(far) / static_cast<double>(ink) : 0.0; }
};
// reach: pixels, kReach unless told.
InkFigures FarInk(const Raster& page, const Raster& other, int reach = kReach);

struct ColourFigures {
    size_t even = 0;  // page image pixels with no change of colour within the reach
    size_t off = 0;   // of them, those the vector page shows in another colour
    double Percent() const { return even ? 100.0 * static_cast<double>(off) / static_cast<double>(even) : 0.0; }
};
ColourFigures OffColour(const Raster& vector, const Raster& image);

// A page image as the plug-in writes it: a 24-bit BMP of rows padded to 4
// bytes, bottom-up (or top-down for a negative height), read by hand.
bool ReadPageImage(const std::string& path, Raster* raster);

struct Reader {
    const char* name;
    // Renders page {page} of '{pdf}' into '{ppm}' (a PPM file).
    const char* command;
};

// The readers without smoothing (pdftoppm, one pixel a pixel) and with it
// (mutool: without smoothing it leaves out a line one pixel wide that runs
// through the pixels' middles at a slant).
extern const Reader kReaders[2];
// pdftoppm and mutool as viewers show pages, edges smoothed.
extern const Reader kSmoothingReaders[2];

// Page page (from 1) of pdf as reader renders it at 288 dpi, through a PPM
// file in folder; failures are reported through gtest.
bool RenderPage(const Reader& reader, const std::string& pdf, int page, const std::string& folder, Raster* out);

// The images pdfimages lists, and that it writes each of them out (into
// folder/images); label names the case in failures.
void ExpectImagesReadBack(const std::string& pdf, const std::string& folder, const std::string& label);

}  // namespace pagemeasure
