// The ToUnicode CMap of an embedded TrueType font, and PDF names of fonts.
#include <cstring>

#include "pdf/PdfDocument.h"

namespace {

// Entries in one beginbfrange or beginbfchar block, at most.
constexpr int kEntriesPerBlock = 100;

// Entries of one section, as text, and how many.
struct CMapSection {
    LStringA blocks;   // finished blocks
    LStringA pending;  // entries of the block being filled
    int pendingCount = 0;
    int total = 0;
};

void FlushBlock(CMapSection& section, const char* kind)
{
    if (section.pendingCount == 0)
        return;
    section.blocks.AppendFormat("%d begin%s\n", section.pendingCount, kind);
    section.blocks.Append(section.pending);
    section.blocks.AppendFormat("end%s\n", kind);
    section.pending.Clear();
    section.pendingCount = 0;
}

void AddEntry(CMapSection& section, const char* kind)
{
    ++section.pendingCount;
    ++section.total;
    if (section.pendingCount == kEntriesPerBlock)
        FlushBlock(section, kind);
}

bool TakesPart(const TTFont& font, uint64_t glyph)
{
    const LArray<bool>& used = font.GetGlyphUsedFlags();
    return glyph < used.GetCount() && *used.GetAt(glyph) && font.GetUnicodeValue(glyph) != 0;
}

}  // namespace

void PdfDocument::WriteBfRange(LStringA& out, const TTFont& font, uint16_t first, uint16_t last)
{
    out.AppendFormat("<%04x> <%04x>", first, last);
    unsigned u0 = font.GetUnicodeValue(first);
    bool consecutive = true;
    for (unsigned g = first + 1u; g <= last; ++g) {
        if (font.GetUnicodeValue(g) != u0 + (g - first))
            consecutive = false;
    }
    if (consecutive) {
        out.AppendFormat(" <%04x>\n", u0);
        return;
    }
    out.Append(" [");
    for (unsigned g = first; g <= last; ++g)
        out.AppendFormat(" <%04x>", font.GetUnicodeValue(g));
    out.Append(" ]\n");
}

void PdfDocument::WriteToUnicodeCMap(LStringA& out, const TTFont& font)
{
    out.Append("/CIDInit /ProcSet findresource begin\n");
    out.Append("12 dict begin\nbegincmap\n/CIDSystemInfo\n");
    out.Append("<< /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n");
    out.Append("/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n");
    out.Append("1 begincodespacerange <0000> <FFFF> endcodespacerange\n");

    CMapSection ranges;
    CMapSection chars;
    uint64_t count = font.GetGlyphUsedFlags().GetCount();
    if (count > 0x10000)
        count = 0x10000;
    uint64_t g = 0;
    while (g < count) {
        if (!TakesPart(font, g)) {
            ++g;
            continue;
        }
        // A piece of a run: same high byte of glyph index, and while the
        // characters run on from the first, a destination that stays
        // within its 256 block.
        uint64_t first = g;
        unsigned u0 = font.GetUnicodeValue(first);
        bool runsOn = true;
        uint64_t last = first;
        while (last + 1 < count && TakesPart(font, last + 1) && ((last + 1) >> 8) == (first >> 8)) {
            unsigned next = font.GetUnicodeValue(last + 1);
            bool stillOn = runsOn && next == u0 + (last + 1 - first);
            if (stillOn && (next >> 8) != (u0 >> 8))
                break;  // the consecutive destination would pass its block
            if (runsOn && !stillOn && last > first) {
                // The consecutive part so far is a range of its own.
                break;
            }
            runsOn = stillOn;
            ++last;
        }
        if (last == first) {
            chars.pending.AppendFormat("<%04x> <%04x>\n", static_cast<unsigned>(first), u0);
            AddEntry(chars, "bfchar");
        } else {
            WriteBfRange(ranges.pending, font, static_cast<uint16_t>(first), static_cast<uint16_t>(last));
            AddEntry(ranges, "bfrange");
        }
        g = last + 1;
    }
    FlushBlock(ranges, "bfrange");
    FlushBlock(chars, "bfchar");
    if (ranges.total == 0)
        out.Append("0 beginbfrange\nendbfrange\n");
    else
        out.Append(ranges.blocks);
    if (chars.total == 0)
        out.Append("0 beginbfchar\nendbfchar\n");
    else
        out.Append(chars.blocks);
    out.Append("endcmap\n");
    out.Append("CMapName currentdict /CMap defineresource pop\n");
    out.Append("end\nend\n");
}

void PdfDocument::AppendPdfNameEscaped(LStringA& out, const char* name)
{
    static const char kDelimiters[] = "()<>[]{}/%#";
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name); *p; ++p) {
        if (*p < 0x21 || *p > 0x7E || strchr(kDelimiters, *p)) {
            out.AppendFormat("#%02X", *p);
        } else {
            char one[2] = {static_cast<char>(*p), 0};
            out.Append(one);
        }
    }
}
