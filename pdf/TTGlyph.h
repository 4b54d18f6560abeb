#pragma once
// TTGlyph: reading one glyf entry from a read stream over the glyph's own
// bytes: its header, the component records of a composite glyph, and
// whether a simple glyph's outline fits its bytes.
#include <cstdint>

#include "foundation/LByteOrder.h"
#include "foundation/LMemoryReadStream.h"

struct TTGlyph {
    // Glyph header: numberOfContours, xMin, yMin, xMax, yMax (int16 each).
    static constexpr uint64_t kHeaderSize = 10;

    // Component flags.
    static constexpr uint16_t kArg1And2AreWords = 0x0001;
    static constexpr uint16_t kWeHaveAScale = 0x0008;
    static constexpr uint16_t kMoreComponents = 0x0020;
    static constexpr uint16_t kWeHaveAnXAndYScale = 0x0040;
    static constexpr uint16_t kWeHaveATwoByTwo = 0x0080;

    // numberOfContours (negative for a composite glyph), then to byte 10;
    // whether numberOfContours was read.
    static bool ReadHeader(LMemoryReadStream& stream, int16_t& numberOfContours);
    // One component record: its glyph index and whether another follows.
    // False when the index cannot be read; the arguments and transform are
    // skipped as far as the bytes go.
    static bool ReadComponent(LMemoryReadStream& stream, uint16_t& glyphIndex, bool& more);
    // ReadComponent over the glyph's size bytes, from the record at offset,
    // which moves past it (to size at most). Inline: the subset plan reads
    // every kept composite's records with it.
    static bool ReadComponentAt(const unsigned char* glyph, uint64_t size, uint64_t& offset, uint16_t& glyphIndex,
                                bool& more)
    {
        more = false;
        if (offset > size || size - offset < 4)
            return false;
        const uint16_t flags = LLoadBE16(glyph + offset);
        glyphIndex = LLoadBE16(glyph + offset + 2);
        const uint64_t skip = ArgumentBytes(flags);
        offset += 4;
        offset = size - offset < skip ? size : offset + skip;
        more = (flags & kMoreComponents) != 0;
        return true;
    }
    // The bytes of a component's arguments and transform after its flags
    // and glyph index.
    static uint64_t ArgumentBytes(uint16_t flags)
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
    // Whether a simple glyph of size bytes (numberOfContours 0 or more)
    // holds together by the glyph format: its contour end points rise, and
    // its instructions, flags (with their repeats) and coordinates lie
    // within its bytes. A glyph of no bytes is an empty glyph and sound;
    // a composite one is not a simple glyph.
    static bool IsSoundSimpleGlyph(const unsigned char* glyph, uint64_t size);
};
