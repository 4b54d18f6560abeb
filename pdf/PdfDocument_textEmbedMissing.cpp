// PdfDocument: the second font of an embedded TrueType font, for the
// characters it has no glyph for. GDI shows each as the font's missing
// glyph; one glyph can read back as one character only, so each character
// has a code of its own here, every code mapped to glyph 0 of the same
// font file (CIDToGIDMap) and read back through its own ToUnicode entry.
#include "foundation/LFormatString.h"
#include "pdf/PdfDocument.h"

namespace {

// Entries in one beginbfchar block, at most.
constexpr uint64_t kEntriesPerBlock = 100;

// A character as the UTF-16 units of a ToUnicode destination.
void AppendUtf16(LStringA& out, char32_t ch)
{
    if (ch >= 0x10000 && ch <= 0x10FFFF) {
        const uint32_t v = static_cast<uint32_t>(ch) - 0x10000;
        out.AppendFormat("%04x%04x", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
    } else {
        out.AppendFormat("%04x", static_cast<unsigned>(ch & 0xFFFF));
    }
}

}  // namespace

void PdfDocument::WriteMissingGlyphFont(TTFont& font, const char* key, const char* name, int32_t descriptorNumber)
{
    const uint64_t count = font.GetMissingCount();
    char missingKey[kLNameSize];
    MakeMissingFontKey(missingKey, key);

    // Every code to glyph 0: two zero bytes a code.
    int32_t mapNumber = nextObjectNumber;
    {
        LArray<unsigned char> map(count * 2);
        if (map.GetCount() != count * 2)
            return;
        for (uint64_t i = 0; i < map.GetCount(); ++i)
            *map.At(i) = 0;
        WriteFlateStreamObject(map.GetData(), map.GetCount());
    }

    // The width of every code: the missing glyph's, twice over for a
    // character beyond the BMP, whose two UTF-16 units GDI draws as two
    // missing glyphs and the pen passes as two. Runs of codes of one width
    // share an entry.
    int32_t cidNumber = nextObjectNumber;
    LStringA body;
    body.AppendFormat("<</Type /Font /BaseFont /%s /Subtype /CIDFontType2", name);
    body.AppendFormat(" /FontDescriptor %d 0 R", descriptorNumber);
    body.Append(" /W [");
    auto units = [&](uint64_t code) { return font.GetMissingCharacter(code) >= 0x10000 ? 2 : 1; };
    for (uint64_t first = 0; first < count;) {
        uint64_t last = first;
        while (last + 1 < count && units(last + 1) == units(first))
            ++last;
        body.AppendFormat("%s%llu %llu %6.2f", first ? " " : "", static_cast<unsigned long long>(first),
                          static_cast<unsigned long long>(last), font.GetAdvanceWidth(0) * units(first));
        first = last + 1;
    }
    body.Append("]");
    body.AppendFormat(" /CIDToGIDMap %d 0 R", mapNumber);
    body.Append(" /CIDSystemInfo <</Ordering (Identity) /Registry (Adobe) /Supplement 0>>");
    body.Append(" >>");
    WriteObject(body.GetText(), -1);

    int32_t unicodeNumber = nextObjectNumber;
    {
        LStringA cmap;
        cmap.Append("/CIDInit /ProcSet findresource begin\n");
        cmap.Append("12 dict begin\nbegincmap\n/CIDSystemInfo\n");
        cmap.Append("<< /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n");
        cmap.Append("/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n");
        cmap.Append("1 begincodespacerange <0000> <FFFF> endcodespacerange\n");
        for (uint64_t first = 0; first < count; first += kEntriesPerBlock) {
            const uint64_t last = first + kEntriesPerBlock < count ? first + kEntriesPerBlock : count;
            cmap.AppendFormat("%llu beginbfchar\n", static_cast<unsigned long long>(last - first));
            for (uint64_t code = first; code < last; ++code) {
                cmap.AppendFormat("<%04x> <", static_cast<unsigned>(code));
                AppendUtf16(cmap, font.GetMissingCharacter(code));
                cmap.Append(">\n");
            }
            cmap.Append("endbfchar\n");
        }
        cmap.Append("endcmap\n");
        cmap.Append("CMapName currentdict /CMap defineresource pop\n");
        cmap.Append("end\nend\n");
        WriteFlateStreamObject(cmap.GetText(), cmap.GetLength());
    }

    char resourceName[kLNameSize];
    MakeFontResourceName(resourceName, missingKey, true);
    body.Clear();
    body.AppendFormat("<</Type /Font /BaseFont /%s /Subtype /Type0", name);
    body.AppendFormat(" /Name %s /Encoding /Identity-H", resourceName);
    body.AppendFormat(" /DescendantFonts[ %d 0 R]", cidNumber);
    body.AppendFormat(" /ToUnicode %d 0 R", unicodeNumber);
    body.Append(" >>");
    int32_t* reserved = FindObjectNumber(embeddedFontList, missingKey);
    WriteObject(body.GetText(), reserved ? *reserved : -1);
}
