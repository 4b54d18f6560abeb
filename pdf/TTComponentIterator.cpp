#include "pdf/TTComponentIterator.h"

#include "foundation/LByteOrder.h"

namespace {

// Component flags of the glyf table.
constexpr uint16_t kArg1And2AreWords = 0x0001;
constexpr uint16_t kWeHaveAScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kWeHaveAnXAndYScale = 0x0040;
constexpr uint16_t kWeHaveATwoByTwo = 0x0080;

}  // namespace

TTComponentIterator::TTComponentIterator(const unsigned char* glyph, uint64_t size)
    : glyph_(glyph), size_(size), position_(kHeaderSize), more_(false)
{
    // Composite glyphs have a negative contour count.
    more_ = glyph && size >= kHeaderSize && static_cast<int16_t>(LLoadBE16(glyph)) < 0;
}

bool TTComponentIterator::Next(uint16_t& glyphIndex)
{
    if (!more_ || size_ - position_ < 4) {
        more_ = false;
        return false;
    }
    uint16_t flags = LLoadBE16(glyph_ + position_);
    uint64_t record = 4 + ((flags & kArg1And2AreWords) ? 4 : 2);
    if (flags & kWeHaveATwoByTwo)
        record += 8;
    else if (flags & kWeHaveAnXAndYScale)
        record += 4;
    else if (flags & kWeHaveAScale)
        record += 2;
    if (size_ - position_ < record) {
        more_ = false;
        return false;
    }
    glyphIndex = LLoadBE16(glyph_ + position_ + 2);
    position_ += record;
    more_ = (flags & kMoreComponents) != 0;
    return true;
}
