#pragma once
// TTComponentIterator: the component glyph indexes of one glyf entry. A
// simple glyph (or one shorter than its header) has none. Each component
// record is read only when all its bytes lie inside the glyph's bytes; the
// walk ends at the first that does not.
#include <cstdint>

class TTComponentIterator
{
public:
    // Glyph header: numberOfContours, xMin, yMin, xMax, yMax (int16 each).
    static constexpr uint64_t kHeaderSize = 10;

    TTComponentIterator(const unsigned char* glyph, uint64_t size);
    // The next component's glyph index; false at the end.
    bool Next(uint16_t& glyphIndex);

private:
    const unsigned char* glyph_;
    uint64_t size_;
    uint64_t position_;
    bool more_;
};
