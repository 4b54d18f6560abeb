// The DIB decoder: header, colour table and the uncompressed rows. The
// run-length forms are in LDibDecoder_rle.cpp. Field layouts are those of
// the published BITMAPCOREHEADER, BITMAPINFOHEADER and its V2 to V5
// versions.
#include "imaging/LDibDecoder.h"

#include <cstring>

#include "imaging/LColourChannelMask.h"
#include "imaging/LDibDecoderState.h"

namespace {

// The highest compression code accepted. BI_RGB, BI_RLE8 and BI_RLE4 lie below it, and any larger
// code is refused.
constexpr uint32_t kMaxCompression = BI_BITFIELDS;

bool IsKnownBitCount(uint32_t bits)
{
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// What step 3 of the decode refuses.
bool IsRefusedLayout(const LDibHeader& h)
{
    // Capping clrUsed at 256 keeps every colour-table entry inside state.table.
    if (h.compression > kMaxCompression || h.clrUsed > LDibHeader::kMaxColours || !IsKnownBitCount(h.bitCount))
        return true;
    // Each run-length form requires its own bit count, and masks are accepted only for 16- or
    // 32-bit pixels.
    if (h.compression == BI_RLE8 && h.bitCount != 8)
        return true;
    if (h.compression == BI_RLE4 && h.bitCount != 4)
        return true;
    if (h.compression == BI_BITFIELDS && h.bitCount != 16 && h.bitCount != 32)
        return true;
    return false;
}

// Channel masks: BI_BITFIELDS from the header (no two sharing a bit, 16
// bits wide at most for 16-bit pixels), 5-5-5 for 16-bit BI_RGB.
bool SetChannelMasks(const LDibHeader& h, LDibDecoderState& state)
{
    if (h.compression == BI_BITFIELDS) {
        const uint32_t masks[4] = {h.redMask, h.greenMask, h.blueMask, h.alphaMask};
        for (int i = 0; i < 4; ++i) {
            // A 16-bit pixel fills only the low 16 bits, so a wider mask is refused. Overlapping
            // masks would give one source bit to two channels.
            if (h.bitCount == 16 && masks[i] > 0xFFFFu)
                return false;
            for (int j = i + 1; j < 4; ++j)
                if (masks[i] & masks[j])
                    return false;
        }
        state.red.SetMask(h.redMask);
        state.green.SetMask(h.greenMask);
        state.blue.SetMask(h.blueMask);
        state.alpha.SetMask(h.alphaMask);
    } else if (h.bitCount == 16) {
        // Default 5-5-5 layout: red in bits 10 to 14, green in 5 to 9, blue in 0 to 4. Alpha stays
        // unset.
        state.red.SetMask(0x7C00);
        state.green.SetMask(0x03E0);
        state.blue.SetMask(0x001F);
    }
    return true;
}

bool ReadColourTable(LMemoryReadStream& stream, const LDibHeader& h, LDibDecoderState& state)
{
    const uint32_t entrySize = h.GetColourEntrySize();
    // The size is checked in 64 bits before any entry is read, so the unchecked reads in the loop
    // stay within the stream. With 3-byte core entries, entry[3] stays 0.
    const uint64_t bytes = uint64_t(h.clrUsed) * entrySize;
    if (stream.GetReader().GetRemaining() < bytes)
        return false;
    for (uint32_t i = 0; i < h.clrUsed; ++i) {
        uint8_t entry[4] = {0, 0, 0, 0};
        stream.ReadBytes(entry, entrySize);
        // Entries are stored blue, green, red, then a fourth byte, which becomes alpha.
        state.table[i] = LPixelColour(entry[2], entry[1], entry[0], entry[3]);
    }
    return true;
}

// Uncompressed 24- and 32-bit rows: one read per row into the target.
LResult CopyRows(LProgress& progress, LMemoryReadStream& stream, LDibDecoderState& state)
{
    LImage& target = *state.target;
    const int64_t stride = target.GetFormat().GetStride();
    for (int32_t row = 0; row < state.height; ++row) {
        // The stream's first row is the picture's bottom row, unless the header's height was
        // negative.
        const int32_t targetRow = state.topDown ? row : state.height - 1 - row;
        // A whole target stride is read straight into the pixels, so the source bytes must already
        // be in the target's blue, green, red (and alpha) order.
        stream.ReadBytes(target.GetPixels() + targetRow * stride, uint64_t(stride));
        LResult reported = state.ReportRow(progress, row + 1);
        if (reported != LResult::kDone)
            return reported;
    }
    return LResult::kDone;
}

// Every other uncompressed case, pixel by pixel.
LResult DecodePixels(LProgress& progress, LMemoryReadStream& stream, const LDibHeader& h, LDibDecoderState& state)
{
    const uint32_t bits = h.bitCount;
    // For 4 bits and width 5, used is (20 + 7) / 8 = 3 bytes and LDibRowBytes gives 4, so 1 filler
    // byte is skipped after each row.
    const uint64_t used = (uint64_t(bits) * uint64_t(state.width) + 7) / 8;
    const uint64_t filler = LDibRowBytes(bits, state.width) - used;
    // The low bits of one palette index: 0x1 for 1 bit, 0xF for 4 bits, 0xFF for 8 bits. The 16-
    // and 32-bit paths never use it.
    const uint32_t indexMask = (1u << (bits < 16 ? bits : 1)) - 1;
    // Declared outside both loops, so a channel whose mask is unset keeps its value from here:
    // alpha stays 255 and a missing colour channel stays 0.
    LPixelColour colour(0, 0, 0, 255);
    for (int32_t row = 0; row < state.height; ++row) {
        uint8_t byte = 0;
        for (int32_t x = 0; x < state.width; ++x) {
            if (bits == 16 || bits == 32) {
                uint32_t value = 0;
                if (bits == 16) {
                    uint16_t v16 = 0;
                    stream.ReadU16LE(v16);
                    value = v16;
                } else {
                    stream.ReadU32LE(value);
                }
                if (state.red.IsSet())
                    colour.red = uint8_t(state.red.Extract(value));
                if (state.green.IsSet())
                    colour.green = uint8_t(state.green.Extract(value));
                if (state.blue.IsSet())
                    colour.blue = uint8_t(state.blue.Extract(value));
                if (state.alpha.IsSet())
                    colour.alpha = uint8_t(state.alpha.Extract(value));
            } else {
                // Packed from the most significant bit of each byte.
                const uint32_t offset = bits * (uint32_t(x) % (8 / bits));
                // With 4 bits, x = 2 gives offset 0, which reads a new byte and takes its high
                // nibble (shift 4). x = 3 gives offset 4 and takes the low nibble (shift 0).
                if (offset == 0)
                    stream.ReadU8(byte);
                const uint32_t index = (uint32_t(byte) >> (8 - bits - offset)) & indexMask;
                // Indices past a short colour table fail instead of reading unfilled entries.
                if (index >= h.clrUsed)
                    return LResult::kFailed;
                colour = state.table[index];
            }
            state.WritePixel(x, row, colour);
        }
        // Moves the stream to the start of the next 4-byte-aligned source row.
        stream.GetReader().Skip(int64_t(filler));
        LResult reported = state.ReportRow(progress, row + 1);
        if (reported != LResult::kDone)
            return reported;
    }
    return LResult::kDone;
}

// A 32-bit image without any alpha is opaque.
void ApplyAlphaRule(LImage& target)
{
    const LImageFormat& format = target.GetFormat();
    // Only Bgra32 targets carry alpha. The first non-zero byte at offsets 3, 7, 11 and so on keeps
    // every alpha value as read.
    if (format.GetPixelFormat() != LPixelFormat::Bgra32)
        return;
    const uint64_t bytes = format.GetByteSize();
    unsigned char* pixels = target.GetPixels();
    for (uint64_t i = 3; i < bytes; i += 4)
        if (pixels[i] != 0)
            return;
    for (uint64_t i = 3; i < bytes; i += 4)
        pixels[i] = 255;
}

}  // namespace

uint64_t LDibRowBytes(uint32_t bitCount, int32_t width)
{
    // For 24 bits and width 5, 120 bits make 15 bytes, which round up to 16. The 64-bit product
    // cannot overflow for any int32 width.
    const uint64_t bytes = (uint64_t(bitCount) * uint64_t(width) + 7) / 8;
    return (bytes + 3) & ~uint64_t(3);
}

LResult ReadDibHeader(LDibLoadData& data, LResult& result, LDibHeader& h)
{
    result = LResult::kFailed;
    LMemoryReadStream& s = *data.stream;
    const uint64_t start = s.GetReader().GetPosition();
    // The size read is checked here. After the remaining-bytes test below passes, every later
    // header field read lies inside bytes known to be present.
    if (!s.ReadU32LE(h.size))
        return result;
    // A size between 12 and 40 is refused. Any size of 40 or more is read as an information
    // header, and its unread tail is skipped further down.
    if (h.size != LDibHeader::kCoreSize && h.size < LDibHeader::kInfoSize)
        return result;
    // The whole header must be there before any field is believed.
    if (s.GetReader().GetRemaining() < uint64_t(h.size) - 4)
        return result;
    if (h.IsCore()) {
        uint16_t width = 0, height = 0;
        s.ReadU16LE(width);
        s.ReadU16LE(height);
        s.ReadU16LE(h.planes);
        s.ReadU16LE(h.bitCount);
        h.width = width;
        h.height = height;
        // A core header has no clrUsed field, so 8 bits or fewer take the full table (256 entries
        // for 8 bits). The compression stays 0, which is BI_RGB.
        h.clrUsed = h.bitCount <= 8 ? (1u << h.bitCount) : 0;
        result = LResult::kDone;
        return result;
    }
    uint32_t width = 0, height = 0;
    s.ReadU32LE(width);
    s.ReadU32LE(height);
    // A negative height survives the cast and marks a top-down image.
    h.width = int32_t(width);
    h.height = int32_t(height);
    s.ReadU16LE(h.planes);
    s.ReadU16LE(h.bitCount);
    s.ReadU32LE(h.compression);
    s.ReadU32LE(h.sizeImage);
    s.ReadU32LE(h.xPelsPerMeter);
    s.ReadU32LE(h.yPelsPerMeter);
    s.ReadU32LE(h.clrUsed);
    s.ReadU32LE(h.clrImportant);
    if (h.clrUsed == 0 && h.bitCount <= 8)
        h.clrUsed = 1u << h.bitCount;
    if (h.size >= LDibHeader::kColourMaskSize) {
        s.ReadU32LE(h.redMask);
        s.ReadU32LE(h.greenMask);
        s.ReadU32LE(h.blueMask);
        if (h.size >= LDibHeader::kAlphaMaskSize)
            s.ReadU32LE(h.alphaMask);
    }
    // Skips fields that are not read, such as the rest of a 108- or 124-byte header, so the colour
    // table is read from its start.
    s.SetPosition(start + h.size);
    if (h.size < LDibHeader::kColourMaskSize && h.compression == BI_BITFIELDS) {
        // A 40-byte header is followed by the red, green and blue masks.
        if (!s.ReadU32LE(h.redMask) || !s.ReadU32LE(h.greenMask) || !s.ReadU32LE(h.blueMask))
            return result;
    }
    result = LResult::kDone;
    return result;
}

void DecodeDibImage(LResult& result, LProgress& progress, LDibLoadData& data)
{
    progress.SetStatusTextFormat(0, u"Decoding %s image", u"DIB");
    result = LResult::kFailed;
    if (!data.stream || !data.target)
        return;
    LMemoryReadStream& stream = *data.stream;
    LDibHeader h;
    if (ReadDibHeader(data, result, h) != LResult::kDone)
        return;
    // ReadDibHeader left result at kDone, so each refusal below needs kFailed set again.
    result = LResult::kFailed;
    // INT32_MIN is refused because negating it below would overflow.
    if (IsRefusedLayout(h) || h.width < 1 || h.height == 0 || h.height == INT32_MIN)
        return;

    LDibDecoderState state;
    if (!SetChannelMasks(h, state))
        return;
    state.width = h.width;
    state.topDown = h.height < 0;
    state.height = state.topDown ? -h.height : h.height;
    const bool rle = h.compression == BI_RLE8 || h.compression == BI_RLE4;
    // Run-length images are accepted only bottom-up.
    if (rle && state.topDown)
        return;
    if (!ReadColourTable(stream, h, state))
        return;
    // A pixelOffset that falls before the end of the header and table fails. A later offset skips
    // the gap in between.
    if (data.pixelOffset != 0) {
        const uint64_t position = stream.GetReader().GetPosition();
        if (position > data.pixelOffset)
            return;
        stream.SetPosition(data.pixelOffset);
    }

    // The pixel data must be there before the target is allocated.
    const uint64_t remaining = stream.GetReader().GetRemaining();
    if (rle) {
        // Each line needs at least one two-byte code per 255 pixels.
        const uint64_t codesPerLine = (uint64_t(state.width) + 254) / 255;
        // For width 600, codesPerLine is 3, so 10 lines need at least 60 bytes.
        if (remaining / 2 / codesPerLine < uint64_t(state.height))
            return;
    } else if (LDibRowBytes(h.bitCount, state.width) * uint64_t(state.height) > remaining) {
        return;
    }

    // Every source other than 32 bits decodes to Bgr24, so an alpha mask on 16-bit pixels is
    // dropped.
    const LPixelFormat format = h.bitCount == 32 ? LPixelFormat::Bgra32 : LPixelFormat::Bgr24;
    const LImageFormat targetFormat(format, state.width, state.height, false);
    if (!targetFormat.FitsInt32())
        return;
    LImage& target = *data.target;
    target.SetFormat(targetFormat);
    if (!target.IsValid())
        return;
    state.target = &target;

    progress.SetProgress(0);
    // Cancellation is checked once before any row is decoded.
    if (progress.IsCancelled()) {
        result = LResult::kCancelled;
        return;
    }
    // 24- and 32-bit BI_RGB rows are copied whole. 32-bit BI_BITFIELDS, 16-bit and palette images
    // are decoded pixel by pixel.
    LResult decoded = LResult::kFailed;
    if (rle)
        decoded = DecodeDibRunLengths(progress, stream, h, state);
    else if (h.compression == BI_RGB && (h.bitCount == 24 || h.bitCount == 32))
        decoded = CopyRows(progress, stream, state);
    else
        decoded = DecodePixels(progress, stream, h, state);
    if (decoded != LResult::kDone) {
        result = decoded;
        return;
    }
    // The unsigned resolution fields are cast back to signed.
    target.SetResolution(int32_t(h.xPelsPerMeter), int32_t(h.yPelsPerMeter));
    ApplyAlphaRule(target);
    data.bitCount = h.bitCount;
    result = LResult::kDone;
}
