#include "pdf/TTComponentIterator.h"

#include "pdf/TTGlyph.h"

TTComponentIterator::TTComponentIterator(const unsigned char* glyph, uint64_t size) : more_(false)
{
    if (!glyph || size < TTGlyph::kHeaderSize)
        return;
    stream_.GetReader().Attach(glyph, size);
    int16_t contours = 0;
    // Composite glyphs have a negative contour count.
    more_ = TTGlyph::ReadHeader(stream_, contours) && contours < 0;
}

TTComponentIterator::~TTComponentIterator() { stream_.GetReader().Clear(); }

bool TTComponentIterator::Next(uint16_t& glyphIndex)
{
    if (!more_)
        return false;
    bool more = false;
    if (!TTGlyph::ReadComponent(stream_, glyphIndex, more)) {
        more_ = false;
        return false;
    }
    more_ = more;
    return true;
}
