#include "pdf/TTGlyph.h"

#include <cstring>

#include "foundation/LByteOrder.h"

bool TTGlyph::ReadHeader(LMemoryReadStream& stream, int16_t& numberOfContours)
{
    uint64_t start = stream.GetReader().GetPosition();
    if (!stream.ReadS16BE(numberOfContours))
        return false;
    stream.SetPosition(start + kHeaderSize);
    return true;
}

bool TTGlyph::ReadComponent(LMemoryReadStream& stream, uint16_t& glyphIndex, bool& more)
{
    more = false;
    uint16_t flags = 0;
    if (!stream.ReadU16BE(flags) || !stream.ReadU16BE(glyphIndex))
        return false;
    stream.GetReader().Skip(static_cast<int64_t>(ArgumentBytes(flags)));  // stops at the end of the glyph
    more = (flags & kMoreComponents) != 0;
    return true;
}

namespace {

// Simple glyph flags (the glyf table's outline flags).
constexpr unsigned char kXShort = 0x02, kYShort = 0x04, kXSame = 0x10, kYSame = 0x20;

// The bytes of a point's x and y coordinates, by its flag.
struct CoordinateBytes {
    unsigned char bytes[256];
    constexpr CoordinateBytes() : bytes()
    {
        for (unsigned flag = 0; flag < 256; ++flag) {
            const unsigned x = (flag & kXShort) ? 1 : (flag & kXSame) ? 0 : 2;
            const unsigned y = (flag & kYShort) ? 1 : (flag & kYSame) ? 0 : 2;
            bytes[flag] = static_cast<unsigned char>(x + y);
        }
    }
};
constexpr CoordinateBytes kCoordinateBytes;

constexpr unsigned char kRepeat = 0x08;  // the next byte counts further points with this flag
constexpr uint64_t kOnes = 0x0101010101010101ull;

// Eight bytes as they lie in memory, the first the lowest.
uint64_t LoadLittleEndian64(const unsigned char* bytes)
{
    uint64_t value;
    memcpy(&value, bytes, sizeof value);
    if (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
        value = __builtin_bswap64(value);
    return value;
}

// The coordinate bytes of the first n (1 to 8) flags of eight, each byte
// worked out in its own lane: short 1, else same 0, else 2, for x and y.
uint64_t CoordinateBytesOfFlags(uint64_t flags, uint64_t n)
{
    const uint64_t xShort = (flags >> 1) & kOnes, xSame = (flags >> 4) & kOnes;
    const uint64_t yShort = (flags >> 2) & kOnes, ySame = (flags >> 5) & kOnes;
    uint64_t lanes = xShort + ((~(xShort | xSame) & kOnes) << 1) + yShort + ((~(yShort | ySame) & kOnes) << 1);
    if (n < 8)
        lanes &= (1ull << (8 * n)) - 1;
    // Each lane holds at most 4, so the sum of the eight fits the top lane.
    return (lanes * kOnes) >> 56;
}

}  // namespace

bool TTGlyph::IsSoundSimpleGlyph(const unsigned char* glyph, uint64_t size)
{
    if (size == 0)
        return true;
    if (!glyph || size < kHeaderSize)
        return false;
    const int16_t contours = static_cast<int16_t>(LLoadBE16(glyph));
    if (contours < 0)
        return false;
    // endPtsOfContours, then instructionLength.
    uint64_t at = kHeaderSize;
    if (size - at < 2 * static_cast<uint64_t>(contours) + 2)
        return false;
    uint64_t points = 0;
    for (int16_t c = 0; c < contours; ++c, at += 2) {
        const uint64_t end = LLoadBE16(glyph + at);
        if (end < points || end == 0xFFFF)
            return false;
        points = end + 1;
    }
    const uint64_t instructions = LLoadBE16(glyph + at);
    at += 2;
    if (size - at < instructions)
        return false;
    at += instructions;
    // One flag a point, a repeated flag followed by its count; each flag
    // says how many bytes its x and y take (short: 1, same or zero: 0,
    // else 2). Runs of flags that do not repeat are taken eight bytes at a
    // time; otherwise the bytes are taken one at a time, each a flag or a
    // count by the byte before it, with masks for the branches on the
    // flag's bits.
    uint64_t coordinates = 0;
    uint64_t p = 0;
    uint64_t countNext = 0;  // 1 when the next byte is a repeat count
    uint64_t lastBytes = 0;  // the coordinate bytes of the last flag
    while (p < points || countNext) {
        if (!countNext && size - at >= 8 && points - p >= 8) {
            const uint64_t flags = LoadLittleEndian64(glyph + at);
            const uint64_t repeats = flags & (kOnes * kRepeat);
            // The flags before the first that repeats, all eight when none.
            const uint64_t n = repeats ? static_cast<uint64_t>(__builtin_ctzll(repeats)) / 8 : 8;
            if (n > 0) {
                coordinates += CoordinateBytesOfFlags(flags, n);
                at += n;
                p += n;
                continue;
            }
        }
        if (at >= size)
            return false;
        const uint64_t byte = glyph[at++];
        const uint64_t isFlag = countNext ^ 1;
        const uint64_t flagMask = 0 - isFlag;
        const uint64_t bytes = kCoordinateBytes.bytes[byte];
        lastBytes = (bytes & flagMask) | (lastBytes & ~flagMask);
        p += (1 & flagMask) | (byte & ~flagMask);
        coordinates += (bytes & flagMask) | ((byte * lastBytes) & ~flagMask);
        countNext = isFlag & (byte >> 3) & 1;
    }
    // A count past the last point.
    if (p > points)
        return false;
    return coordinates <= size - at;
}
