// PdfDocument: the embedded TrueType fonts, written when the document is
// finished: per font a FontFile2 subset, its FontDescriptor, the
// CIDFontType2 font with the widths of the glyphs used, a ToUnicode CMap and
// the Type0 font that the text objects name (Identity-H, CID = glyph index).
#include "foundation/LFormatString.h"
#include "foundation/LListIterator.h"
#include "pdf/PdfDocument.h"

void PdfDocument::EmbedFonts()
{
    LListIterator<LNamedListItem<LOwner<TTFont>>> cursor;
    for (cursor.Assign(fontCache); cursor.IsValid(); cursor.Next()) {
        TTFont* font = cursor.Get()->value.Get();
        if (!font)
            continue;
        // A font that a text object reserved a number for is written even
        // when none of its pieces had a glyph, so that no page names a font
        // whose number holds nothing.
        bool reserved = FindObjectNumber(embeddedFontList, cursor.Get()->name) != nullptr;
        if (font->GetUsedGlyphCount() != 0 || reserved)
            WriteEmbeddedFont(*font, cursor.Get()->name);
    }
}

bool PdfDocument::WriteSubsetOf(TTFont& font, LArray<unsigned char>& subset)
{
    // A character beyond the BMP is one code of the second font, shown by
    // glyph 0 and placed as two of them, as GDI draws a glyph a UTF-16
    // unit: the file gives glyph 0 that advance too, so that a reader that
    // measures a glyph by its font file (MuPDF) sees no gap after it and
    // joins it to the next character. The PDF's widths decide where every
    // glyph stands; glyph 0 needs a pair of its own in hmtx, as the
    // advance of the last pair goes to every later glyph.
    bool pairs = false;
    for (uint64_t code = 0; code < font.GetMissingCount() && !pairs; ++code)
        pairs = font.GetMissingCharacter(code) >= 0x10000;
    TTHmtxTable* hmtx = font.hmtxTable.Get();
    TTHheaTable* hhea = font.hheaTable.Get();
    const bool widen = pairs && hmtx && hhea && hmtx->metrics.GetCount() > 1 &&
                       hmtx->metrics.GetAt(0)->advanceWidth <= UINT16_MAX / 2;
    const uint16_t advance = widen ? hmtx->metrics.GetAt(0)->advanceWidth : 0;
    const uint16_t widest = widen ? hhea->advanceWidthMax : 0;
    if (widen) {
        hmtx->metrics.At(0)->advanceWidth = static_cast<uint16_t>(advance * 2);
        if (hhea->advanceWidthMax < advance * 2)
            hhea->advanceWidthMax = static_cast<uint16_t>(advance * 2);
    }
    const bool written = font.WriteSubset(subset) && subset.GetCount() > 0;
    if (widen) {
        hmtx->metrics.At(0)->advanceWidth = advance;
        hhea->advanceWidthMax = widest;
    }
    return written;
}

int32_t PdfDocument::WriteEmbeddedFont(TTFont& font, const char* key)
{
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    font.GetFontBBox(xMin, yMin, xMax, yMax);
    // Symbolic: the glyphs are named by index, not by a standard encoding.
    int32_t flags = 4;
    if (font.IsFixedPitch())
        flags |= 1;
    // Italic as the font file says (head.macStyle), not as it was selected.
    if (font.IsItalicDesign())
        flags |= 64;

    // The subset; one that cannot be written leaves the font without its
    // file, so that a reader substitutes rather than reads broken bytes.
    LArray<unsigned char> subset;
    bool haveFile = WriteSubsetOf(font, subset);
    int32_t fileNumber = -1;
    if (haveFile) {
        LArray<unsigned char> packed;
        char dictionary[128];
        fileNumber = nextObjectNumber;
        unsigned long long plain = subset.GetCount();
        if (Compress(subset.GetData(), subset.GetCount(), packed) == LResult::kDone) {
            LFormatString(dictionary, sizeof dictionary, "<</Length1 %llu /Filter /FlateDecode /Length %llu >>", plain,
                          static_cast<unsigned long long>(packed.GetCount()));
            WriteStreamObject(dictionary, packed.GetData(), packed.GetCount());
        } else {
            LFormatString(dictionary, sizeof dictionary, "<</Length1 %llu /Length %llu >>", plain, plain);
            WriteStreamObject(dictionary, subset.GetData(), subset.GetCount());
        }
    }

    // The name: tag + PostScript name (the key when the font has none),
    // escaped as a PDF name wants.
    char postScript[TTFont::kNameSize] = {};
    if (!font.GetPostScriptName(postScript) || !postScript[0])
        LCopyName(postScript, key ? key : "");
    char tag[7];
    MakeSubsetTag(tag);
    char plainName[kLNameSize];
    LFormatString(plainName, sizeof plainName, "%s+%s", tag, postScript);
    LStringA name;
    AppendPdfNameEscaped(name, plainName);

    int32_t descriptorNumber = nextObjectNumber;
    LStringA body;
    body.Append("<</Type /FontDescriptor");
    body.AppendFormat(" /FontName /%s", name.GetText());
    body.AppendFormat(" /Flags %d", flags);
    body.AppendFormat(" /FontBBox [%6.2f %6.2f %6.2f %6.2f]", xMin, yMin, xMax, yMax);
    body.AppendFormat(" /ItalicAngle %6.2f", font.GetItalicAngle());
    body.AppendFormat(" /Ascent %6.2f", font.GetAscent());
    body.AppendFormat(" /Descent %6.2f", font.GetDescent());
    body.AppendFormat(" /CapHeight %6.2f", font.GetCapHeight());
    body.Append(" /StemV 80");
    if (haveFile)
        body.AppendFormat(" /FontFile2 %d 0 R", fileNumber);
    body.Append(" >>");
    WriteObject(body.GetText(), -1);

    int32_t cidNumber = nextObjectNumber;
    body.Clear();
    body.AppendFormat("<</Type /Font /BaseFont /%s /Subtype /CIDFontType2", name.GetText());
    body.AppendFormat(" /FontDescriptor %d 0 R", descriptorNumber);
    body.Append(" /W [");
    const LArray<bool>& used = font.GetGlyphUsedFlags();
    for (uint64_t g = 0; g < used.GetCount() && g <= 0xFFFF; ++g) {
        if (*used.GetAt(g))
            body.AppendFormat(" %d [%6.2f]", static_cast<int>(g), font.GetAdvanceWidth(g));
    }
    body.Append(" ]");
    body.Append(" /CIDSystemInfo <</Ordering (Identity) /Registry (Adobe) /Supplement 0>>");
    body.Append(" >>");
    WriteObject(body.GetText(), -1);

    int32_t unicodeNumber = nextObjectNumber;
    LStringA cmap;
    WriteToUnicodeCMap(cmap, font);
    WriteFlateStreamObject(cmap.GetText(), cmap.GetLength());

    char resourceName[kLNameSize];
    MakeFontResourceName(resourceName, key, true);
    body.Clear();
    body.AppendFormat("<</Type /Font /BaseFont /%s /Subtype /Type0", name.GetText());
    body.AppendFormat(" /Name %s /Encoding /Identity-H", resourceName);
    body.AppendFormat(" /DescendantFonts[ %d 0 R]", cidNumber);
    body.AppendFormat(" /ToUnicode %d 0 R", unicodeNumber);
    body.Append(" >>");
    int32_t* reserved = FindObjectNumber(embeddedFontList, key);
    int32_t number = reserved ? *reserved : nextObjectNumber;
    WriteObject(body.GetText(), reserved ? number : -1);
    if (font.GetMissingCount() > 0)
        WriteMissingGlyphFont(font, key, name.GetText(), descriptorNumber);
    return number;
}
