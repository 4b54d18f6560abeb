// Text metrics and outline text metrics from the face's own tables, in
// pixels at the logical font's size, rounded as GDI rounds them.
#include "gdi_font_metrics.h"

#include FT_TRUETYPE_TABLES_H

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>

#include "gdi_objects.h"
#include "winplat/errors.h"

namespace winplat {
namespace gdi {
namespace {

// Test hooks: when g_failOutline is true, GetOutlineTextMetricsW returns 0 after the handle check,
// without setting an error; a g_fsType of 0 or more replaces the face's own fsType in the outline
// metrics, and -1 leaves it alone.
std::atomic<bool> g_failOutline{false};
std::atomic<int> g_fsType{-1};

// Rounds half away from zero through lround; e.g. 1638 font units at a scale of 16 px over a
// 2048-unit em (0.0078125) give 12.797, so 13 pixels.
LONG Pixels(double units, double scale) { return static_cast<LONG>(std::lround(units * scale)); }

// Widens each byte to one UTF-16 unit unchanged, so only Latin-1 names come out right; a null
// pointer gives an empty string.
std::u16string Latin1(const char* text)
{
    std::u16string out;
    for (; text && *text; ++text)
        out += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return out;
}

}  // namespace

void FillTextMetrics(const SizedFace& sized, TEXTMETRICW* tm)
{
    // The face's lock is held for the whole fill, since the SFNT tables and the charmap are read
    // through the shared face.
    std::lock_guard<std::mutex> guard(sized.Lock());
    FT_Face face = sized.Face();
    const double scale = sized.Scale();
    const LOGFONTW& logfont = sized.LogFont();
    const FontMatch& match = sized.Match();
    const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // FreeType reports a face without a usable OS/2 table with version 0xFFFF, so that version is
    // treated as no OS/2 table at all.
    const bool hasOs2 = os2 && os2->version != 0xFFFF;
    std::memset(tm, 0, sizeof(*tm));
    tm->tmAscent = sized.Ascent();
    tm->tmDescent = sized.Descent();
    tm->tmHeight = sized.Height();
    // Internal leading is the cell height less the rounded em, never negative; e.g. a height of 19
    // at a 16-pixel em gives 3.
    LONG internal = tm->tmHeight - static_cast<LONG>(std::lround(sized.EmPixels()));
    tm->tmInternalLeading = internal > 0 ? internal : 0;
    // Worked example: a Line_Gap of 67 with Windows ascent plus descent equal to the hhea ascender
    // minus descender leaves 67 units; when the Windows metrics exceed the hhea ones by more than
    // the gap, the leading is 0.
    if (hhea && hasOs2) {
        // The line gap beyond what the Windows ascent and descent already hold.
        double gap = hhea->Line_Gap - ((os2->usWinAscent + os2->usWinDescent) - (hhea->Ascender - hhea->Descender));
        tm->tmExternalLeading = gap > 0 ? Pixels(gap, scale) : 0;
    }
    // Without OS/2 or with a zero xAvgCharWidth, the unscaled advance of 'x' stands in; with no
    // charmap, glyph 0's advance is used, and a failed read leaves the zero from the memset.
    if (hasOs2 && os2->xAvgCharWidth > 0) {
        tm->tmAveCharWidth = Pixels(os2->xAvgCharWidth, scale);
    } else {
        FT_Fixed advance = 0;
        UINT x = face->charmap ? FT_Get_Char_Index(face, 'x') : 0;
        if (FT_Get_Advance(face, x, FT_LOAD_NO_SCALE, &advance) == 0)
            tm->tmAveCharWidth = Pixels(static_cast<double>(advance), scale);
    }
    tm->tmMaxCharWidth = Pixels(hhea ? hhea->advance_Width_Max : face->max_advance_width, scale);
    // OS/2's weight class wins when nonzero, else 700 or 400 from the face's own style; a
    // synthetic bold always reports FW_BOLD.
    LONG weight = hasOs2 && os2->usWeightClass ? os2->usWeightClass : (match.bold ? FW_BOLD : FW_NORMAL);
    tm->tmWeight = match.syntheticBold ? FW_BOLD : weight;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    const bool symbol = face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL;
    WORD first = hasOs2 ? os2->usFirstCharIndex : 0x20;
    WORD last = hasOs2 ? os2->usLastCharIndex : 0xFFFF;
    tm->tmFirstChar = first;
    tm->tmLastChar = last;
    // Symbol fonts break and default on their first character; other fonts break on a space and
    // default on 0x1F, or on the first character when it is below that (first 0x0D gives 0x0D).
    tm->tmBreakChar = symbol ? first : 0x20;
    tm->tmDefaultChar = symbol ? first : (first > 0x1F ? 0x1F : first);
    // Italic when the logical font asks for it or the face itself is italic.
    tm->tmItalic = (logfont.lfItalic || match.italic) ? 1 : 0;
    tm->tmUnderlined = logfont.lfUnderline ? 1 : 0;
    tm->tmStruckOut = logfont.lfStrikeOut ? 1 : 0;
    // TMPF_FIXED_PITCH set means a variable pitch, as GDI has it.
    BYTE family = static_cast<BYTE>(logfont.lfPitchAndFamily & 0xF0);
    // Only the family nibble of lfPitchAndFamily is kept; the pitch bits are rebuilt from the
    // face.
    tm->tmPitchAndFamily = static_cast<BYTE>(family | TMPF_TRUETYPE | TMPF_VECTOR |
                                             (FT_IS_FIXED_WIDTH(face) ? 0 : TMPF_FIXED_PITCH));
    tm->tmCharSet = symbol ? SYMBOL_CHARSET : ANSI_CHARSET;
}

}  // namespace gdi

namespace test {

void FailOutlineTextMetrics(bool fail) { gdi::g_failOutline = fail; }
void SetOutlineFsType(int fsType) { gdi::g_fsType = fsType; }

}  // namespace test
}  // namespace winplat

using namespace winplat::gdi;
using winplat::test::GdiCall;

BOOL GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics)
{
    CountCall(GdiCall::GetTextMetrics);
    std::shared_ptr<SizedFace> sized = SelectedFace(dc);
    // A DC with no usable face fails with ERROR_INVALID_HANDLE; a null output buffer fails with
    // ERROR_INVALID_PARAMETER.
    if (!sized || !metrics) {
        SetLastError(sized ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    FillTextMetrics(*sized, metrics);
    return TRUE;
}

UINT GetOutlineTextMetricsW(HDC dc, UINT size, LPOUTLINETEXTMETRICW metrics)
{
    CountCall(GdiCall::GetOutlineTextMetrics);
    std::shared_ptr<SizedFace> sized = SelectedFace(dc);
    if (!sized) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (g_failOutline)
        return 0;
    // Zeroed first, so every field whose table is absent stays 0.
    OUTLINETEXTMETRICW otm = {};
    FillTextMetrics(*sized, &otm.otmTextMetrics);
    // The family name is the answered name, the one the caller asked for, not the matched face's
    // family.
    std::u16string family = sized->Match().answeredName;
    std::u16string style, full;
    {
        std::lock_guard<std::mutex> guard(sized->Lock());
        FT_Face face = sized->Face();
        // Non-SFNT faces return 0 here; the guard releases the lock on the way out.
        if (!FT_IS_SFNT(face))
            return 0;  // outline metrics belong to TrueType and OpenType fonts
        const double scale = sized->Scale();
        const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        const TT_HoriHeader* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        const TT_Header* head = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
        const TT_Postscript* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
        if (os2 && os2->version != 0xFFFF) {
            std::memcpy(&otm.otmPanoseNumber, os2->panose, sizeof(otm.otmPanoseNumber));
            otm.otmfsSelection = os2->fsSelection;
            otm.otmfsType = os2->fsType;
            otm.otmAscent = Pixels(os2->sTypoAscender, scale);
            otm.otmDescent = Pixels(os2->sTypoDescender, scale);
            // Negative gaps, heights and sizes are clamped to 0 before the unsigned casts.
            otm.otmLineGap = static_cast<UINT>(Pixels(os2->sTypoLineGap > 0 ? os2->sTypoLineGap : 0, scale));
            // Cap height and x-height exist only from OS/2 version 2; older tables leave them 0.
            if (os2->version >= 2) {
                otm.otmsCapEmHeight = static_cast<UINT>(Pixels(os2->sCapHeight > 0 ? os2->sCapHeight : 0, scale));
                otm.otmsXHeight = static_cast<UINT>(Pixels(os2->sxHeight > 0 ? os2->sxHeight : 0, scale));
            }
            otm.otmptSubscriptSize = POINT{Pixels(os2->ySubscriptXSize, scale), Pixels(os2->ySubscriptYSize, scale)};
            otm.otmptSubscriptOffset =
                POINT{Pixels(os2->ySubscriptXOffset, scale), Pixels(os2->ySubscriptYOffset, scale)};
            otm.otmptSuperscriptSize =
                POINT{Pixels(os2->ySuperscriptXSize, scale), Pixels(os2->ySuperscriptYSize, scale)};
            otm.otmptSuperscriptOffset =
                POINT{Pixels(os2->ySuperscriptXOffset, scale), Pixels(os2->ySuperscriptYOffset, scale)};
            otm.otmsStrikeoutSize = static_cast<UINT>(Pixels(os2->yStrikeoutSize > 0 ? os2->yStrikeoutSize : 0, scale));
            otm.otmsStrikeoutPosition = Pixels(os2->yStrikeoutPosition, scale);
        }
        if (hhea) {
            otm.otmsCharSlopeRise = hhea->caret_Slope_Rise;
            otm.otmsCharSlopeRun = hhea->caret_Slope_Run;
            otm.otmMacAscent = Pixels(hhea->Ascender, scale);
            otm.otmMacDescent = Pixels(hhea->Descender, scale);
            otm.otmMacLineGap = static_cast<UINT>(Pixels(hhea->Line_Gap > 0 ? hhea->Line_Gap : 0, scale));
        }
        if (head) {
            // Top takes yMax and bottom yMin, so in these y-up pixels top is above bottom.
            otm.otmrcFontBox = RECT{Pixels(head->xMin, scale), Pixels(head->yMax, scale), Pixels(head->xMax, scale),
                                    Pixels(head->yMin, scale)};
            otm.otmusMinimumPPEM = head->Lowest_Rec_PPEM;
        }
        if (post) {
            // Tenths of a degree, from the 16.16 angle.
            otm.otmItalicAngle = static_cast<INT>(std::lround(static_cast<double>(post->italicAngle) / 6553.6));
            otm.otmsUnderscoreSize = Pixels(post->underlineThickness, scale);
            otm.otmsUnderscorePosition = Pixels(post->underlinePosition, scale);
        }
        otm.otmEMSquare = face->units_per_EM;
        // The full name is FreeType's family name plus a space and the style name, when a style is
        // present.
        style = Latin1(face->style_name);
        full = Latin1(face->family_name);
        if (!style.empty())
            full += u" " + style;
    }
    // The test override is applied after the table read, so it replaces whatever OS/2 gave.
    if (g_fsType >= 0)
        otm.otmfsType = static_cast<UINT>(g_fsType.load());
    // The face name is the answered family plus the style, unless the style is empty or "Regular".
    std::u16string faceName = family;
    if (!style.empty() && style != u"Regular")
        faceName += u" " + style;
    // The names follow the record, each terminated; the pointer fields hold
    // their offsets from the record's start.
    const std::u16string* names[4] = {&family, &faceName, &style, &full};
    // Each name takes its length plus one terminator in WCHARs after the record; e.g. a
    // 5-character family takes 12 bytes and the next name starts 12 bytes later.
    size_t total = sizeof(OUTLINETEXTMETRICW);
    size_t offsets[4];
    for (int i = 0; i < 4; ++i) {
        offsets[i] = total;
        total += (names[i]->size() + 1) * sizeof(WCHAR);
    }
    otm.otmSize = static_cast<UINT>(total);
    otm.otmpFamilyName = reinterpret_cast<PSTR>(offsets[0]);
    otm.otmpFaceName = reinterpret_cast<PSTR>(offsets[1]);
    otm.otmpStyleName = reinterpret_cast<PSTR>(offsets[2]);
    otm.otmpFullName = reinterpret_cast<PSTR>(offsets[3]);
    // A null buffer only asks for the size: the total is returned and nothing is written.
    if (!metrics)
        return static_cast<UINT>(total);
    std::vector<BYTE> whole(total);
    std::memcpy(whole.data(), &otm, sizeof(otm));
    for (int i = 0; i < 4; ++i)
        std::memcpy(whole.data() + offsets[i], names[i]->c_str(), (names[i]->size() + 1) * sizeof(WCHAR));
    // At most size bytes are copied, so a short buffer gets a truncated record; a size of 0
    // returns 0.
    const size_t copied = size < total ? size : total;
    std::memcpy(metrics, whole.data(), copied);
    return copied ? static_cast<UINT>(copied) : 0;
}
