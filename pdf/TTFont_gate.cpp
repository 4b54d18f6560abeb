// The embedding gate: whether a GDI font may be embedded, and reading it.
#include <cstring>
#include <initializer_list>
#include <new>

#include "foundation/LStreamInstance.h"
#include "pdf/TTFont.h"
#include "pdf/TTTag.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

namespace {

// Licence bits that keep a font out of the document: restricted licence,
// and bitmap embedding only (a PDF embeds outlines).
constexpr UINT kNotEmbeddable = TTOS2Table::kRestrictedLicence | TTOS2Table::kBitmapOnly;

bool ReadFont(TTFont& font, HDC dc)
{
    OUTLINETEXTMETRICW metrics;
    memset(&metrics, 0, sizeof(metrics));
    if (GetOutlineTextMetricsW(dc, sizeof(metrics), &metrics) == 0)
        return false;
    if (metrics.otmfsType & kNotEmbeddable)
        return false;
    unsigned char header[12] = {};
    DWORD got = GetFontData(dc, 0, 0, header, sizeof(header));
    if (got == GDI_ERROR)
        return false;
    LMemoryReadStreamInstance stream;
    stream.GetReader().Attach(header, got < sizeof(header) ? got : sizeof(header));
    bool readable = font.ReadOffsetTable(stream);
    stream.GetReader().Clear();
    if (!readable)
        return false;
    const uint32_t required[] = {TTTag("name"), TTTag("OS/2"), TTTag("head"), TTTag("hhea"), TTTag("maxp"),
                                 TTTag("cmap"), TTTag("glyf"), TTTag("post"), TTTag("hmtx"), TTTag("loca")};
    for (uint32_t tag : required) {
        if (!font.ReadTableFromDC(dc, tag))
            return false;
    }
    // Hinting tables are optional: a font without them is embedded without.
    for (uint32_t tag : {TTTag("cvt "), TTTag("fpgm"), TTTag("prep")}) {
        if (!font.ReadTableFromDC(dc, tag)) {
            if (tag == TTTag("cvt "))
                font.cvtTable.Clear();
            else if (tag == TTTag("fpgm"))
                font.fpgmTable.Clear();
            else
                font.prepTable.Clear();
        }
    }
    return true;
}

}  // namespace

TTFont* TTFont::CreateFromGdiFont(HFONT gdiFont)
{
    if (!gdiFont)
        return nullptr;
    TTFont* font = new (std::nothrow) TTFont(false);
    if (!font)
        return nullptr;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    bool ok = false;
    if (dc) {
        HGDIOBJ previous = SelectObject(dc, gdiFont);
        ok = ReadFont(*font, dc);
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    if (screen)
        ReleaseDC(nullptr, screen);
    if (!ok) {
        delete font;
        return nullptr;
    }
    return font;
}
