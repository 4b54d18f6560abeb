// PdfDocument: the second missing glyph of a surrogate pair the embedded
// face lacks. GDI draws each UTF-16 unit as a glyph, so a pair shows the
// face's missing glyph twice; its text is one character, one code of the
// face's second font as wide as both glyphs, so that readers give it back
// once and joined to its neighbours. That code shows the first glyph; the
// second is drawn here as the glyph's outline, which is no text.
#include <cstring>

#include "foundation/LArray.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfGlyphOutline.h"
#include "pdf/PdfPathPieceSink.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

namespace {

// The helper's font is three times the size: outlines are divided by it.
constexpr double kHelperScale = 3.0;
constexpr UINT kGlyphZeroFormat = GGO_GLYPH_INDEX | GGO_NATIVE | GGO_UNHINTED;

bool IsPairAt(const WCHAR* text, uint64_t i)
{
    return (text[i] & 0xFC00) == 0xD800 && (text[i + 1] & 0xFC00) == 0xDC00;
}

// Glyph 0 of a font as GDI outlines it (GGO_NATIVE), read through a memory
// DC that is released before the constructor returns. Empty when GDI gives
// no outline.
class GlyphZeroOutline
{
public:
    explicit GlyphZeroOutline(HFONT font)
    {
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ previous = dc && font ? SelectObject(dc, font) : nullptr;
        if (previous) {
            MAT2 identity;
            std::memset(&identity, 0, sizeof identity);
            identity.eM11.value = 1;
            identity.eM22.value = 1;
            GLYPHMETRICS metrics = {};
            const DWORD size = GetGlyphOutlineW(dc, 0, kGlyphZeroFormat, &metrics, 0, nullptr, &identity);
            if (size != GDI_ERROR && size > 0) {
                bytes.ResizeDiscard(size);
                if (bytes.GetCount() != size ||
                    GetGlyphOutlineW(dc, 0, kGlyphZeroFormat, &metrics, size, bytes.GetData(), &identity) != size)
                    bytes.ResizeDiscard(0);
            }
            SelectObject(dc, previous);
        }
        if (dc)
            DeleteDC(dc);
        if (screen)
            ReleaseDC(nullptr, screen);
    }
    const unsigned char* GetData() { return bytes.GetData(); }
    uint64_t GetSize() const { return bytes.GetCount(); }

private:
    LArray<unsigned char> bytes;
};


}  // namespace

void PdfDocument::DrawPairSecondGlyphs(TTFont& font, const WCHAR* text, double x, double y, const LMatrix4* rotation)
{
    if (!text || !pageOpen)
        return;
    bool anyPair = false;
    for (uint64_t i = 0; text[i] && !anyPair; ++i)
        anyPair = IsPairAt(text, i);
    if (!anyPair)
        return;
    GlyphZeroOutline outline(textHelper.GetFont().GetHandle());
    if (outline.GetSize() == 0)
        return;
    if (!BeginOutlinePiece(rotation))
        return;
    // Every unit of the piece stands one missing glyph's advance after the
    // one before it, as the pen passed them.
    const double advance = font.GetAdvanceWidth(0) / 1000 * fontSize * horizontalScale;
    for (uint64_t i = 0; text[i]; ++i) {
        if (!IsPairAt(text, i))
            continue;
        PdfPathPieceSink sink(*this, x + static_cast<double>(i + 1) * advance, y, horizontalScale);
        PdfGlyphOutline(outline.GetData(), outline.GetSize()).Walk(sink, kHelperScale);
        ++i;
    }
    if (strokePending) {
        pathBuffer.Append("f\r\n");
        strokePending = false;
    }
    pathBuffer.Append("Q\r\n");
    FlushPath(compress);
}
