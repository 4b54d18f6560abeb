/*
 * Converts the bytes under an LPixelIterator's cursor into an LPixelColour, with one function per
 * pixel format, and maps a format to its reader. 16-bit words are built low byte first. Their 5-
 * and 6-bit channels are widened through two tables filled at compile time by rounded division, so
 * each channel costs one table load.
 */
#include "imaging/LPixelReaders.h"

namespace {

// Rounds to the nearest 8-bit value: v = 16 of 5 bits gives (4080 + 15) / 31 = 132.
constexpr uint8_t Widened(uint32_t value, uint32_t top) { return static_cast<uint8_t>((value * 255 + top / 2) / top); }

struct WideningTables {
    uint8_t five[32];
    uint8_t six[64];
};

constexpr WideningTables MakeTables()
{
    WideningTables tables = {};
    for (uint32_t v = 0; v < 32; ++v)
        tables.five[v] = Widened(v, 31);
    for (uint32_t v = 0; v < 64; ++v)
        tables.six[v] = Widened(v, 63);
    return tables;
}

// Built at compile time, so no reader can see an unfilled table.
constexpr WideningTables kTables = MakeTables();

// Low byte first whatever the host's byte order, matching StoreWord of the writers.
inline uint32_t Word(const unsigned char* p) { return p[0] | (uint32_t(p[1]) << 8); }

// Red comes from bits 10..14, green from 5..9 and blue from 0..4. Bit 15 is not read here; the
// caller supplies alpha.
inline LPixelColour From555(uint32_t word, uint8_t alpha)
{
    return LPixelColour(kTables.five[(word >> 10) & 0x1F], kTables.five[(word >> 5) & 0x1F],
                        kTables.five[word & 0x1F], alpha);
}

}  // namespace

// The mask keeps every index inside the table, so larger values use only their low bits.
uint8_t LWiden5(uint32_t value) { return kTables.five[value & 0x1F]; }
uint8_t LWiden6(uint32_t value) { return kTables.six[value & 0x3F]; }

LPixelColour LReadPixelBgra32(const LPixelIterator& iterator)
{
    const unsigned char* p = iterator.GetAddress();
    return LPixelColour(p[2], p[1], p[0], p[3]);
}

LPixelColour LReadPixelRgba32(const LPixelIterator& iterator)
{
    const unsigned char* p = iterator.GetAddress();
    return LPixelColour(p[0], p[1], p[2], p[3]);
}

LPixelColour LReadPixelBgr24(const LPixelIterator& iterator)
{
    const unsigned char* p = iterator.GetAddress();
    return LPixelColour(p[2], p[1], p[0], 255);
}

LPixelColour LReadPixelArgb1555(const LPixelIterator& iterator)
{
    uint32_t word = Word(iterator.GetAddress());
    return From555(word, (word & 0x8000) ? 255 : 0);
}

LPixelColour LReadPixelRgb555(const LPixelIterator& iterator) { return From555(Word(iterator.GetAddress()), 255); }

LPixelColour LReadPixelRgb565(const LPixelIterator& iterator)
{
    uint32_t word = Word(iterator.GetAddress());
    // A 16-bit word shifted right by 11 leaves at most 31, so red needs no mask.
    return LPixelColour(kTables.five[word >> 11], kTables.six[(word >> 5) & 0x3F], kTables.five[word & 0x1F], 255);
}

LPixelColour LReadPixelChannel8(const LPixelIterator& iterator)
{
    return LPixelColour(0, 0, iterator.GetAddress()[0], 0);
}

LPixelColour LReadPixelNone(const LPixelIterator&) { return LPixelColour(255, 0, 255, 255); }

LPixelIterator::Reader LPixelReaderFor(LPixelFormat format)
{
    switch (format) {
    case LPixelFormat::Bgra32: return LReadPixelBgra32;
    case LPixelFormat::Rgba32: return LReadPixelRgba32;
    case LPixelFormat::Bgr24: return LReadPixelBgr24;
    case LPixelFormat::Argb1555: return LReadPixelArgb1555;
    case LPixelFormat::Rgb555: return LReadPixelRgb555;
    case LPixelFormat::Rgb565: return LReadPixelRgb565;
    case LPixelFormat::Channel8: return LReadPixelChannel8;
    default: return LReadPixelNone;
    }
}
