#pragma once
// TTFont: a TrueType font read table by table (through GDI, or from a font
// file in memory), with the glyphs that a document uses.
//
// Reading: ReadTable parses one table from a stream positioned at its start
// (the table factory: the class is picked by tag); a table read again
// replaces the earlier object. hmtx needs hhea and maxp, loca needs head
// and maxp, so they are read after those. When the font is made with
// skipGlyphUsage false, reading maxp sizes the usage arrays.
//
// Every offset, length and count in the font is bounded by the bytes the
// reads are given: a short, inconsistent or oversized table fails its read
// and never reads outside its bytes. A failed read leaves the table object
// with the fields read so far; the caller decides whether the font is
// still usable.
//
// Metrics are in thousandths of the em; a missing table, or a unitsPerEm
// that is not positive, gives 0. The model is never written back whole:
// WriteSubset writes a subset file from it.
//
// One thread at a time.
#include <cstdint>

#include "foundation/LArray.h"
#include "foundation/LMemoryReadStream.h"
#include "foundation/LOwner.h"
#include "pdf/TTHeadTable.h"
#include "pdf/TTHheaTable.h"
#include "pdf/TTHmtxTable.h"
#include "pdf/TTLocaTable.h"
#include "pdf/TTMaxpTable.h"
#include "pdf/TTNameTable.h"
#include "pdf/TTOS2Table.h"
#include "pdf/TTOffsetTable.h"
#include "pdf/TTPostTable.h"
#include "pdf/TTRawTable.h"
#include "pdf/TTTableDirEntry.h"
#include "winplat/types.h"

class TTFont
{
public:
    // Directory entries that ReadTables reads at most.
    static constexpr uint64_t kMaxDirectoryEntries = 32;
    static constexpr int kNameSize = 260;

    explicit TTFont(bool skipGlyphUsage);
    ~TTFont() = default;
    TTFont(const TTFont&) = delete;
    TTFont& operator=(const TTFont&) = delete;

    // --- Embedding gate ---
    // The font of a GDI font when it may and can be embedded, read table by
    // table from a memory DC; null when its outline metrics cannot be had,
    // its licence restricts embedding (fsType 0x0002) or allows bitmaps
    // only (0x0200), its header cannot be read, or one of name, OS/2, head,
    // hhea, maxp, cmap, glyf, post, hmtx and loca fails to read (a CFF font
    // has no glyf), or those tables do not hold together
    // (HasSoundTables). cvt, fpgm and prep are read where the font has
    // them; one of no bytes (or a cvt of an odd length) is left out. The
    // caller owns the font.
    static TTFont* CreateFromGdiFont(HFONT font);
    // Whether the tables read hold together as a font readers take in a
    // subset, which carries most of them as read: head with a loca format
    // of 0 or 1 and unitsPerEm from 16 to 16384; hhea of version 1.0 with 1
    // to numGlyphs long metrics; a sound cmap (TTIsSoundCmap); a post of
    // version 2.0 whose glyph names lie within it. False without one of
    // them.
    bool HasSoundTables() const;

    // --- Reading ---
    // The 12-byte header; whether its last field was read (the version is
    // not tested).
    bool ReadOffsetTable(LMemoryReadStream& stream);
    // One table of length bytes from the stream's position, by tag. A tag
    // the factory does not know stores nothing and answers true.
    bool ReadTable(LMemoryReadStream& stream, uint32_t tag, uint64_t length);
    // After ReadOffsetTable on a whole font file: min(count, 32) directory
    // entries, then every known table (hmtx and loca last, skipped without
    // their prerequisites). The first failure ends with false.
    bool ReadTables(LMemoryReadStream& stream, uint64_t count);
    // One table from GDI: the font selected into dc is this font.
    bool ReadTableFromDC(HDC dc, uint32_t tag);

    // --- Glyph usage ---
    // Sizes glyphUsed and glyphUnicode to maxp.numGlyphs, zeroed; false
    // without maxp or when either array cannot be had.
    bool InitGlyphUsage();
    const LArray<bool>& GetGlyphUsedFlags() const { return glyphUsed; }
    // glyphUnicode[glyph], 0 outside the array.
    unsigned short GetUnicodeValue(uint64_t glyph) const;
    uint64_t GetUsedGlyphCount() const { return usedGlyphCount; }
    // Marks glyph used for the UTF-16 unit, and the components of a
    // composite glyph (through a work list, each glyph once) with no
    // character. A glyph keeps the first non-zero character given. Answers
    // whether the glyph was marked already; false, marking nothing, for a
    // glyph outside the font.
    bool MarkGlyphUsed(uint64_t glyph, unsigned short unit);
    // Characters the font has no glyph for, each shown as its missing glyph
    // (0) under a code of its own in a second font over the same file, so
    // that each reads back as itself (one glyph holds one character only).
    // The code of ch, given once for each character; kNoMissingCode when
    // all codes are taken or memory runs out. Marks glyph 0 used (with no
    // character of its own).
    static constexpr uint32_t kNoMissingCode = 0xFFFF;
    uint32_t MarkMissingCharacter(char32_t ch);
    uint64_t GetMissingCount() const { return missingCount; }
    // The character of a code below GetMissingCount.
    char32_t GetMissingCharacter(uint64_t code) const { return *missingCharacters.GetAt(code); }

    // --- Names ---
    // nameID 6 with each UTF-16 unit narrowed to its low byte, terminated;
    // false (out untouched) without a name table or a usable record.
    bool GetPostScriptName(char out[kNameSize]) const;

    // --- Metrics ---
    double GetAdvanceWidth(uint64_t glyph) const;
    double GetAscent() const;
    double GetDescent() const;
    double GetLineGap() const;
    double GetUnderlinePosition() const;
    double GetUnderlineThickness() const;
    bool GetFontBBox(double& xMin, double& yMin, double& xMax, double& yMax) const;
    double GetCapHeight() const;
    double GetItalicAngle() const;
    bool IsFixedPitch() const;
    bool IsBoldDesign() const;
    bool IsItalicDesign() const;
    bool CoversCharacter(uint16_t unit) const;

    // --- Subset ---
    // Writes a font file into out (emptied first) that keeps every glyph's
    // index and the outlines of the glyphs marked used and their composite
    // components only. False when a table is missing or could not be
    // written; out then holds what was written so far. Changes the font
    // only in head.checkSumAdjustment.
    bool WriteSubset(LArray<unsigned char>& out);

    // The tables, empty when not read.
    TTOffsetTable offsetTable;
    LArray<TTTableDirEntry> directory;
    LOwner<TTNameTable> nameTable;
    LOwner<TTOS2Table> os2Table;
    LOwner<TTHeadTable> headTable;
    LOwner<TTPostTable> postTable;
    LOwner<TTHheaTable> hheaTable;
    LOwner<TTHmtxTable> hmtxTable;
    LOwner<TTMaxpTable> maxpTable;
    LOwner<TTLocaTable> locaTable;
    LOwner<TTRawTable> cmapTable;
    LOwner<TTRawTable> glyfTable;
    LOwner<TTRawTable> cvtTable;
    LOwner<TTRawTable> fpgmTable;
    LOwner<TTRawTable> prepTable;

private:
    // value * 1000 / unitsPerEm; 0 without head or for a unitsPerEm <= 0.
    double Scale(double value) const;
    LOwner<TTRawTable>* RawTableField(uint32_t tag);

    bool skipGlyphUsage;
    LArray<bool> glyphUsed;              // one flag per glyph
    LArray<unsigned short> glyphUnicode;  // per glyph, the UTF-16 unit it was first used for
    uint64_t usedGlyphCount = 0;
    LArray<unsigned int> markWork;        // glyphs whose components are still to be marked
    LArray<char32_t> missingCharacters;   // by code; the first missingCount hold characters
    uint64_t missingCount = 0;
    LArray<uint32_t> missingSlots;        // open addressing: code + 1 of a character, 0 for none
};
