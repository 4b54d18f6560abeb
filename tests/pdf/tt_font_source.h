#pragma once
// Test fonts: a font file from those setup installs, served table by table
// as GDI's GetFontData serves them, and read into a TTFont in the order the
// embedding reads.
#include <cstdint>
#include <string>
#include <vector>

#include "pdf/TTFont.h"

struct TTFontSource {
    std::vector<unsigned char> file;

    bool Load(const std::string& path);
    // The bytes of the table with tag, cut to the file; false when the
    // directory has no such table.
    bool Table(uint32_t tag, std::vector<unsigned char>& bytes) const;
    std::vector<uint32_t> Tags() const;
};

// Reads one table's bytes through the factory, as from GetFontData.
bool ReadTableBytes(TTFont& font, uint32_t tag, const std::vector<unsigned char>& bytes);
// Reads name, OS/2, head, hhea, maxp, cmap, glyf, post, hmtx, loca, then
// cvt, fpgm and prep where present; false when a table there fails or a
// required one is missing.
bool ReadFontTables(TTFont& font, const TTFontSource& source);

// Fonts that setup installs.
extern const char* const kDejaVuSans;
extern const char* const kLiberationSerif;
extern const char* const kLiberationMono;
extern const char* const kNotoMono;
extern const char* const kDroidFallback;
extern const char* const kOpenSymbol;
