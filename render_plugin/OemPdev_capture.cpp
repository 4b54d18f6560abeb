// OemPdev: the page captured from Unidrv's rendered bands.
#include <cstring>

#include "render_plugin/OemPdev.h"

namespace {

// A band of 24-bit pixels, rows padded to 4 bytes (the DIB row rule).
uint64_t BandStride(LONG width) { return (static_cast<uint64_t>(width) * 3 + 3) & ~static_cast<uint64_t>(3); }

}  // namespace

bool OemPdev::ReservePageBuffer()
{
    if (captureBuffer_.GetCount() < kReservedBufferBytes)
        captureBuffer_.SetSizeExact(kReservedBufferBytes);
    return captureBuffer_.GetCount() >= kReservedBufferBytes;
}

bool OemPdev::CaptureBand(const BYTE* bits, const BITMAPINFOHEADER* band, bool blank)
{
    if (!captureOn_)
        return false;
    if (!captureStarted_) {
        captureBytes_ = 0;
        captureRows_ = 0;
        captureWritten_ = 0;
        captureLost_ = false;
        firstBandHeader_ = band ? *band : BITMAPINFOHEADER{};
        captureStarted_ = true;
    }
    if (!band)
        captureLost_ = true;
    if (captureLost_)
        return false;
    const BITMAPINFOHEADER& header = *band;

    // Every size below comes from the band's header: a band that does not
    // describe the page's rows, or that would take the page past 4 GB, loses
    // the page instead of being read or written past its end.
    const uint64_t stride = BandStride(header.biWidth);
    const uint64_t bytes = static_cast<uint64_t>(header.biHeight) * stride;
    const uint64_t total = static_cast<uint64_t>(captureBytes_) + bytes;
    bool fits = header.biBitCount == 24 && header.biHeight > 0 && header.biWidth > 0 &&
                header.biWidth == firstBandHeader_.biWidth && header.biSizeImage >= bytes &&
                total <= 0xFFFFFFFFu && (blank || bits);
    // The page's first band sizes the buffer for the whole page while it
    // holds nothing worth keeping: one block, touched once by the copies.
    // A failure leaves it empty, and the page then grows as any other.
    const uint64_t page = stride * pageRows_;
    if (fits && captureBytes_ == 0 && captureBuffer_.GetCount() < page && page <= 0xFFFFFFFFu)
        captureBuffer_.SetSizeExact(page);
    // The buffer grows to twice what the page needs so far, so that a page
    // takes few reallocations; a failed growth empties it.
    if (fits && captureBuffer_.GetCount() < total)
        captureBuffer_.Resize(total * 2);
    if (!fits || captureBuffer_.GetCount() < total) {
        captureLost_ = true;
        return false;
    }

    // Blank bands are written as white here, never into Unidrv's band.
    BYTE* target = captureBuffer_.At(captureWritten_);
    if (blank)
        memset(target, 0xFF, bytes);
    else
        memcpy(target, bits, bytes);
    captureRows_ += static_cast<DWORD>(header.biHeight);
    captureBytes_ = static_cast<DWORD>(total);
    captureWritten_ = captureBytes_;
    return true;
}

bool OemPdev::TakeCaptureFrom(const OemPdev& old)
{
    if (&old == this || !old.captureStarted_)
        return true;
    // A lost page has no bytes worth carrying; its loss is carried instead.
    const uint64_t bytes = old.captureLost_ ? 0 : old.captureBytes_;
    if (captureBuffer_.GetCount() < bytes) {
        // The new block is had before the old one goes, so that a failure
        // leaves this object as it was.
        unsigned char* block = LNewArray<unsigned char>(bytes);
        if (!block)
            return false;
        captureBuffer_.Adopt(block, bytes);
    }
    if (bytes)
        memcpy(captureBuffer_.GetData(), old.captureBuffer_.GetConstData(), bytes);
    captureBytes_ = old.captureBytes_;
    captureStarted_ = old.captureStarted_;
    captureOn_ = old.captureOn_;
    captureLost_ = old.captureLost_;
    captureRows_ = old.captureRows_;
    captureWritten_ = old.captureWritten_;
    firstBandHeader_ = old.firstBandHeader_;
    return true;
}
