// DrawTextW: lines broken at line ends and, with DT_WORDBREAK, between
// words; measured from the font's whole-pixel advances; drawn glyph by glyph
// without anti-aliasing in the DC's text colour.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gdi_font_metrics.h"
#include "gdi_objects.h"
#include "gdi_paint.h"
#include "winplat/errors.h"
#include "winplat/gdi_text.h"

using namespace winplat::gdi;
using winplat::test::GdiCall;

namespace {

// One output line: a range of the laid-out text's units, with its width in pixels as Layout::Width
// measures that range.
struct Line {
    size_t begin;  // units of the laid-out text
    size_t end;    // trailing spaces excluded
    // Pixels from begin to end, with tabs expanded from the line's start.
    LONG width;
};

// The text with prefix characters taken out: "&x" shows x, "&&" one "&".
std::u16string WithoutPrefixes(const std::u16string& text)
{
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An "&" is dropped and the unit after it is kept as it is, so "&&" gives one "&" and
        // "a&b" gives "ab". A final "&" with nothing after it is dropped.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        out += text[i];
    }
    return out;
}

// Both CR and LF end a paragraph; Lines steps over a CR LF pair as a single break.
bool IsLineEnd(char16_t c) { return c == u'\r' || c == u'\n'; }

// Breaks text into lines and measures them. It holds references to the text and units, so both
// must outlive it. DrawTextExW reuses Advance while drawing, so the pen moves exactly as the
// widths were measured.
class Layout
{
public:
    Layout(const std::u16string& text, const std::vector<UnitGlyph>& units, UINT format, LONG width, LONG tab)
        : text_(text), units_(units), format_(format), width_(width), tab_(tab)
    {
    }

    // Each paragraph between line ends goes through BreakParagraph. With DT_SINGLELINE the whole
    // text is one paragraph, line ends included.
    std::vector<Line> Lines()
    {
        std::vector<Line> lines;
        const bool single = format_ & DT_SINGLELINE;
        size_t i = 0;
        const size_t n = text_.size();
        // The do-while gives an empty paragraph its own empty line, as in "a\n\nb". A line end at
        // the very end of the text adds no further line.
        do {
            size_t end = i;
            if (!single)
                while (end < n && !IsLineEnd(text_[end]))
                    ++end;
            else
                end = n;
            BreakParagraph(i, end, &lines);
            i = end;
            // "\r\n", a lone "\r" and a lone "\n" each count as one break.
            if (i < n && text_[i] == u'\r')
                ++i;
            if (i < n && text_[i] == u'\n')
                ++i;
        } while (i < n);
        return lines;
    }

    // The advance of unit i at pen position x from the line's start.
    LONG Advance(size_t i, LONG x) const
    {
        // Tab stops lie at multiples of tab_ from the line's start. With tab_ 64, a tab at x 10
        // advances 54, and a tab at x 64 advances a whole 64.
        if (text_[i] == u'\t' && (format_ & DT_EXPANDTABS) && tab_ > 0)
            return tab_ - x % tab_;
        return units_[i].advance;
    }

    // Sums advances with the pen starting at 0, so a tab's width depends on where the range
    // begins.
    LONG Width(size_t begin, size_t end) const
    {
        LONG x = 0;
        for (size_t i = begin; i < end; ++i)
            x += Advance(i, x);
        return x;
    }

private:
    // Adds the lines for [begin, end). With wrapping, a line ends at the last space before the pen
    // first passes width_ on a non-space. Spaces before the break are trimmed from the line, and
    // spaces after it are skipped before the next line starts.
    void BreakParagraph(size_t begin, size_t end, std::vector<Line>* lines) const
    {
        const bool wrap = (format_ & DT_WORDBREAK) && !(format_ & DT_SINGLELINE);
        size_t start = begin;
        while (true) {
            size_t stop = end;
            if (wrap) {
                // The last break after a space that keeps the line within the
                // width; a word longer than the width stays whole.
                LONG x = 0;
                size_t lastBreak = 0;
                bool haveBreak = false;
                for (size_t i = start; i < end; ++i) {
                    // A space at the line's first unit is no break, since breaking there would
                    // give an empty line.
                    if (text_[i] == u' ' && i > start) {
                        lastBreak = i;
                        haveBreak = true;
                    }
                    x += Advance(i, x);
                    // Overflow is judged only on a non-space, so trailing spaces may run past the
                    // width without forcing a break. With units 10 wide and width 50, "aa bbbbbb"
                    // passes 50 at the fourth "b". The line then stops at the space, "aa" is 20
                    // wide, and the next line starts at the first "b".
                    if (x > width_ && text_[i] != u' ') {
                        // Without an earlier space the loop runs on to end, so an overlong word
                        // stays on one line.
                        if (haveBreak) {
                            stop = lastBreak;
                            break;
                        }
                    }
                }
            }
            size_t trimmed = stop;
            while (trimmed > start && text_[trimmed - 1] == u' ')
                --trimmed;
            lines->push_back(Line{start, trimmed, Width(start, trimmed)});
            if (stop >= end)
                return;
            // The next line starts after the break's spaces; if only spaces remain, the paragraph
            // is done.
            start = stop;
            while (start < end && text_[start] == u' ')
                ++start;
            if (start >= end)
                return;
        }
    }

    const std::u16string& text_;
    const std::vector<UnitGlyph>& units_;
    UINT format_;
    LONG width_;
    LONG tab_;
};

// Underline and strikeout placement in pixels relative to the baseline, at the face's current
// scale.
struct Decoration {
    LONG underlineOffset;  // below the baseline
    LONG underlineSize;
    LONG strikeOffset;     // above the baseline
    LONG strikeSize;
};

// Starts from a 1-pixel underline 1 pixel below the baseline and a 1-pixel strikeout at a third of
// the ascent. The post table's underline values and the OS/2 table's strikeout values replace
// these when present.
Decoration DecorationOf(const SizedFace& sized)
{
    FT_Face face = sized.Face();
    const double scale = sized.Scale();
    Decoration d = {1, 1, sized.Ascent() / 3, 1};
    if (const TT_Postscript* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST))) {
        // underlinePosition is negative below the baseline, so it is negated: -150 font units at
        // scale 0.02 gives 3 pixels. The offset and thickness are each at least 1 pixel.
        d.underlineOffset = std::max<LONG>(1, static_cast<LONG>(std::lround(-post->underlinePosition * scale)));
        d.underlineSize = std::max<LONG>(1, static_cast<LONG>(std::lround(post->underlineThickness * scale)));
    }
    if (const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF) {
        d.strikeOffset = static_cast<LONG>(std::lround(os2->yStrikeoutPosition * scale));
        d.strikeSize = std::max<LONG>(1, static_cast<LONG>(std::lround(os2->yStrikeoutSize * scale)));
    }
    return d;
}

// Sets the pixels of one glyph's monochrome image at the pen, inside clip.
void DrawGlyph(const SizedFace& sized, UINT glyph, LONG penX, LONG baseline, DWORD pixel, const RECT& clip,
               Bitmap& bitmap)
{
    FT_Face face = sized.Face();
    // Only outlines are loaded, hinted for monochrome output.
    FT_Int32 flags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO;
    // Autohinting is turned off for every glyph when any glyph of the face is past the load bound.
    if (!sized.AreAllLoadsBounded())
        flags |= FT_LOAD_NO_AUTOHINT;
    // A glyph past the load bound, one that fails to load or one that is not an outline draws
    // nothing.
    if (!sized.IsBoundedLoad(glyph) || FT_Load_Glyph(face, glyph, flags) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return;
    FT_Outline* outline = &face->glyph->outline;
    if (sized.Match().syntheticBold)
        FT_Outline_EmboldenXY(outline, static_cast<FT_Pos>(std::lround(sized.EmPixels() * 64 / 24)), 0);
    if (sized.Match().syntheticItalic) {
        // A 16.16 matrix that shifts x in proportion to y and leaves y unchanged, slanting the
        // outline to the right as it rises.
        FT_Matrix shear = {0x10000, 0x0366A, 0, 0x10000};
        FT_Outline_Transform(outline, &shear);
    }
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
        return;
    const FT_Bitmap& image = face->glyph->bitmap;
    // bitmap_left and bitmap_top place the image against the pen and the baseline; y grows
    // downward, so the image starts bitmap_top rows above the baseline.
    const LONG left = penX + face->glyph->bitmap_left;
    const LONG top = baseline - face->glyph->bitmap_top;
    for (unsigned row = 0; row < image.rows; ++row) {
        const LONG y = top + static_cast<LONG>(row);
        // Rows outside clip or outside the bitmap are skipped.
        if (y < clip.top || y >= clip.bottom || y < 0 || y >= bitmap.height)
            continue;
        const unsigned char* bits = image.buffer + static_cast<std::ptrdiff_t>(row) * image.pitch;
        for (unsigned col = 0; col < image.width; ++col) {
            const LONG x = left + static_cast<LONG>(col);
            if (x < clip.left || x >= clip.right || x < 0 || x >= bitmap.width)
                continue;
            // A mono image packs 8 pixels into each byte, leftmost in the top bit; pitch is the
            // byte count of a row.
            if (bits[col >> 3] & (0x80 >> (col & 7)))
                bitmap.pixels[static_cast<size_t>(y) * static_cast<size_t>(bitmap.width) + static_cast<size_t>(x)] =
                    pixel;
        }
    }
}

// Cuts box to clip before filling.
void FillClipped(Bitmap& bitmap, RECT box, const RECT& clip, DWORD pixel)
{
    FillPixels(bitmap, std::max(box.left, clip.left), std::max(box.top, clip.top), std::min(box.right, clip.right),
               std::min(box.bottom, clip.bottom), pixel);
}

}  // namespace

// Lays out the text with the DC's selected face. With DT_CALCRECT it only resizes rect; otherwise
// it draws each line into the DC's bitmap and copies the pixels back to a DIB section. It returns
// the text's height; for a single line with DT_VCENTER or DT_BOTTOM, it returns the line's bottom
// measured from the box's top.
INT DrawTextExW(HDC dc, LPWSTR text, INT count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params)
{
    CountCall(GdiCall::DrawText);
    std::shared_ptr<SizedFace> sized = SelectedFace(dc);
    if (!sized || !rect || (!text && count != 0) || (params && params->cbSize != sizeof(DRAWTEXTPARAMS))) {
        // A DC without a selected face is reported as a bad handle, and anything else as a bad
        // parameter.
        SetLastError(sized ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return 0;
    }
    size_t length = 0;
    // A negative count means the text ends at its terminating zero.
    if (count < 0)
        while (text[length])
            ++length;
    else
        length = static_cast<size_t>(count);
    // Null text with count 0 is taken as empty.
    std::u16string shown(text ? text : u"", length);
    if (!(format & DT_NOPREFIX))
        shown = WithoutPrefixes(shown);

    TEXTMETRICW tm;
    FillTextMetrics(*sized, &tm);
    // For example, tmHeight 16 with DT_EXTERNALLEADING and a leading of 2 gives 18 pixels per
    // line.
    const LONG lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    RECT box = *rect;
    if (params) {
        box.left += params->iLeftMargin;
        box.right -= params->iRightMargin;
        // All of the text is laid out, so its full length is reported as drawn.
        params->uiLengthDrawn = static_cast<UINT>(length);
    }
    // Tab stops come every iTabLength average character widths, 8 by default: with tmAveCharWidth
    // 7, every 56 pixels.
    const LONG tab = (params && params->iTabLength > 0 ? params->iTabLength : 8) * tm.tmAveCharWidth;
    const std::vector<UnitGlyph> units = LayOutUnits(*sized, shown.data(), shown.size());
    Layout layout(shown, units, format, box.right - box.left, tab);
    // Empty text has no lines and so a height of 0.
    const std::vector<Line> lines = shown.empty() ? std::vector<Line>() : layout.Lines();
    const LONG height = static_cast<LONG>(lines.size()) * lineHeight;
    LONG widest = 0;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);

    LONG top = box.top;
    const bool single = format & DT_SINGLELINE;
    // Vertical placement applies only to a single line; several lines always start at box.top.
    if (single && (format & DT_VCENTER))
        top = box.top + (box.bottom - box.top - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = box.bottom - lineHeight;
    // For example, with a box from 0 to 100, lineHeight 20 and DT_VCENTER, top is 40 and the
    // answer is 40 + 20 - 0 = 60.
    const INT answer = (single && (format & (DT_VCENTER | DT_BOTTOM))) ? top + height - box.top : height;

    if (format & DT_CALCRECT) {
        // The margins are added back, so the rect spans the widest line plus both margins.
        rect->right = rect->left + widest + (params ? params->iLeftMargin + params->iRightMargin : 0);
        rect->bottom = rect->top + height;
        return answer;
    }

    std::shared_ptr<Bitmap> bitmap;
    COLORREF textColour = 0, bkColour = 0;
    INT bkMode = TRANSPARENT;
    {
        std::lock_guard<std::recursive_mutex> guard(TableLock());
        std::shared_ptr<DC> object = FindDC(dc);
        if (!object)
            return 0;
        bitmap = TargetBitmap(*object);
        textColour = object->textColour;
        bkColour = object->bkColour;
        bkMode = object->bkMode;
    }
    if (!bitmap)
        return answer;  // the screen has no pixels: only the layout
    // DT_NOCLIP lets text reach the whole bitmap; otherwise it stays inside the box left after the
    // margins.
    const RECT clip = (format & DT_NOCLIP) ? RECT{0, 0, bitmap->width, bitmap->height} : box;
    const DWORD ink = PixelOf(textColour);
    const LOGFONTW& logfont = sized->LogFont();
    // The face stays locked while glyphs are loaded and rendered through its glyph slot.
    std::unique_lock<std::mutex> faceGuard(sized->Lock());
    const Decoration decoration = DecorationOf(*sized);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        const LONG y = top + static_cast<LONG>(l) * lineHeight;
        LONG x = box.left;
        // A line is centred by its own width: a 100-pixel box with a 40-pixel line starts at
        // box.left + 30.
        if (format & DT_CENTER)
            x = box.left + (box.right - box.left - line.width) / 2;
        else if (format & DT_RIGHT)
            x = box.right - line.width;
        // An opaque background covers only the line's measured width and height.
        if (bkMode == OPAQUE)
            FillClipped(*bitmap, RECT{x, y, x + line.width, y + lineHeight}, clip, PixelOf(bkColour));
        const LONG baseline = y + tm.tmAscent;
        LONG pen = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            // A unit with neither glyph nor advance, such as the second half of a surrogate pair,
            // draws nothing.
            if (units[i].advance || units[i].glyph)
                DrawGlyph(*sized, units[i].glyph, x + pen, baseline, ink, clip, *bitmap);
            // The same Advance as the layout, so tabs land where the widths were measured.
            pen += layout.Advance(i, pen);
        }
        if (logfont.lfUnderline) {
            const LONG at = baseline + decoration.underlineOffset;
            FillClipped(*bitmap, RECT{x, at, x + line.width, at + decoration.underlineSize}, clip, ink);
        }
        if (logfont.lfStrikeOut) {
            const LONG at = baseline - decoration.strikeOffset;
            FillClipped(*bitmap, RECT{x, at, x + line.width, at + decoration.strikeSize}, clip, ink);
        }
    }
    // The table's lock is taken before a face's elsewhere.
    faceGuard.unlock();
    std::lock_guard<std::recursive_mutex> tableGuard(TableLock());
    // Copies the drawn pixels into a DIB section's memory; a bitmap without a DIB is unchanged.
    StoreDibPixels(*bitmap);
    return answer;
}

// Draws as DrawTextExW does with no margins, so tabs fall every 8 average character widths.
INT DrawTextW(HDC dc, LPCWSTR text, INT count, LPRECT rect, UINT format)
{
    // DrawTextW never changes the text; the shared form writes to it only
    // with DT_MODIFYSTRING, which is not offered.
    return DrawTextExW(dc, const_cast<LPWSTR>(text), count, rect, format & ~DT_MODIFYSTRING, nullptr);
}
