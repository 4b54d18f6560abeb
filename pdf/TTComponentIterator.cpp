/*
 * Walks a composite glyph's component records, one per Next. offset_ holds the read position and
 * more_ holds whether another record follows; a failed read ends the walk for good.
 */
#include "pdf/TTComponentIterator.h"

#include "pdf/TTGlyph.h"

TTComponentIterator::TTComponentIterator(const unsigned char* glyph, uint64_t size)
    : glyph_(glyph), size_(size), offset_(TTGlyph::kHeaderSize), more_(false)
{
    // Composite glyphs have a negative contour count.
    more_ = glyph && size >= TTGlyph::kHeaderSize && (glyph[0] & 0x80) != 0;
}

bool TTComponentIterator::Next(uint16_t& glyphIndex)
{
    if (!more_)
        return false;
    bool more = false;
    if (!TTGlyph::ReadComponentAt(glyph_, size_, offset_, glyphIndex, more)) {
        more_ = false;
        return false;
    }
    more_ = more;
    return true;
}
