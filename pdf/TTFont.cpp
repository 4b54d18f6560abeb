/*
 * Parses a TrueType font from a big-endian memory stream into owned table fields. ReadOffsetTable
 * takes the sfnt header and must come first, leaving the stream at the table directory that
 * ReadTables reads next. ReadTables then seeks to each table it keeps. name, OS/2, head, hhea,
 * post and maxp are parsed; hmtx and loca are parsed with counts taken from those; cmap, glyf,
 * cvt, fpgm and prep are held as raw bytes.
 */
#include "pdf/TTFont.h"

#include <new>

#include "pdf/TTTag.h"

TTFont::TTFont(bool skipGlyphUsage) : skipGlyphUsage(skipGlyphUsage) {}

bool TTFont::ReadOffsetTable(LMemoryReadStream& stream)
{
    stream.ReadFixedBE(offsetTable.sfntVersion);
    stream.ReadU16BE(offsetTable.numTables);
    stream.ReadU16BE(offsetTable.searchRange);
    stream.ReadU16BE(offsetTable.entrySelector);
    return stream.ReadU16BE(offsetTable.rangeShift);
}

// The tables held as raw bytes, each with its field. nullptr marks a tag the font does not keep:
// ReadTable skips such a tag, and ReadTables never seeks to it.
LOwner<TTRawTable>* TTFont::RawTableField(uint32_t tag)
{
    switch (tag) {
    case TTTag("cmap"): return &cmapTable;
    case TTTag("glyf"): return &glyfTable;
    case TTTag("cvt "): return &cvtTable;
    case TTTag("fpgm"): return &fpgmTable;
    case TTTag("prep"): return &prepTable;
    default: return nullptr;
    }
}

namespace {

// Makes a table into its field and reads it.
template <typename Table>
bool ReadInto(LOwner<Table>& field, LMemoryReadStream& stream, uint64_t length)
{
    // If the allocation fails, the field is left unset and the read answers false.
    field.Reset(new (std::nothrow) Table());
    return field.IsSet() && field.Get()->Read(stream, length);
}

}  // namespace

bool TTFont::ReadTable(LMemoryReadStream& stream, uint32_t tag, uint64_t length)
{
    switch (tag) {
    case TTTag("name"): return ReadInto(nameTable, stream, length);
    case TTTag("OS/2"): return ReadInto(os2Table, stream, length);
    case TTTag("head"): return ReadInto(headTable, stream, length);
    case TTTag("hhea"): return ReadInto(hheaTable, stream, length);
    case TTTag("post"): return ReadInto(postTable, stream, length);
    case TTTag("maxp"):
        if (!ReadInto(maxpTable, stream, length))
            return false;
        // The glyph usage record depends on maxp, so it is set up here, unless the font was made
        // to skip it. A failure there fails the whole read.
        return skipGlyphUsage || InitGlyphUsage();
    case TTTag("hmtx"):
        if (hheaTable.IsNull() || maxpTable.IsNull())
            return false;
        hmtxTable.Reset(new (std::nothrow)
                            TTHmtxTable(maxpTable.Get()->numGlyphs, hheaTable.Get()->numberOfHMetrics));
        return hmtxTable.IsSet() && hmtxTable.Get()->Read(stream, length);
    case TTTag("loca"):
        if (headTable.IsNull() || maxpTable.IsNull())
            return false;
        // indexToLocFormat 1 selects 32-bit loca offsets; any other value selects 16-bit ones.
        locaTable.Reset(new (std::nothrow)
                            TTLocaTable(headTable.Get()->indexToLocFormat == 1, maxpTable.Get()->numGlyphs));
        return locaTable.IsSet() && locaTable.Get()->Read(stream, length);
    default:
        break;
    }
    LOwner<TTRawTable>* raw = RawTableField(tag);
    // A tag with no field is passed over and still answers true.
    if (!raw)
        return true;
    raw->Reset(new (std::nothrow) TTRawTable(tag));
    return raw->IsSet() && raw->Get()->Read(stream, length);
}

bool TTFont::ReadTables(LMemoryReadStream& stream, uint64_t count)
{
    // Entries beyond kMaxDirectoryEntries are never read, so a count taken from the file cannot
    // size the directory past that cap.
    uint64_t entries = count < kMaxDirectoryEntries ? count : kMaxDirectoryEntries;
    directory.Clear();
    if (entries > 0) {
        if (!directory.Reallocate(entries))
            return false;
        directory.SetCount(entries);
    }
    bool ok = true;
    for (uint64_t i = 0; i < entries; ++i) {
        TTTableDirEntry* entry = directory.At(i);
        *entry = TTTableDirEntry();
        ok = stream.ReadU32BE(entry->tag) && stream.ReadU32BE(entry->checksum) &&
             stream.ReadU32BE(entry->offset) && stream.ReadU32BE(entry->length);
    }
    if (!ok)
        return false;
    // Tables that others depend on first, then hmtx and loca.
    for (int pass = 0; pass < 2; ++pass) {
        for (uint64_t i = 0; i < entries; ++i) {
            const TTTableDirEntry* entry = directory.GetAt(i);
            bool dependent = entry->tag == TTTag("hmtx") || entry->tag == TTTag("loca");
            // Pass 0 reads every kept table except hmtx and loca, and pass 1 reads only those two.
            // This way hhea, head and maxp are in place whatever order the directory lists them
            // in.
            if (dependent != (pass == 1))
                continue;
            // An hmtx or loca whose base tables are missing is skipped here rather than failed, as
            // ReadTable would fail it.
            if (entry->tag == TTTag("hmtx") && (hheaTable.IsNull() || maxpTable.IsNull()))
                continue;
            if (entry->tag == TTTag("loca") && (headTable.IsNull() || maxpTable.IsNull()))
                continue;
            // Tables that are neither parsed nor held raw are never read, so their offsets are
            // never checked.
            if (!dependent && entry->tag != TTTag("name") && entry->tag != TTTag("OS/2") &&
                entry->tag != TTTag("head") && entry->tag != TTTag("hhea") && entry->tag != TTTag("post") &&
                entry->tag != TTTag("maxp") && !RawTableField(entry->tag))
                continue;
            // A table that starts past the end of the file is not there.
            if (entry->offset > stream.GetReader().GetSize())
                return false;
            stream.SetPosition(entry->offset);
            if (!ReadTable(stream, entry->tag, entry->length))
                return false;
        }
    }
    return true;
}
