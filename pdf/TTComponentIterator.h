#pragma once
// TTComponentIterator: the component glyph indexes of one glyf entry, read
// as TTGlyph reads them. A simple glyph (or one shorter than its header)
// has none; the walk ends at a record whose index lies outside the glyph's
// bytes or that says no more follow.
#include <cstdint>

class TTComponentIterator
{
public:
    // glyph's size bytes must outlive the iterator.
    TTComponentIterator(const unsigned char* glyph, uint64_t size);
    TTComponentIterator(const TTComponentIterator&) = delete;
    TTComponentIterator& operator=(const TTComponentIterator&) = delete;

    // The next component's glyph index; false at the end.
    bool Next(uint16_t& glyphIndex);

private:
    const unsigned char* glyph_;
    uint64_t size_;
    uint64_t offset_;
    bool more_;
};
