/*
 * Writes a BMP file in three stages on one stream. First comes a file header with zeros in its
 * size fields, then the DIB writer's info header and rows, then a seek back to patch the file size
 * and the row offset. Before the DIB writer runs, an image whose pixel format differs from the
 * settings' output is copied into a new Bgr24 or Bgra32 image, so for a valid setting the DIB
 * writer gets pixels already in the output format. The patch offsets hold only because the stream
 * starts at position 0.
 */
#include "imaging/LBmpEncoder.h"

#include "imaging/LDibEncoder.h"
#include "imaging/LPixelWriteIterator.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;

// The settings' output: 0 writes Bgr24, 1 Bgra32; false for anything else.
bool GetOutputFormat(int32_t pixelFormat, LPixelFormat& output)
{
    if (pixelFormat == LBmpSettings::k24Bit)
        output = LPixelFormat::Bgr24;
    else if (pixelFormat == LBmpSettings::k32Bit)
        output = LPixelFormat::Bgra32;
    else
        return false;
    return true;
}

// The blend scales by 256: channel 200, alpha 128 and background 255 give (25600 + 32385) >> 8 =
// 226.
inline uint8_t Blend(uint8_t channel, uint8_t alpha, uint8_t background)
{
    return static_cast<uint8_t>((channel * alpha + background * (255 - alpha)) >> 8);
}

// Converts source into the output format (alpha blended over the background
// for 24 bits, set opaque for 32); false when the copy cannot be had.
bool Convert(const LImage& source, LImage& converted, LPixelFormat output, const LPixelColour& background)
{
    const LImageFormat& format = source.GetFormat();
    converted.SetFormat(LImageFormat(output, format.width, format.height, false));
    LPixelIterator from(source, LImageOrientation::Normal);
    LPixelWriteIterator to(converted, LImageOrientation::Normal);
    // If any of the three is invalid there is no copy, and the caller stops after the file header.
    if (!converted.IsValid() || !from.IsValid() || !to.IsValid())
        return false;
    const bool blend = output == LPixelFormat::Bgr24;
    for (; from.IsValid() && to.IsValid(); from.Next(), to.Next()) {
        LPixelColour colour = from.Read();
        if (blend && colour.alpha != 255) {
            colour.red = Blend(colour.red, colour.alpha, background.red);
            colour.green = Blend(colour.green, colour.alpha, background.green);
            colour.blue = Blend(colour.blue, colour.alpha, background.blue);
        }
        // Alpha is forced to 255 in both output formats, so a Bgra32 copy is opaque even where the
        // source was not.
        colour.alpha = 255;
        to.Write(colour);
    }
    return true;
}

}  // namespace

LResult WriteBmpFileHeader(const LBmpSaveData& data)
{
    LFileStream& s = *data.stream;
    // 0x4D42 written little-endian gives the bytes "BM"; the three zero words stand for the file
    // size, the reserved words and the row offset until the patch.
    bool written = s.WriteUInt16(0x4D42) && s.WriteUInt32(0) && s.WriteUInt32(0) && s.WriteUInt32(0);
    return written ? LResult::kDone : LResult::kFailed;
}

void EncodeBmpImage(LResult& result, LProgress& progress, const LBmpSaveData& data)
{
    progress.SetStatusTextFormat(0, u"Encoding %s image", u"BMP");
    result = LResult::kFailed;
    // A header-only file is no picture: an image without pixels fails
    // before anything is written.
    if (!data.stream || !data.settings || !data.image || !data.image->IsValid())
        return;
    result = WriteBmpFileHeader(data);
    if (result != LResult::kDone)
        return;

    LDibSaveData dib;
    dib.image = data.image;
    dib.stream = data.stream;
    LPixelFormat output = LPixelFormat::Channel8;  // no target: the DIB writer refuses it
    const bool hasOutput = GetOutputFormat(data.settings->GetPixelFormat(), output);
    LImage converted;
    // An image already in the output format is not converted, so it keeps its alpha and
    // resolution.
    if (hasOutput && data.image->GetFormat().format != output) {
        if (!Convert(*data.image, converted, output, data.settings->GetBackgroundColour())) {
            result = LResult::kFailed;
            return;
        }
        dib.image = &converted;
    }
    dib.format = output;
    EncodeDibImage(result, progress, dib);
    if (result != LResult::kDone)
        return;
    // The copy's pixels are released once the rows are written, before the header patch.
    converted.Reset();

    LFileStream& s = *data.stream;
    const uint64_t end = s.GetFile().Tell64();
    // For example, 24-bit rows with no colour table give 14 + 40 + 0 = 54, and each colour table
    // entry adds 4 bytes.
    const uint32_t rowsOffset = kFileHeaderSize + sizeof(BITMAPINFOHEADER) + 4 * static_cast<uint32_t>(dib.colourTableEntries);
    // Seeks to 2 and writes the size, skips the reserved words to reach 10 and writes the row
    // offset, then returns to the end so the stream is left after the last row.
    bool patched = s.SeekTo(2) && s.WriteUInt32(static_cast<uint32_t>(end)) && s.GetFile().Skip(4) &&
                   s.WriteUInt32(rowsOffset) && s.SeekTo(end);
    result = patched ? LResult::kDone : LResult::kFailed;
}
