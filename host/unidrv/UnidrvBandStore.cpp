/*
 * Keeps a page's bands as copies, in the order Add received them, and reuses their buffers from
 * page to page. Clear moves every copy into a spare list, and Add takes the last spare before
 * filling it, so its byte vector keeps its capacity. AssemblePage joins the copies' bytes row
 * after row into one image.
 */
#include "host/unidrv/UnidrvBandStore.h"

void UnidrvBandStore::Clear()
{
    for (UnidrvBandCopy& band : bands_)
        spare_.push_back(std::move(band));
    bands_.clear();
}

size_t UnidrvBandStore::Add(const SURFOBJ* band, LONG top, bool blank)
{
    UnidrvBandCopy copy;
    if (!spare_.empty()) {
        copy = std::move(spare_.back());
        spare_.pop_back();
    }
    copy.top = top;
    copy.width = band->sizlBitmap.cx;
    copy.height = band->sizlBitmap.cy;
    copy.stride = band->lDelta;
    copy.blank = blank;
    const BYTE* bits = static_cast<const BYTE*>(band->pvScan0);
    // Copies stride x height bytes, padding included. For example, width 10 has stride 32, so each
    // row stores 32 bytes, not 30.
    copy.bits.assign(bits, bits + static_cast<size_t>(copy.stride) * static_cast<size_t>(copy.height));
    bands_.push_back(std::move(copy));
    return bands_.size() - 1;
}

void UnidrvBandStore::SetConsumed(size_t band, bool consumed)
{
    if (band < bands_.size())
        bands_[band].consumed = consumed;
}

bool UnidrvBandStore::AssemblePage(std::vector<BYTE>* pixels, LONG* width, LONG* height, LONG* stride) const
{
    if (bands_.empty())
        return false;
    LONG rows = 0;
    for (const UnidrvBandCopy& band : bands_) {
        // Every band is compared with the first. Heights may differ, and their rows add up.
        if (band.width != bands_.front().width || band.stride != bands_.front().stride)
            return false;
        rows += band.height;
    }
    pixels->clear();
    pixels->reserve(static_cast<size_t>(rows) * static_cast<size_t>(bands_.front().stride));
    for (const UnidrvBandCopy& band : bands_)
        pixels->insert(pixels->end(), band.bits.begin(), band.bits.end());
    *width = bands_.front().width;
    *height = rows;
    *stride = bands_.front().stride;
    return true;
}
