// The metrics the text writer and the font descriptor take from the font,
// in thousandths of the em.
#include "pdf/TTFont.h"

double TTFont::Scale(double value) const
{
    if (headTable.IsNull())
        return 0;
    // unitsPerEm is taken as int16, so a value with its top bit set counts as negative and gives
    // 0. With 2048, a value of 1024 gives 500.
    int16_t upm = static_cast<int16_t>(headTable.Get()->unitsPerEm);
    if (upm <= 0)
        return 0;
    return value * 1000.0 / upm;
}

double TTFont::GetAdvanceWidth(uint64_t glyph) const
{
    uint16_t advance = 0;
    // A glyph past the uint32 range, or one that hmtx gives no advance for, has a width of 0.
    if (hmtxTable.IsNull() || glyph > UINT32_MAX || !hmtxTable.Get()->GetAdvance(static_cast<uint32_t>(glyph), advance))
        return 0;
    return Scale(advance);
}

namespace {

// Both Windows values present, as int16 (the rules take them signed).
bool HasWinMetrics(const TTOS2Table& os2)
{
    // The Windows fields are unsigned in the table, so a value of 32768 or more counts here as
    // missing.
    return static_cast<int16_t>(os2.usWinAscent) > 0 && static_cast<int16_t>(os2.usWinDescent) > 0;
}

}  // namespace

double TTFont::GetAscent() const
{
    if (os2Table.IsSet()) {
        const TTOS2Table& os2 = *os2Table.Get();
        // OS/2 takes precedence: the Windows ascent when both Windows values are present, else the
        // typographic one. hhea is used only when OS/2 is missing.
        return Scale(HasWinMetrics(os2) ? static_cast<int16_t>(os2.usWinAscent) : os2.sTypoAscender);
    }
    if (hheaTable.IsSet())
        return Scale(hheaTable.Get()->ascender);
    return 0;
}

double TTFont::GetDescent() const
{
    if (os2Table.IsSet()) {
        const TTOS2Table& os2 = *os2Table.Get();
        // usWinDescent is positive below the baseline and is negated so that it has the same sign
        // as the typographic and hhea descenders.
        return Scale(HasWinMetrics(os2) ? -static_cast<int16_t>(os2.usWinDescent) : os2.sTypoDescender);
    }
    if (hheaTable.IsSet())
        return Scale(hheaTable.Get()->descender);
    return 0;
}

double TTFont::GetLineGap() const
{
    if (os2Table.IsSet()) {
        const TTOS2Table& os2 = *os2Table.Get();
        if (HasWinMetrics(os2)) {
            int win = static_cast<int16_t>(os2.usWinAscent) + static_cast<int16_t>(os2.usWinDescent);
            int ext = hheaTable.IsSet()
                          ? hheaTable.Get()->ascender - hheaTable.Get()->descender + hheaTable.Get()->lineGap
                          : os2.sTypoAscender - os2.sTypoDescender + os2.sTypoLineGap;
            // With Windows metrics, the gap is the height the hhea (or typo) line has beyond win
            // ascent plus descent. For example, win 900 + 300 = 1200 and hhea 800 - (-200) + 300 =
            // 1300 give Scale(100). A line that is not taller gives 0.
            return win < ext ? Scale(ext - win) : 0;
        }
        // The typographic gap counts only when both typographic extents are non-zero.
        return os2.sTypoAscender != 0 && os2.sTypoDescender != 0 ? Scale(os2.sTypoLineGap) : 0;
    }
    if (hheaTable.IsSet())
        return Scale(hheaTable.Get()->lineGap);
    return 0;
}

double TTFont::GetUnderlinePosition() const
{
    return postTable.IsSet() ? Scale(postTable.Get()->underlinePosition) : 0;
}

double TTFont::GetUnderlineThickness() const
{
    return postTable.IsSet() ? Scale(postTable.Get()->underlineThickness) : 0;
}

bool TTFont::GetFontBBox(double& xMin, double& yMin, double& xMax, double& yMax) const
{
    if (headTable.IsNull())
        return false;
    const TTHeadTable& head = *headTable.Get();
    xMin = Scale(head.xMin);
    yMin = Scale(head.yMin);
    xMax = Scale(head.xMax);
    yMax = Scale(head.yMax);
    return true;
}

double TTFont::GetCapHeight() const
{
    // sCapHeight exists only from OS/2 version 2.
    if (os2Table.IsNull() || os2Table.Get()->version < 2)
        return 0;
    return Scale(os2Table.Get()->sCapHeight);
}

double TTFont::GetItalicAngle() const
{
    if (postTable.IsNull())
        return 0;
    // italicAngle is 16.16 fixed point. For example, 0xFFF38000 gives -13 + 0.5 = -12.5.
    int32_t value = static_cast<int32_t>(postTable.Get()->italicAngle);
    // The integer part keeps the sign; the fraction adds upward.
    return static_cast<double>(value >> 16) + (value & 0xFFFF) / 65536.0;
}

bool TTFont::IsFixedPitch() const { return postTable.IsSet() && postTable.Get()->isFixedPitch != 0; }

// macStyle bit 0 is bold and bit 1 is italic.
bool TTFont::IsBoldDesign() const { return headTable.IsSet() && (headTable.Get()->GetMacStyle() & 1) != 0; }

bool TTFont::IsItalicDesign() const { return headTable.IsSet() && (headTable.Get()->GetMacStyle() & 2) != 0; }

bool TTFont::CoversCharacter(uint16_t unit) const
{
    return os2Table.IsSet() && os2Table.Get()->HasUnicodeRangeBmp(unit);
}
