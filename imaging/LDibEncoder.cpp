/*
 * Writes a 24- or 32-bit BI_RGB DIB at the stream's position. EncodeDibImage fills a
 * BITMAPINFOHEADER from the image and passes it to WriteBitmapInfoHeader, with biSizeImage left 0.
 * It then writes the rows through one reused buffer, bottom picture row first. Finally it seeks
 * back to the header's start to store the row bytes actually written, so the stream must allow
 * seeking back.
 */
#include "imaging/LDibEncoder.h"

#include <cstring>

#include "foundation/LArray.h"
#include "foundation/LSubRangeProgress.h"
#include "imaging/LPixelIterator.h"

LResult WriteBitmapInfoHeader(const LDibSaveData& data, BITMAPINFOHEADER& header)
{
    header.biPlanes = 1;
    header.biSize = sizeof(BITMAPINFOHEADER);
    // Above 8 bits no colour table follows, so the count is forced to 0.
    if (header.biBitCount > 8)
        header.biClrUsed = 0;
    header.biClrImportant = header.biClrUsed;
    LFileStream& s = *data.stream;
    // The && chain stops at the first failed write. Signed fields are written as their bit
    // patterns through the unsigned casts.
    bool written = s.WriteUInt32(header.biSize) && s.WriteUInt32(static_cast<uint32_t>(header.biWidth)) &&
                   s.WriteUInt32(static_cast<uint32_t>(header.biHeight)) && s.WriteUInt16(header.biPlanes) &&
                   s.WriteUInt16(header.biBitCount) && s.WriteUInt32(header.biCompression) &&
                   s.WriteUInt32(header.biSizeImage) && s.WriteUInt32(static_cast<uint32_t>(header.biXPelsPerMeter)) &&
                   s.WriteUInt32(static_cast<uint32_t>(header.biYPelsPerMeter)) && s.WriteUInt32(header.biClrUsed) &&
                   s.WriteUInt32(header.biClrImportant);
    return written ? LResult::kDone : LResult::kFailed;
}

void EncodeDibImage(LResult& result, LProgress& progress, LDibSaveData& data)
{
    progress.SetStatusTextFormat(0, u"Encoding %s image", u"DIB");
    result = LResult::kFailed;
    if (!data.stream || !data.image || (data.format != LPixelFormat::Bgra32 && data.format != LPixelFormat::Bgr24))
        return;
    const LImage& image = *data.image;
    const LImageFormat& format = image.GetFormat();
    // Bottom row of the picture first.
    LPixelIterator pixels(image, LImageOrientation::FlipVertical);
    if (!pixels.IsValid())
        return;
    LFile& file = data.stream->GetFile();
    const uint64_t start = file.Tell64();

    const bool alpha = data.format == LPixelFormat::Bgra32;
    BITMAPINFOHEADER header = {};
    header.biWidth = format.width;
    header.biHeight = format.height;
    header.biBitCount = alpha ? 32 : 24;
    header.biCompression = BI_RGB;
    header.biXPelsPerMeter = format.resolutionX;
    header.biYPelsPerMeter = format.resolutionY;
    result = WriteBitmapInfoHeader(data, header);
    if (result != LResult::kDone)
        return;

    // For 24 bits and width 5, this gives 15 pixel bytes and 16 row bytes, leaving 1 zero byte of
    // padding.
    const uint64_t pixelBytes = (uint64_t(header.biBitCount) * uint64_t(format.width) + 7) / 8;
    const uint64_t rowBytes = (pixelBytes + 3) & ~uint64_t(3);
    LArray<unsigned char> row;
    row.ResizeDiscard(rowBytes);
    // The row length is cast to DWORD for WriteBytes, so a longer row is refused, as is a buffer
    // that could not be sized.
    if (row.GetCount() != rowBytes || rowBytes > 0xFFFFFFFFu) {
        result = LResult::kFailed;
        return;
    }
    const uint64_t rowsStart = file.Tell64();
    LSubRangeProgress rowProgress(&progress, 0.2, 0.8);
    // Pixels already in the output layout are copied row by row; any other
    // format is read through the iterator.
    const bool sameLayout = format.format == data.format;
    for (int32_t y = 0; y < format.height; ++y) {
        unsigned char* out = row.GetData();
        if (sameLayout) {
            // Output row y is the picture's y-th row from the bottom, which is memory row y only
            // when the image is stored bottom-up.
            const int64_t memoryRow = format.bottomUp ? y : format.height - 1 - y;
            std::memcpy(out, image.GetPixels() + memoryRow * format.stride, static_cast<size_t>(pixelBytes));
            out += pixelBytes;
        } else {
            // The flipped iterator advances only here, one pixel per column, so it stays on the
            // row being written.
            for (int32_t x = 0; x < format.width; ++x, pixels.Next()) {
                const LPixelColour colour = pixels.Read();
                out[0] = colour.blue, out[1] = colour.green, out[2] = colour.red;
                if (alpha)
                    out[3] = colour.alpha;
                out += alpha ? 4 : 3;
            }
        }
        std::memset(out, 0, static_cast<size_t>(rowBytes - pixelBytes));
        if (data.stream->WriteBytes(row.GetData(), static_cast<DWORD>(rowBytes)) != rowBytes) {
            result = LResult::kFailed;
            return;
        }
        // Cancellation is checked after the row is on the stream, so a cancelled encode keeps that
        // row.
        rowProgress.SetProgress(double(y + 1) / format.height);
        if (rowProgress.IsCancelled()) {
            result = LResult::kCancelled;
            return;
        }
    }

    data.colourTableEntries = 0;
    const uint64_t end = file.Tell64();
    const uint32_t written = static_cast<uint32_t>(end - rowsStart);
    // biSizeImage sits 20 bytes into the header, after 4+4+4+2+2+4 bytes. The stream then returns
    // to the end so later writes follow the rows.
    bool patched = data.stream->SeekTo(start + 20) && data.stream->WriteUInt32(written) && data.stream->SeekTo(end);
    result = patched ? LResult::kDone : LResult::kFailed;
}
