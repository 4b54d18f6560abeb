#pragma once
// Helpers of the rendering tests: a page played through the host with the
// test plug-in and its pixels read back, and pictures of small pages as
// text (one character a pixel) for exact comparisons.
#include <map>
#include <string>
#include <vector>

#include "tests/unidrv/host_fixture.h"

namespace vtest {

// The colour the drawing tests paint with (a COLORREF holds red in its low
// byte) and the pixels it and the white page become in a band.
inline constexpr COLORREF kRed = 0x0000FF;
inline constexpr ULONG kRedPixel = 0xFF0000;
inline constexpr ULONG kWhite = 0xFFFFFF;

// A device point in whole pixels, as the paths take it.
inline POINTFIX Point(LONG x, LONG y) { return POINTFIX{LTOFX(x), LTOFX(y)}; }

// A page the host rendered, assembled from its bands.
struct RenderedPage {
    std::vector<BYTE> pixels;
    LONG width = 0;
    LONG height = 0;
    LONG stride = 0;

    ULONG At(LONG x, LONG y) const { return PixelAt(pixels, stride, x, y); }
    // The page as rows of characters: each pixel's 0xRRGGBB colour looked up
    // in legend, '?' for a colour it does not hold.
    std::string Picture(const std::map<ULONG, char>& legend) const
    {
        std::string text;
        for (LONG y = 0; y < height; ++y) {
            for (LONG x = 0; x < width; ++x) {
                auto found = legend.find(At(x, y));
                text += found == legend.end() ? '?' : found->second;
            }
            text += '\n';
        }
        return text;
    }
    // How many pixels have the colour.
    size_t Count(ULONG colour) const
    {
        size_t count = 0;
        for (LONG y = 0; y < height; ++y) {
            for (LONG x = 0; x < width; ++x)
                count += At(x, y) == colour;
        }
        return count;
    }
};

// Plays one page of width x height in bands of bandHeight rows with the
// host's own renderer (or the given one); false when the host failed, with
// the reason in *error.
inline bool RenderPage(const UnidrvPageProgram& program, LONG width, LONG height, LONG bandHeight,
                       RenderedPage* page, std::string* error, UnidrvBandRenderer* renderer = nullptr)
{
    UnidrvHostOptions options = TestPluginOptions(width, height, bandHeight);
    options.renderer = renderer;
    UnidrvHost host;
    if (FAILED(host.Load(options)) || FAILED(host.PrintPage(program)) ||
        !host.GetBandStore().AssemblePage(&page->pixels, &page->width, &page->height, &page->stride)) {
        *error = host.GetErrorText();
        return false;
    }
    return true;
}

// Renders a program onto a page as large as an expected picture (rows of
// equal length, each ending in a newline) in bands of bandHeight rows and
// returns the page's picture; empty, with the reason in *error, when the
// host failed.
inline std::string RenderPicture(const UnidrvPageProgram& program, const std::string& expected, LONG bandHeight,
                                 const std::map<ULONG, char>& legend, std::string* error)
{
    size_t end = expected.find('\n');
    if (end == std::string::npos || end == 0) {
        *error = "the expected picture has no rows";
        return "";
    }
    LONG width = static_cast<LONG>(end);
    LONG height = static_cast<LONG>(expected.size() / (end + 1));
    RenderedPage page;
    if (!RenderPage(program, width, height, bandHeight, &page, error))
        return "";
    return page.Picture(legend);
}

// Joins picture rows, one string a row, into a Picture's text.
inline std::string Rows(std::initializer_list<const char*> rows)
{
    std::string text;
    for (const char* row : rows)
        text += std::string(row) + "\n";
    return text;
}

}  // namespace vtest
