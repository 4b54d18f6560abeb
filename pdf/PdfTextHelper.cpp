// PdfTextHelper: the document's measuring font, selected into the canvas of
// a painter over one pixel.
#include "pdf/PdfTextHelper.h"

#include <algorithm>
#include <cmath>

#include "foundation/LNumeric.h"
#include "foundation/LOwner.h"
#include "foundation/LStrFunctions.h"
#include "imaging/LPixelIterator.h"
#include "imaging/FontAttributes.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

// The painter draws into a 1x1 image only for its canvas's DC, into which the measuring font is
// selected; canvas points into painter.
PdfTextHelper::PdfTextHelper()
    : image(LImageFormat(LPixelFormat::Bgra32, 1, 1, false)), painter(image), canvas(&painter.GetCanvas())
{
}

// A helper that never got a valid font leaves the DC as it is.
PdfTextHelper::~PdfTextHelper()
{
    // The DC's own font goes back before the helper's font is deleted.
    if (font.IsValid() && canvas->GetHdc())
        SelectObject(canvas->GetHdc(), font.GetPrevious());
}

void PdfTextHelper::TakeFont(LFont& replacement)
{
    // Kept glyph indices belong to the outgoing font, so they are dropped.
    glyphsKept = false;
    HDC hdc = canvas->GetHdc();
    // original is the DC's own object, saved by the first valid font the helper took.
    HGDIOBJ original = font.IsValid() ? font.GetPrevious() : nullptr;
    HGDIOBJ replaced = nullptr;
    if (hdc) {
        // The new font is selected first, or the DC's own when it could not
        // be made, so the old font is no longer selected when it is deleted.
        if (replacement.IsValid())
            replaced = SelectObject(hdc, replacement.GetHandle());
        else if (original)
            SelectObject(hdc, original);
    }
    // With no valid font before, the object just displaced by replacement is the DC's own, and it
    // is kept for restoring.
    if (!font.IsValid())
        original = replaced;
    font.TakeHandle(replacement);
    // An invalid font is never selected, so there is no object to restore for it.
    font.SetPrevious(font.IsValid() ? original : nullptr);
}

void PdfTextHelper::SetFont(const LFont& source, double scale)
{
    // A font set here is not made from a spec, so the next SetFontSpec cannot be skipped.
    specMade = false;
    LOwner<LFont> copy(LFont::CreateClearTypeCopy(source));
    if (copy.IsNull())
        return;
    // Example: a height of -12 at scale 1.5 becomes -18.
    copy.Get()->SetHeight(LRoundToInt32(copy.Get()->GetHeight() * scale));
    TakeFont(*copy.Get());
}

void PdfTextHelper::SetFontSpec(const FontAttributes& attributes, double scale)
{
    // A size becomes a negative height, which in a LOGFONT asks for the character height rather
    // than the cell. Example: size 10 at scale 2 gives -20.
    const int32_t height = LNegateSaturated(LRoundToInt32(static_cast<double>(attributes.GetSize()) * scale));
    // The flags the font is made from; strike-out is never asked.
    const int32_t flags = attributes.GetFlags() & (FontAttributes::kBold | FontAttributes::kItalic |
                                                   FontAttributes::kUnderline);
    // The face as the font's LOGFONT holds it: its first 31 characters.
    WCHAR face[LF_FACESIZE] = {};
    const WCHAR* asked = attributes.GetFaceName();
    for (int i = 0; i < LF_FACESIZE - 1 && asked[i]; ++i)
        face[i] = asked[i];
    // Comparing all LF_FACESIZE characters is enough, since both arrays are zero-filled past the
    // face.
    if (specMade && font.IsValid() && height == specHeight && flags == specFlags &&
        std::equal(face, face + LF_FACESIZE, specFace))
        return;
    // Cleared before the new font is built, so a failed attempt leaves no stale spec to match.
    specMade = false;
    LFont request(height, attributes.IsBold(), attributes.IsUnderline(), attributes.IsItalic(), attributes.GetFaceName(),
                  false);
    LOwner<LFont> copy(LFont::CreateClearTypeCopy(request));
    if (copy.IsNull())
        return;
    TakeFont(*copy.Get());
    // A font that could not be made is not remembered, so the same spec is tried again next time.
    if (!font.IsValid())
        return;
    specMade = true;
    specHeight = height;
    specFlags = flags;
    std::copy(face, face + LF_FACESIZE, specFace);
}

void PdfTextHelper::SetFontHeight(int32_t height)
{
    // With no font there are no other attributes to copy the height onto.
    if (!font.IsValid())
        return;
    specMade = false;
    LOwner<LFont> copy(LFont::CreateCopy(font));
    if (copy.IsNull())
        return;
    copy.Get()->SetHeight(height);
    TakeFont(*copy.Get());
}

void PdfTextHelper::SetTextColour(double red, double green, double blue)
{
    // Channels are fractions from 0 to 1; ToColour scales and clamps them when text is rendered.
    textColour[0] = red;
    textColour[1] = green;
    textColour[2] = blue;
}

void PdfTextHelper::SetBackgroundColour(double red, double green, double blue)
{
    backgroundColour[0] = red;
    backgroundColour[1] = green;
    backgroundColour[2] = blue;
}

double PdfTextHelper::GetTextWidth(const WCHAR* text) const { return canvas->GetTextWidth(text); }

double PdfTextHelper::MeasureTextHeight(const WCHAR* text, int32_t width) const
{
    return canvas->MeasureTextHeight(text, width);
}

void PdfTextHelper::GetGlyphIndices(const WCHAR* text, LArray<unsigned short>& out) const
{
    // Without a font, out is left as it was, not cleared.
    if (!font.GetHandle())
        return;
    out.Clear();
    uint64_t length = text ? LStrLenW(text) : 0;
    // GetGlyphIndicesW takes an INT count, so longer texts get no indices.
    if (length == 0 || length > 0x7FFFFFFF || !out.Reallocate(length))
        return;
    // GDI answers the same font and text with the same indices.
    if (glyphsKept && length == keptLength && std::equal(text, text + length, keptText)) {
        // keptCount may be below keptLength when GDI returned fewer indices than characters.
        std::copy(keptGlyphs, keptGlyphs + keptCount, out.GetData());
        out.SetCount(keptCount);
        return;
    }
    // The canvas holds the font already; without a canvas, or with another
    // font in it, a memory DC does.
    HDC canvasDc = canvas->GetHdc();
    // A canvas DC holding another font would give that font's indices.
    if (canvasDc && GetCurrentObject(canvasDc, OBJ_FONT) != font.GetHandle())
        canvasDc = nullptr;
    HDC screen = canvasDc ? nullptr : GetDC(nullptr);
    HDC dc = canvasDc ? canvasDc : CreateCompatibleDC(screen);
    if (dc) {
        HGDIOBJ previous = canvasDc ? nullptr : SelectObject(dc, font.GetHandle());
        DWORD got = GetGlyphIndicesW(dc, text, static_cast<INT>(length), out.GetData(), GGI_MARK_NONEXISTING_GLYPHS);
        // A failed lookup leaves no indices: every character then counts
        // as one the font lacks.
        out.SetCount(got == GDI_ERROR ? 0 : (got < length ? got : length));
        // Only texts up to kKeptUnits characters are kept; a longer text or a failed lookup
        // empties the cache.
        glyphsKept = got != GDI_ERROR && length <= kKeptUnits;
        if (glyphsKept) {
            keptLength = length;
            keptCount = out.GetCount();
            std::copy(text, text + length, keptText);
            std::copy(out.GetData(), out.GetData() + keptCount, keptGlyphs);
        }
        if (!canvasDc) {
            // The memory DC's own font goes back before the DC is deleted.
            SelectObject(dc, previous);
            DeleteDC(dc);
        }
    }
    if (screen)
        ReleaseDC(nullptr, screen);
}

bool PdfTextHelper::RenderText(const WCHAR* text, const TextBoxOptions& options, const Colour& textColour,
                               const Colour& background, LImage& image)
{
    // Reset first, so every false return leaves image empty.
    image.Reset();
    if (!text || !text[0] || !font.IsValid())
        return false;
    // The image fits the text: its width is the unwrapped line, its height the text wrapped to
    // that width.
    const int32_t width = static_cast<int32_t>(std::ceil(GetTextWidth(text)));
    if (width <= 0)
        return false;
    const int32_t height = static_cast<int32_t>(std::ceil(MeasureTextHeight(text, width)));
    if (height <= 0)
        return false;
    // An image that could not be allocated is reported as a failure, not drawn into.
    image.SetFormat(LImageFormat(LPixelFormat::Bgra32, width, height, false));
    if (!image.IsValid()) {
        image.Reset();
        return false;
    }
    {
        LPainter painter(image);
        LCanvas& target = painter.GetCanvas();
        HDC hdc = target.GetHdc();
        if (!hdc) {
            image.Reset();
            return false;
        }
        target.FillBackground(background);
        // The helper's font stays selected into its own canvas as well; the
        // object this DC held goes back before the painter deletes the DC,
        // and the font keeps the object its own canvas held.
        HGDIOBJ held = SelectObject(hdc, font.GetHandle());
        target.SetTextColour(textColour);
        if (options.horizontalAlign == TextBoxOptions::kCentre)
            target.DrawTextCentred(text, 0, 0, width, height);
        else if (options.horizontalAlign == TextBoxOptions::kRight)
            target.DrawTextRight(text, 0, 0, width, height);
        else
            target.DrawTextLeft(text, 0, 0, width, height);
        SelectObject(hdc, held);
    }
    return true;
}

namespace {

// Each pixel of image, top row first, handed to take(colour, index).
template <typename Take>
bool ReadPixels(const LImage& image, Take take)
{
    // The pixel count is taken in 64 bits; false when the iterator stops before every pixel has
    // been handed over.
    const uint64_t pixels =
        static_cast<uint64_t>(image.GetFormat().GetWidth()) * static_cast<uint64_t>(image.GetFormat().GetHeight());
    LPixelIterator it(image, LImageOrientation::Normal);
    uint64_t i = 0;
    for (; i < pixels && it.IsValid(); ++i, it.Next())
        take(it.Read(), i);
    return i == pixels;
}

}  // namespace

bool PdfTextHelper::RenderTextToRgb(const WCHAR* text, const TextBoxOptions& options, LArray<unsigned char>& rgb,
                                    int32_t* width, int32_t* height)
{
    LImage image;
    if (!RenderText(text, options, ToColour(textColour), ToColour(backgroundColour), image))
        return false;
    const int32_t w = image.GetFormat().GetWidth();
    const int32_t h = image.GetFormat().GetHeight();
    // Three bytes per pixel, red, green, blue; a 40x12 image gives 1440 bytes.
    const uint64_t count = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * 3u;
    rgb.ResizeDiscard(count);
    // A count short of the request means the array could not be resized.
    if (rgb.GetCount() != count)
        return false;
    unsigned char* to = rgb.GetData();
    if (!ReadPixels(image, [to](const LPixelColour& c, uint64_t i) {
            to[i * 3] = c.red;
            to[i * 3 + 1] = c.green;
            to[i * 3 + 2] = c.blue;
        }))
        return false;
    *width = w;
    *height = h;
    // width and height are written only after every pixel is copied; on failure they are
    // untouched.
    return true;
}

bool PdfTextHelper::RenderTextToMask(const WCHAR* text, const TextBoxOptions& options, LArray<unsigned char>& mask,
                                     int32_t* width, int32_t* height)
{
    LImage image;
    // Black text on white lets MaskValue turn darkness into coverage.
    if (!RenderText(text, options, Colour(0, 0, 0), Colour(255, 255, 255), image))
        return false;
    const int32_t w = image.GetFormat().GetWidth();
    const int32_t h = image.GetFormat().GetHeight();
    const uint64_t count = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    mask.ResizeDiscard(count);
    if (mask.GetCount() != count)
        return false;
    unsigned char* to = mask.GetData();
    if (!ReadPixels(image, [to](const LPixelColour& c, uint64_t i) { to[i] = MaskValue(c.red, c.green, c.blue); }))
        return false;
    *width = w;
    *height = h;
    return true;
}

unsigned char PdfTextHelper::MaskValue(unsigned char red, unsigned char green, unsigned char blue)
{
    // The white background gives 0.
    if (red == 255 && green == 255 && blue == 255)
        return 0;
    // Otherwise 255 minus the luminance, its fraction cut off; pure black gives 255 - 0 = 255.
    return static_cast<unsigned char>(255 - static_cast<int>(0.2126 * red + 0.7152 * green + 0.0722 * blue));
}

Colour PdfTextHelper::ToColour(const double* channels)
{
    BYTE bytes[3];
    for (int i = 0; i < 3; ++i)
        bytes[i] = static_cast<BYTE>(LRoundToInt32(std::clamp(channels[i] * 255.0, 0.0, 255.0)));
    return Colour(bytes[0], bytes[1], bytes[2]);
}
