#pragma once
// One page rendered by both real readers, pdftoppm (poppler) and mutool
// draw (MuPDF), at 72 dpi, and probes of single pixels that both renderings
// must agree on: what a reader draws is the file's meaning, and two readers
// that agree leave no room for one reader's leniency.
#include <string>
#include <vector>

#include "pdf_support.h"

namespace pdftest {

// Page `page` (from 1) as each reader renders it; empty when it could not,
// with the reader's complaint reported through gtest.
Raster RenderPageWithPoppler(const std::string& hostPath, int page);
Raster RenderPageWithMupdf(const std::string& hostPath, int page);

struct PixelProbe {
    const char* what;
    int x, y;       // in points from the top left
    long expected;  // 0xRRGGBB
};

// Every probe in both renderings of the page: each channel within tolerance
// of the expected colour.
void ExpectProbesInBothReaders(const std::string& hostPath, int page, const std::vector<PixelProbe>& probes,
                               int tolerance);

}  // namespace pdftest
