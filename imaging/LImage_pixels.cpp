// Filling and copying an image's pixels.
#include <cstring>

#include "foundation/LNullProgress.h"
#include "foundation/LProgress.h"
#include "imaging/LImage.h"
#include "imaging/LImageRowIterator.h"
#include "imaging/LPixelWriteIterator.h"

void LImage::Fill(LResult& result, LProgress& progress, const LPixelColour& colour)
{
    if (!IsValid()) {
        result = LResult::kDone;
        return;
    }
    // Only the top row is written pixel by pixel, through an iterator that encodes the colour for
    // the pixel format; every other row becomes a byte copy of it.
    LPixelWriteIterator top(*this, 0, 0, header.width, 1, LImageOrientation::Normal);
    if (!top.IsValid()) {
        // Too large for the iterators: nothing was filled.
        result = LResult::kFailed;
        return;
    }
    while (top.IsValid()) {
        top.Write(colour);
        top.Next();
    }
    LImageRowIterator rows(*this);
    // The row walk starts at picture row 0, the row just written, whichever memory row that is.
    const unsigned char* first = rows.Get();
    // The whole stride is copied, padding included, because every row holds stride bytes.
    const size_t rowBytes = static_cast<size_t>(header.stride);
    for (rows.Next(); rows.IsValid(); rows.Next()) {
        if (progress.IsCancelled()) {
            result = LResult::kCancelled;
            return;
        }
        std::memcpy(rows.Get(), first, rowBytes);
    }
    result = LResult::kDone;
}

void LImage::Fill(const LPixelColour& colour)
{
    LNullProgress progress;
    LResult result = LResult::kDone;
    Fill(result, progress, colour);
}

void LImage::CopyPixels(const LImage& source)
{
    if (!IsValid() || !source.IsValid() || storage.Get() == source.storage.Get() ||
        !header.HasSamePixelFormat(source.header) || !header.HasSameSize(source.header))
        return;
    // The same row order and stride give identical memory layouts, so a single copy of height x
    // stride bytes is enough.
    if (header.bottomUp == source.header.bottomUp && header.stride == source.header.stride) {
        std::memcpy(GetPixels(), source.GetPixels(), static_cast<size_t>(source.header.GetByteSize()));
        return;
    }
    // Otherwise rows are paired in picture order, and only each row's pixel bytes are copied,
    // since the strides may differ.
    const size_t rowBytes = static_cast<size_t>(header.GetRowByteCount());
    LImageRowIterator to(*this);
    for (LConstImageRowIterator from(source); from.IsValid() && to.IsValid(); from.Next(), to.Next())
        std::memcpy(to.Get(), from.Get(), rowBytes);
}
