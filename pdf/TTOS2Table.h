#pragma once
// TTOS2Table ('OS/2'): metrics, classification and coverage; 78 bytes in
// version 0, 86 in version 1, 96 in versions 2 to 4 and 100 from version 5.
// A version's fields are read and written only when the table is of that
// version or later; the others stay 0.
#include <cstdint>

#include "pdf/TTTable.h"

class TTOS2Table : public TTTable
{
public:
    static constexpr uint64_t kSizeVersion0 = 78;
    static constexpr uint64_t kSizeVersion1 = 86;
    static constexpr uint64_t kSizeVersion2 = 96;
    static constexpr uint64_t kSizeVersion5 = 100;

    // fsType bits.
    static constexpr uint16_t kRestrictedLicence = 0x0002;
    static constexpr uint16_t kNoSubsetting = 0x0100;
    static constexpr uint16_t kBitmapOnly = 0x0200;

    TTOS2Table();
    // Reads the version's fields; true when each version's size was met
    // exactly and the bytes consumed fit in length.
    bool Read(LMemoryReadStream& stream, uint64_t length) override;
    uint64_t Write(LMemoryWriteStream& stream) override;

    // Whether the font's ulUnicodeRange bits cover a UTF-16 code unit / any
    // code point; a character outside every block is not covered.
    bool HasUnicodeRangeBmp(uint16_t unit) const;
    bool HasUnicodeRange(uint32_t codePoint) const;
    // fsType has none of the bits "no subsetting" (0x0100), "bitmap
    // embedding only" (0x0200) and "restricted licence" (0x0002).
    bool AllowsSubsetting() const;

    uint16_t version = 0;              // 0 to 5
    int16_t xAvgCharWidth = 0;         // average advance of the glyphs
    uint16_t usWeightClass = 0;        // 100 to 900; 400 regular, 700 bold
    uint16_t usWidthClass = 0;         // 1 to 9; 5 normal
    uint16_t fsType = 0;               // embedding licence bits
    int16_t ySubscriptXSize = 0;       // subscript em width
    int16_t ySubscriptYSize = 0;       // subscript em height
    int16_t ySubscriptXOffset = 0;     // subscript horizontal shift
    int16_t ySubscriptYOffset = 0;     // subscript drop below the baseline
    int16_t ySuperscriptXSize = 0;     // superscript em width
    int16_t ySuperscriptYSize = 0;     // superscript em height
    int16_t ySuperscriptXOffset = 0;   // superscript horizontal shift
    int16_t ySuperscriptYOffset = 0;   // superscript rise above the baseline
    int16_t yStrikeoutSize = 0;        // strikeout stroke thickness
    int16_t yStrikeoutPosition = 0;    // strikeout stroke position above the baseline
    int16_t sFamilyClass = 0;          // IBM font class and subclass
    uint8_t panose[10] = {};           // PANOSE classification
    uint32_t ulUnicodeRange1 = 0;      // Unicode block bits 0-31
    uint32_t ulUnicodeRange2 = 0;      // bits 32-63
    uint32_t ulUnicodeRange3 = 0;      // bits 64-95
    uint32_t ulUnicodeRange4 = 0;      // bits 96-127
    uint8_t achVendID[4] = {};         // the maker's four-character code
    uint16_t fsSelection = 0;          // italic, underscore, negative, outlined, strikeout, bold, regular, ...
    uint16_t usFirstCharIndex = 0;     // smallest code point in the cmap (capped at 0xFFFF)
    uint16_t usLastCharIndex = 0;      // largest code point (capped at 0xFFFF)
    int16_t sTypoAscender = 0;         // typographic ascent
    int16_t sTypoDescender = 0;        // typographic descent (negative)
    int16_t sTypoLineGap = 0;          // typographic line gap
    uint16_t usWinAscent = 0;          // clipping ascent for Windows
    uint16_t usWinDescent = 0;         // clipping descent for Windows (positive)
    uint32_t ulCodePageRange1 = 0;     // version 1: code page bits 0-31
    uint32_t ulCodePageRange2 = 0;     // version 1: code page bits 32-63
    int16_t sxHeight = 0;              // version 2: height of lowercase x
    int16_t sCapHeight = 0;            // version 2: height of capitals
    uint16_t usDefaultChar = 0;        // version 2: character for missing glyphs
    uint16_t usBreakChar = 0;          // version 2: word break character
    uint16_t usMaxContext = 0;         // version 2: longest glyph context in layout features
    uint16_t usLowerOpticalPointSize = 0;  // version 5: smallest intended size, twentieths of a point
    uint16_t usUpperOpticalPointSize = 0;  // version 5: largest intended size, twentieths of a point

private:
    uint32_t RangeWord(int bit) const;
};
