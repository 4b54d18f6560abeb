// Text extents and character widths: sums of whole-pixel advances.
#include <cmath>
#include <cstring>

#include "gdi_font_metrics.h"
#include "gdi_objects.h"
#include "winplat/errors.h"

namespace winplat {
namespace gdi {

// Produces one entry per UTF-16 unit, so the indexes match the text's. A high surrogate followed
// by a low one is mapped as a single code point, with the glyph and advance on the high unit and
// the low unit left at {0, 0]. For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
// 0x1F600.
std::vector<UnitGlyph> LayOutUnits(const SizedFace& face, const WCHAR* text, size_t count)
{
    std::vector<UnitGlyph> units(count, UnitGlyph{0, 0});
    for (size_t i = 0; i < count; ++i) {
        DWORD code = text[i];
        bool pair = code >= 0xD800 && code < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
        if (pair)
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
        UINT glyph = face.GlyphOf(code);
        units[i] = UnitGlyph{glyph, face.AdvancePixels(glyph)};
        if (pair)
            ++i;
    }
    return units;
}

}  // namespace gdi
}  // namespace winplat

using namespace winplat::gdi;
using winplat::test::GdiCall;

// The width is a plain sum of whole-pixel advances. dx receives the running width after each unit,
// and fit counts the leading units whose running width stays within maxExtent.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, INT count, INT maxExtent, LPINT fit, LPINT dx, LPSIZE size)
{
    CountCall(GdiCall::GetTextExtent);
    std::shared_ptr<SizedFace> sized = SelectedFace(dc);
    if (!sized || count < 0 || (count > 0 && !text) || !size) {
        SetLastError(sized ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::vector<UnitGlyph> units = LayOutUnits(*sized, text, static_cast<size_t>(count));
    LONG width = 0;
    INT fitting = 0;
    for (INT i = 0; i < count; ++i) {
        width += units[static_cast<size_t>(i)].advance;
        if (dx)
            dx[i] = width;
        // fitting grows only while every earlier unit fitted, so it stops at the first overflow:
        // advances 5, 5, 5 with maxExtent 12 give a fit of 2.
        if (width <= maxExtent && fitting == i)
            fitting = i + 1;
    }
    if (fit)
        *fit = maxExtent < 0 ? count : fitting;
    size->cx = width;
    size->cy = sized->Height();
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, INT count, LPSIZE size)
{
    return GetTextExtentExPointW(dc, text, count, -1, nullptr, nullptr, size);
}

// A is the floor of the unscaled outline's left edge times scale, B is its pixel width and C is
// the rest of the advance. For example, xMin 100 and xMax 900 at scale 0.01 with advance 10 give A
// 1, B 8 and C 1. A glyph without outline points gets A and B of 0 and C equal to the advance.
BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, LPABC widths)
{
    std::shared_ptr<SizedFace> sized = SelectedFace(dc);
    // The span limit keeps the count of characters bounded.
    if (!sized || !widths || last < first || last - first > 0x10FFFF) {
        SetLastError(sized ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    const double scale = sized->Scale();
    for (UINT c = first; c <= last; ++c) {
        UINT glyph = sized->GlyphOf(c);
        LONG advance = sized->AdvancePixels(glyph);
        ABC abc = {0, 0, static_cast<INT>(advance)};
        // Locked because LoadUnscaled leaves its result in the face's shared glyph slot.
        std::lock_guard<std::mutex> guard(sized->Lock());
        if (sized->LoadUnscaled(glyph) && sized->Face()->glyph->outline.n_points > 0) {
            FT_BBox box;
            FT_Outline_Get_CBox(&sized->Face()->glyph->outline, &box);
            LONG left = static_cast<LONG>(std::floor(box.xMin * scale));
            LONG right = static_cast<LONG>(std::ceil(box.xMax * scale));
            abc.abcA = left;
            abc.abcB = static_cast<UINT>(right - left > 0 ? right - left : 0);
            abc.abcC = advance - left - static_cast<LONG>(abc.abcB);
        }
        widths[c - first] = abc;
    }
    return TRUE;
}

BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, LPINT widths)
{
    std::shared_ptr<SizedFace> sized = SelectedFace(dc);
    if (!sized || !widths || last < first) {
        SetLastError(sized ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = sized->AdvancePixels(sized->GlyphOf(c));
    return TRUE;
}
