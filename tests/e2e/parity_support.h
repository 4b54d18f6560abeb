#pragma once
// Helpers of the visual parity tests: a job of this folder printed as a
// vector PDF through vellumdrv (not merged), its first page rendered by
// pdftoppm at 288 dpi without anti-aliasing, and the band raster the host
// renders of the same page; both as RGB rows to compare pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "winplat/types.h"

namespace paritytest {

// A channel may differ by this much (rounding of translucent colours).
constexpr int kTolerance = 8;

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // width x height x 3, rows top to bottom
    const unsigned char* At(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// A binary PPM (P6, maxval 255) as pdftoppm writes it.
bool ReadPpm(const std::string& path, Raster* raster);
// The host's page from its bands (BGR rows padded to 4 bytes).
Raster FromBands(const std::vector<BYTE>& pixels, LONG width, LONG height, LONG stride);

inline bool Differs(const unsigned char* a, const unsigned char* b)
{
    for (int c = 0; c < 3; ++c) {
        if (std::abs(a[c] - b[c]) > kTolerance)
            return true;
    }
    return false;
}

// Ink of one page against another, as the text tests measure it: a pixel
// is ink when its luminance is below 160 (text, rules and dark fills, not
// pale fills), and it is far when no ink of the other page lies within
// reach pixels (in x and y). Both pages are read from their top left.
struct InkFigures {
    size_t ink = 0;  // of the page measured
    size_t far = 0;  // of that ink, farther than the reach from ink of the other page
    double Percent() const { return ink ? 100.0 * static_cast<double>(far) / static_cast<double>(ink) : 0.0; }
};
bool IsInk(const unsigned char* rgb);
InkFigures FarInk(const Raster& page, const Raster& other, int reach);

// A job's own fonts (job.fonts), loaded privately as the job loads them
// for as long as this lives; Loaded() is false, naming the font in a
// failure, when one could not be loaded.
class JobFontsLoaded
{
public:
    explicit JobFontsLoaded(const std::vector<std::string>& fonts);
    ~JobFontsLoaded();
    bool Loaded() const { return loaded_ok_; }
    JobFontsLoaded(const JobFontsLoaded&) = delete;
    JobFontsLoaded& operator=(const JobFontsLoaded&) = delete;

private:
    std::vector<std::u16string> loaded_;
    bool loaded_ok_ = true;
};

// The printing settings a job writes for the plug-ins (the paper and the
// pages' format), read when made and put back as they were, or taken away
// when there were none, when it goes: a test that prints with its own
// leaves them as it found them.
class PrintSettingsKept
{
public:
    PrintSettingsKept();
    ~PrintSettingsKept();
    PrintSettingsKept(const PrintSettingsKept&) = delete;
    PrintSettingsKept& operator=(const PrintSettingsKept&) = delete;

private:
    struct Value {
        bool present = false;
        DWORD type = 0;
        std::vector<BYTE> bytes;
    };
    Value paperSize_, flags_;
};

struct JobPages {
    std::u16string documentName;  // the job's (a name ending ".pdf" merges text runs)
    std::string pdfPath;  // the printed PDF, on the host
    Raster pdf;           // its first page as pdftoppm renders it
    Raster bands;         // the host's band raster of the same page
};

// Prints tests/e2e/<name>.json on its first paper into folder, checks the
// PDF with qpdf, and renders both pages. environment is put before the
// pdftoppm command (e.g. a FONTCONFIG_FILE=...), "" for none. Failures are
// reported through gtest (fatal: the caller tests HasFatalFailure).
void PrintAndRender(const std::string& name, const std::string& folder, const std::string& environment,
                    JobPages* pages);

}  // namespace paritytest
