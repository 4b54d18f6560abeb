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
