#include "pdf/TTGlyph.h"

#include "foundation/LByteOrder.h"

bool TTGlyph::ReadHeader(LMemoryReadStream& stream, int16_t& numberOfContours)
{
    uint64_t start = stream.GetReader().GetPosition();
    if (!stream.ReadS16BE(numberOfContours))
        return false;
    stream.SetPosition(start + kHeaderSize);
    return true;
}

uint64_t TTGlyph::ArgumentBytes(uint16_t flags)
{
    uint64_t bytes = (flags & kArg1And2AreWords) ? 4 : 2;
    if (flags & kWeHaveAScale)
        bytes += 2;
    else if (flags & kWeHaveAnXAndYScale)
        bytes += 4;
    else if (flags & kWeHaveATwoByTwo)
        bytes += 8;
    return bytes;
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

bool TTGlyph::ReadComponentAt(const unsigned char* glyph, uint64_t size, uint64_t& offset, uint16_t& glyphIndex,
                              bool& more)
{
    more = false;
    if (offset > size || size - offset < 4)
        return false;
    uint16_t flags = LLoadBE16(glyph + offset);
    glyphIndex = LLoadBE16(glyph + offset + 2);
    const uint64_t skip = ArgumentBytes(flags);
    offset += 4;
    offset = size - offset < skip ? size : offset + skip;
    more = (flags & kMoreComponents) != 0;
    return true;
}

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
    // One flag a point, a repeated flag followed by its count; each says
    // how many bytes its x and y take (short: 1, same or zero: 0, else 2).
    constexpr unsigned char kXShort = 0x02, kYShort = 0x04, kRepeat = 0x08, kXSame = 0x10, kYSame = 0x20;
    uint64_t coordinates = 0;
    for (uint64_t p = 0; p < points;) {
        if (at >= size)
            return false;
        const unsigned char flag = glyph[at++];
        uint64_t times = 1;
        if (flag & kRepeat) {
            if (at >= size)
                return false;
            times += glyph[at++];
        }
        if (times > points - p)
            return false;
        const uint64_t x = (flag & kXShort) ? 1 : (flag & kXSame) ? 0 : 2;
        const uint64_t y = (flag & kYShort) ? 1 : (flag & kYSame) ? 0 : 2;
        coordinates += times * (x + y);
        p += times;
    }
    return coordinates <= size - at;
}
