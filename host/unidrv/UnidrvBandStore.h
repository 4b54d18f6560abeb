#pragma once
// The stand-in's own copy of every band of the current page, taken as the
// band is finished and before the plug-in sees it, so that a test can
// compare what the plug-in captured with the page Unidrv rendered.
#include <vector>

#include "winplat/ddi.h"

struct UnidrvBandCopy {
    LONG top = 0;     // the band's first row on the page
    LONG width = 0;   // pixels
    LONG height = 0;  // rows
    LONG stride = 0;  // bytes a row: (width x 3 + 3) with the two low bits cleared
    bool blank = false;     // nothing was drawn on it
    bool consumed = false;  // the plug-in's ImageProcessing took it
    std::vector<BYTE> bits; // height x stride bytes, rows top to bottom
};

class UnidrvBandStore
{
public:
    // Forgets the bands of the previous page; their memory is kept for the
    // bands of the next one.
    void Clear();
    // Copies a 24-bit top-down band surface; returns its position.
    size_t Add(const SURFOBJ* band, LONG top, bool blank);
    void SetConsumed(size_t band, bool consumed);

    const std::vector<UnidrvBandCopy>& GetBands() const { return bands_; }

    // The page as one top-down image: the bands' rows in order. False when
    // there are no bands or they differ in width or stride.
    bool AssemblePage(std::vector<BYTE>* pixels, LONG* width, LONG* height, LONG* stride) const;

private:
    std::vector<UnidrvBandCopy> bands_;
    std::vector<UnidrvBandCopy> spare_;
};
