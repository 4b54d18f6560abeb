#pragma once
// Small made-up fonts for the font tests: big-endian puts, the tables a
// font needs, simple and composite glyphs, and a whole font of given glyphs
// read into a TTFont through the table factory, as GDI serves its tables.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pdf/TTFont.h"

using TTBytes = std::vector<unsigned char>;

// Big-endian values at a byte offset; the bytes grow to hold them.
void PutU16(TTBytes& b, size_t at, uint16_t v);
void PutU32(TTBytes& b, size_t at, uint32_t v);

// head of size bytes: version 1.0, the magic number, unitsPerEm, a box of
// (-100, -200)-(1000, 900), macStyle and the loca format.
TTBytes HeadBytes(uint16_t unitsPerEm, uint16_t macStyle = 0, int16_t locFormat = 0, size_t size = 54);
// OS/2 of size bytes with only its version set.
TTBytes OS2Bytes(uint16_t version, size_t size);
// hhea 1.0 with numberOfHMetrics.
TTBytes HheaBytes(uint16_t metrics);
// maxp 0.5 (6 bytes) or 1.0 (32 bytes) with numGlyphs.
TTBytes MaxpBytes(uint16_t glyphs, bool version1);

// A simple glyph of size bytes that holds together, its instructions a
// pattern of its own: one contour of one point from 17 bytes, none from 12;
// below 12 bytes a header of one contour and the pattern.
TTBytes SimpleGlyph(size_t size, unsigned char mark);
// A composite glyph whose components are the given glyphs (byte offsets,
// no transform).
TTBytes CompositeGlyph(const std::vector<uint16_t>& components);
// depth composites, each the parent of the next, ending in a simple glyph.
std::vector<TTBytes> ChainGlyphs(uint16_t depth);

struct FontSpec {
    std::vector<TTBytes> glyphs;
    bool longLoca = true;
    bool hinting = false;        // cvt, fpgm and prep
    std::vector<uint32_t> loca;  // when set, stands for the offsets the glyphs give
    uint16_t fsType = 0;         // OS/2 licence bits
};

// Reads a font of the glyphs a FontSpec lists (advance 500 + index each) into font:
// name, OS/2 4, head, hhea, maxp, cmap, glyf, post, hmtx, loca, and the
// hinting tables when asked. False when a table fails to read.
bool MakeFont(TTFont& font, const FontSpec& spec);
// Five simple glyphs of 50, 50, 40, 30 and 30 bytes.
FontSpec FiveGlyphs(bool longLoca);
