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
    if (!font.HasSoundTables())
        return false;
    // Hinting tables are optional: a font without them is embedded without.
    // One of no bytes, or a cvt that is no whole number of its 16-bit
    // values, is left out as well: readers refuse a table like that.
    struct Hinting {
        uint32_t tag;
        LOwner<TTRawTable>& table;
    } hinting[] = {{TTTag("cvt "), font.cvtTable}, {TTTag("fpgm"), font.fpgmTable}, {TTTag("prep"), font.prepTable}};
    for (Hinting& h : hinting) {
        if (!font.ReadTableFromDC(dc, h.tag) || h.table.IsNull() || h.table.Get()->GetLength() == 0 ||
            (h.tag == TTTag("cvt ") && h.table.Get()->GetLength() % 2 != 0))
            h.table.Clear();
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
