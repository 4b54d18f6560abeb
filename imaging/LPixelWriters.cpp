/*
 * Stores an LPixelColour at the write iterator's cursor in each pixel format, and maps a format to
 * its writer. The 16-bit formats keep only the top bits of each channel and store the word low
 * byte first, which is the order the readers' Word expects.
 */
#include "imaging/LPixelWriters.h"

namespace {

inline void StoreWord(unsigned char* p, uint32_t word)
{
    p[0] = static_cast<unsigned char>(word);
    p[1] = static_cast<unsigned char>(word >> 8);
}

inline uint32_t Word1555(const LPixelColour& c)
{
    // The top five bits of each channel go to bits 10..14, 5..9 and 0..4. Red 0x84 keeps 0x80,
    // which reads back as 5-bit 16 and widens to 132. Alpha keeps only a threshold bit.
    return (c.alpha >= 128 ? 0x8000u : 0u) | (uint32_t(c.red & 0xF8) << 7) | (uint32_t(c.green & 0xF8) << 2) |
           (c.blue >> 3);
}

}  // namespace

void LWritePixelBgra32(const LPixelWriteIterator& iterator, const LPixelColour& colour)
{
    unsigned char* p = iterator.GetWriteAddress();
    p[0] = colour.blue, p[1] = colour.green, p[2] = colour.red, p[3] = colour.alpha;
}

void LWritePixelRgba32(const LPixelWriteIterator& iterator, const LPixelColour& colour)
{
    unsigned char* p = iterator.GetWriteAddress();
    p[0] = colour.red, p[1] = colour.green, p[2] = colour.blue, p[3] = colour.alpha;
}

void LWritePixelBgr24(const LPixelWriteIterator& iterator, const LPixelColour& colour)
{
    unsigned char* p = iterator.GetWriteAddress();
    // Only three bytes are written; alpha is dropped.
    p[0] = colour.blue, p[1] = colour.green, p[2] = colour.red;
}

void LWritePixelRgb565(const LPixelWriteIterator& iterator, const LPixelColour& colour)
{
    // Green keeps six bits and red and blue keep five; alpha is not stored.
    StoreWord(iterator.GetWriteAddress(),
              (uint32_t(colour.red & 0xF8) << 8) | (uint32_t(colour.green & 0xFC) << 3) | (colour.blue >> 3));
}

void LWritePixelArgb1555(const LPixelWriteIterator& iterator, const LPixelColour& colour)
{
    StoreWord(iterator.GetWriteAddress(), Word1555(colour));
}

// Bit 15 is stored as for Argb1555; a reader of Rgb555 does not look at it.
void LWritePixelRgb555(const LPixelWriteIterator& iterator, const LPixelColour& colour)
{
    StoreWord(iterator.GetWriteAddress(), Word1555(colour));
}

void LWritePixelChannel8(const LPixelWriteIterator& iterator, const LPixelColour& colour)
{
    // Only blue is stored; the other channels are lost.
    iterator.GetWriteAddress()[0] = colour.blue;
}

void LWritePixelNone(const LPixelWriteIterator&, const LPixelColour&) {}

LPixelWriteIterator::Writer LPixelWriterFor(LPixelFormat format)
{
    switch (format) {
    case LPixelFormat::Bgra32: return LWritePixelBgra32;
    case LPixelFormat::Rgba32: return LWritePixelRgba32;
    case LPixelFormat::Bgr24: return LWritePixelBgr24;
    case LPixelFormat::Rgb565: return LWritePixelRgb565;
    case LPixelFormat::Argb1555: return LWritePixelArgb1555;
    case LPixelFormat::Rgb555: return LWritePixelRgb555;
    case LPixelFormat::Channel8: return LWritePixelChannel8;
    // Formats with no writer, Packed4 among them, get the one that leaves memory unchanged.
    default: return LWritePixelNone;
    }
}
