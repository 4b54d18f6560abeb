// Arbitrary bytes as a font file: every table the embedding reads is
// served as GDI would serve it (the directory entry's bytes, cut to the
// file), then the whole file is read at once too. Metrics and names are
// asked, every glyph is marked, and the subset is written and read back;
// the subset of tables that hold together holds together as well.
#include <cstddef>
#include <cstdint>

#include "foundation/LByteOrder.h"
#include "foundation/LStreamInstance.h"
#include "pdf/TTFont.h"
#include "pdf/TTTag.h"

namespace {

const uint32_t kTags[] = {TTTag("name"), TTTag("OS/2"), TTTag("head"), TTTag("hhea"), TTTag("maxp"),
                          TTTag("cmap"), TTTag("glyf"), TTTag("post"), TTTag("hmtx"), TTTag("loca"),
                          TTTag("cvt "), TTTag("fpgm"), TTTag("prep")};

// The table's bytes as GetFontData gives them; false when it is missing.
bool FindTable(const uint8_t* data, size_t size, uint32_t tag, const uint8_t*& table, size_t& length)
{
    if (size < 12)
        return false;
    uint64_t tables = LLoadBE16(data + 4);
    for (uint64_t i = 0; i < tables && 12 + 16 * (i + 1) <= size; ++i) {
        const uint8_t* entry = data + 12 + 16 * i;
        if (LLoadBE32(entry) != tag)
            continue;
        uint64_t offset = LLoadBE32(entry + 8);
        uint64_t bytes = LLoadBE32(entry + 12);
        if (offset > size)
            return false;
        table = data + offset;
        length = static_cast<size_t>(bytes < size - offset ? bytes : size - offset);
        return true;
    }
    return false;
}

// Reads the font's tables one by one; whether every required one read.
bool ReadByTable(TTFont& font, const uint8_t* data, size_t size)
{
    bool whole = true;
    for (uint32_t tag : kTags) {
        const uint8_t* table = nullptr;
        size_t length = 0;
        if (!FindTable(data, size, tag, table, length)) {
            whole = false;
            continue;
        }
        LMemoryReadStreamInstance stream;
        stream.GetReader().Attach(table, length);
        whole = font.ReadTable(stream, tag, length) && whole;
        stream.GetReader().Clear();
    }
    return whole;
}

// Everything the writer asks of a font, so that each query runs on the
// tables as read.
void AskEverything(TTFont& font)
{
    volatile double sink = font.GetAscent() + font.GetDescent() + font.GetLineGap() + font.GetUnderlinePosition() +
                           font.GetUnderlineThickness() + font.GetCapHeight() + font.GetItalicAngle() +
                           font.GetAdvanceWidth(0) + font.GetAdvanceWidth(65535);
    double x0, y0, x1, y1;
    font.GetFontBBox(x0, y0, x1, y1);
    char name[TTFont::kNameSize];
    font.GetPostScriptName(name);
    sink = sink + font.IsFixedPitch() + font.IsBoldDesign() + font.IsItalicDesign() + font.CoversCharacter(0x41);
    (void)sink;
    if (font.nameTable.IsSet())
        font.nameTable.Get()->PromoteSymbolNames();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        TTFont whole(false);
        LMemoryReadStreamInstance stream;
        stream.GetReader().Attach(data, size);
        if (whole.ReadOffsetTable(stream))
            whole.ReadTables(stream, whole.offsetTable.numTables);
        stream.GetReader().Clear();
        AskEverything(whole);
    }

    TTFont font(false);
    ReadByTable(font, data, size);
    AskEverything(font);
    // The embedding's check of the tables; a subset of tables that hold
    // together holds together too.
    const bool sound = font.HasSoundTables();
    const LArray<bool>& used = font.GetGlyphUsedFlags();
    for (uint64_t g = 0; g < used.GetCount(); g += 1 + (g % 3))
        font.MarkGlyphUsed(g, static_cast<unsigned short>(g));
    LArray<unsigned char> subset;
    if (!font.WriteSubset(subset))
        return 0;
    TTFont reread(false);
    ReadByTable(reread, subset.GetConstData(), subset.GetCount());
    AskEverything(reread);
    if (sound && !reread.HasSoundTables())
        __builtin_trap();
    LArray<unsigned char> again;
    reread.WriteSubset(again);
    return 0;
}
