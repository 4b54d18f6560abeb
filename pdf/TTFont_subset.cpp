// The subset font file: every glyph keeps its index, glyphs that are not
// kept lose their outlines, the other tables are written back as read,
// under a fresh offset table and a table directory sorted by tag.
#include "foundation/LStreamInstance.h"
#include "pdf/TTFont.h"
#include "pdf/TTSfnt.h"
#include "pdf/TTSubsetPlan.h"
#include "pdf/TTTag.h"

namespace {

// The most tables a subset has: ten required, three optional.
constexpr uint64_t kMaxTables = 13;

// The new glyf: the kept glyphs' bytes at the plan's offsets, in one block.
bool WriteGlyf(const TTSubsetPlan& plan, const TTRawTable& source, TTRawTable& glyf)
{
    if (!glyf.Reserve(plan.GetGlyfLength()))
        return false;
    const unsigned char zero[1] = {0};
    for (uint64_t i = 0; i < plan.GetKeptCount(); ++i) {
        const uint64_t g = plan.GetKeptGlyph(i);
        uint32_t start = plan.GetSourceStart(g);
        uint32_t size = plan.GetSourceEnd(g) - start;
        if (glyf.Append(source.GetBytes() + start, size, false) != plan.GetNewOffset(g))
            return false;
        if (plan.GetNewLength(g) > size)
            glyf.Append(zero, 1, false);
    }
    if (glyf.IsAppendRefused() || glyf.GetLength() != plan.GetGlyfLength())
        return false;
    // Kept glyphs that are all blank (a space, a missing glyph without
    // contours) leave glyf without a byte, which sanitizers refuse as a
    // table of no length: four zeros that no glyph points into stand in.
    if (glyf.GetLength() == 0) {
        const unsigned char padding[4] = {};
        glyf.Append(padding, sizeof padding, false);
        return !glyf.IsAppendRefused() && glyf.GetLength() == sizeof padding;
    }
    return true;
}

// The file's size as the tables will write it, so that the output is
// allocated once; a table that writes more only grows it again.
uint64_t ExpectedSize(const TTFont& font, const TTRawTable& glyf, const TTLocaTable& loca, uint64_t tables)
{
    uint64_t size = TTOffsetTable::kSize + 16 * tables + TTRoundUpToFour(TTHeadTable::kSize) + 36 + 32 + 100;
    const TTRawTable* raw[] = {font.cmapTable.Get(), &glyf, font.cvtTable.Get(), font.fpgmTable.Get(),
                               font.prepTable.Get()};
    for (const TTRawTable* table : raw)
        size += table ? TTRoundUpToFour(table->GetLength()) : 0;
    size += TTRoundUpToFour(loca.GetOffsetCount() * (loca.IsLong() ? 4 : 2));
    if (const TTHmtxTable* hmtx = font.hmtxTable.Get())
        size += TTRoundUpToFour(hmtx->metrics.GetCount() * 4 + hmtx->leftSideBearings.GetCount() * 2);
    size += font.nameTable.IsSet() ? TTRoundUpToFour(font.nameTable.Get()->length) : 0;
    size += font.postTable.IsSet() ? TTRoundUpToFour(font.postTable.Get()->length) : 0;
    return size;
}

}  // namespace

bool TTFont::WriteSubset(LArray<unsigned char>& out)
{
    LMemoryWriteStreamInstance stream;
    stream.GetWriter().Attach(out);

    // A font whose licence forbids subsetting (fsType 0x0100) keeps every
    // glyph; the embedding refuses the other licence bits before this.
    bool keepAll = os2Table.IsSet() && (os2Table.Get()->fsType & TTOS2Table::kNoSubsetting) != 0;
    if (glyfTable.IsNull() || locaTable.IsNull())
        return false;
    TTSubsetPlan plan;
    if (!plan.Build(*this, keepAll))
        return false;
    LOwner<TTRawTable> glyf(new (std::nothrow) TTRawTable(TTTag("glyf")));
    LOwner<TTLocaTable> loca(new (std::nothrow) TTLocaTable(locaTable.Get()->IsLong(), 0));
    if (glyf.IsNull() || loca.IsNull() || !WriteGlyf(plan, *glyfTable.Get(), *glyf.Get()))
        return false;
    plan.MoveNewOffsetsTo(loca.Get()->offsets);
    if (loca.Get()->GetOffsetCount() != plan.GetGlyphCount() + 1)
        return false;

    // Tag order, which the directory of a font file keeps.
    TTTable* candidates[] = {os2Table.Get(), cmapTable.Get(), cvtTable.Get(),  fpgmTable.Get(), glyf.Get(),
                             headTable.Get(), hheaTable.Get(), hmtxTable.Get(), loca.Get(),      maxpTable.Get(),
                             nameTable.Get(), postTable.Get(), prepTable.Get()};
    bool optional[] = {false, false, true, true, false, false, false, false, false, false, false, false, true};
    TTTable* tables[kMaxTables];
    uint64_t count = 0;
    // An optional table of no bytes is left out: readers refuse a table of
    // length 0.
    const TTRawTable* hinting[] = {cvtTable.Get(), fpgmTable.Get(), prepTable.Get()};
    for (const TTRawTable* table : hinting) {
        for (uint64_t i = 0; table && table->GetLength() == 0 && i < kMaxTables; ++i) {
            if (candidates[i] == table)
                candidates[i] = nullptr;
        }
    }
    for (uint64_t i = 0; i < kMaxTables; ++i) {
        if (candidates[i])
            tables[count++] = candidates[i];
        else if (!optional[i])
            return false;
    }
    // Only a hint: the stream grows as it must when the block is refused.
    stream.GetWriter().Reserve(ExpectedSize(*this, *glyf.Get(), *loca.Get(), count));

    TTOffsetTable header;
    header.sfntVersion = 0x00010000;
    header.SetSearchFields(static_cast<uint16_t>(count));
    if (!header.Write(stream))
        return false;
    LArray<TTTableDirEntry> entries;
    if (!entries.Reallocate(count))
        return false;
    entries.SetCount(count);
    for (uint64_t i = 0; i < count; ++i)
        *entries.At(i) = TTTableDirEntry();
    if (!SFNT::WriteTableDirectory(entries, stream))
        return false;

    TTHeadTable& head = *headTable.Get();
    head.SetCheckSumAdjustment(0);
    if (!SFNT::WriteTables(*this, entries, tables, count, stream))
        return false;
    uint64_t end = stream.GetWriter().GetPosition();
    if (!stream.SetPosition(TTOffsetTable::kSize) || !SFNT::WriteTableDirectory(entries, stream))
        return false;

    // checkSumAdjustment makes the words of the whole file sum to
    // 0xB1B0AFBA; with it counted as 0 the sum is that of the header, the
    // directory and the table checksums.
    uint32_t total = (header.sfntVersion) + ((static_cast<uint32_t>(header.numTables) << 16) | header.searchRange) +
                     ((static_cast<uint32_t>(header.entrySelector) << 16) | header.rangeShift);
    uint32_t headOffset = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const TTTableDirEntry* entry = entries.GetAt(i);
        total += entry->tag + entry->checksum + entry->offset + entry->length;
        total += entry->checksum;
        if (entry->tag == TTTag("head"))
            headOffset = entry->offset;
    }
    head.SetCheckSumAdjustment(0xB1B0AFBA - total);
    if (!stream.SetPosition(headOffset) || head.Write(stream) != TTHeadTable::kSize)
        return false;
    return stream.SetPosition(end);
}
