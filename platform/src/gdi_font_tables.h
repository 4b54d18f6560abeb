#pragma once
// Reading a font file's own tables, as GetFontData serves them: the table
// directory (of a single font or one face of a collection) and the
// character map. Every offset, length and count is checked against the
// bytes, so a truncated or damaged file reads as missing data, never past
// its end.
#include <cstddef>
#include <vector>

#include "winplat/types.h"

namespace winplat {
namespace gdi {

// GetFontData names a table by its four tag bytes in reading order as a
// little-endian DWORD; the directory stores the big-endian value.
constexpr DWORD TableTag(char a, char b, char c, char d)
{
    return static_cast<DWORD>(static_cast<BYTE>(a)) | static_cast<DWORD>(static_cast<BYTE>(b)) << 8 |
           static_cast<DWORD>(static_cast<BYTE>(c)) << 16 | static_cast<DWORD>(static_cast<BYTE>(d)) << 24;
}

enum class TableLookup { Found, Missing, PastEnd };

// Finds a table (GetFontData's DWORD form) of face `faceIndex`. PastEnd when
// the directory names it but it does not lie wholly within the file, or the
// directory itself is cut; Missing when the file is not an sfnt or has no
// such table.
TableLookup FindTable(const std::vector<BYTE>& file, int faceIndex, DWORD table, size_t* offset, size_t* length);

// A character map read from a 'cmap' table: the best Unicode subtable
// (3,10 or 0,4/0,6 format 12; 3,1 or 0,x format 4; 3,0 symbol; 1,0 format
// 0 or 6).
class CharacterMap
{
public:
    // False when the table has no subtable this reader knows.
    bool Read(const BYTE* table, size_t length);
    // The glyph of a code point; 0 when the map has none.
    UINT Glyph(DWORD code) const;

private:
    UINT Lookup(DWORD code) const;

    const BYTE* data_ = nullptr;  // the subtable
    size_t length_ = 0;           // its bytes, bounded by the table
    WORD format_ = 0;
    bool symbol_ = false;
};

}  // namespace gdi
}  // namespace winplat
