/*
 * Builds TrueType tables byte by byte for the font tests and feeds them to a TTFont as a real
 * font's tables are fed. Each table starts as zeros, with big-endian fields set at their offsets
 * by PutU16 and PutU32, which grow the buffer as needed. The glyph makers produce glyf records;
 * MakeFont joins them, derives loca from their sizes and reads every table through ReadTableBytes
 * in a fixed order, loca last.
 */
#include "tt_font_builder.h"

#include "pdf/TTTag.h"
#include "tt_font_source.h"

void PutU16(TTBytes& b, size_t at, uint16_t v)
{
    if (b.size() < at + 2)
        b.resize(at + 2);
    b[at] = static_cast<unsigned char>(v >> 8);
    b[at + 1] = static_cast<unsigned char>(v);
}

void PutU32(TTBytes& b, size_t at, uint32_t v)
{
    PutU16(b, at, static_cast<uint16_t>(v >> 16));
    PutU16(b, at + 2, static_cast<uint16_t>(v));
}

TTBytes HeadBytes(uint16_t unitsPerEm, uint16_t macStyle, int16_t locFormat, size_t size)
{
    TTBytes b(size, 0);
    PutU32(b, 0, 0x00010000);
    PutU32(b, 12, 0x5F0F3CF5);
    PutU16(b, 18, unitsPerEm);
    PutU16(b, 36, static_cast<uint16_t>(-100));
    PutU16(b, 38, static_cast<uint16_t>(-200));
    PutU16(b, 40, 1000);
    PutU16(b, 42, 900);
    PutU16(b, 44, macStyle);
    PutU16(b, 50, static_cast<uint16_t>(locFormat));
    // The resize cuts back any field past size that PutU16 grew the buffer for: with size 40 only
    // the version, the magic number, unitsPerEm, xMin and yMin remain.
    b.resize(size);
    return b;
}

TTBytes OS2Bytes(uint16_t version, size_t size)
{
    TTBytes b(size, 0);
    PutU16(b, 0, version);
    b.resize(size);
    return b;
}

TTBytes HheaBytes(uint16_t metrics)
{
    TTBytes b(36, 0);
    PutU32(b, 0, 0x00010000);
    PutU16(b, 34, metrics);
    return b;
}

TTBytes MaxpBytes(uint16_t glyphs, bool version1)
{
    TTBytes b(version1 ? 32 : 6, 0);
    PutU32(b, 0, version1 ? 0x00010000 : 0x00005000);
    PutU16(b, 4, glyphs);
    return b;
}

TTBytes SimpleGlyph(size_t size, unsigned char mark)
{
    TTBytes glyph(size, mark);
    if (size < 12) {
        if (size >= 2)
            PutU16(glyph, 0, 1);
        return glyph;
    }
    // One point (an on-curve flag, x and y a byte each) when there is room
    // for it, else no contour; the instructions fill the rest.
    const bool point = size >= 17;
    PutU16(glyph, 0, point ? 1 : 0);
    size_t at = 10;
    if (point) {
        PutU16(glyph, at, 0);
        at += 2;
    }
    // For size 50, at is 12 and 50 - 12 - 2 - 3 = 33 instruction bytes, which leaves bytes 47 to
    // 49 for the flag, x and y; for size 12 there are 0 instructions and no point.
    const size_t instructions = size - at - 2 - (point ? 3 : 0);
    PutU16(glyph, at, static_cast<uint16_t>(instructions));
    if (point)
        glyph[size - 3] = 0x37;  // on curve, x and y short and positive
    return glyph;
}

TTBytes CompositeGlyph(const std::vector<uint16_t>& components)
{
    TTBytes glyph(10, 0);
    PutU16(glyph, 0, 0xFFFF);
    for (size_t i = 0; i < components.size(); ++i) {
        size_t at = glyph.size();
        // 0x0020 marks that more components follow, so only the last entry lacks it; an empty list
        // leaves just the header with contour count 0xFFFF.
        uint16_t flags = static_cast<uint16_t>(i + 1 < components.size() ? 0x0020 : 0);
        PutU16(glyph, at, flags);
        PutU16(glyph, at + 2, components[i]);
        PutU16(glyph, at + 4, 0);
    }
    return glyph;
}

std::vector<TTBytes> ChainGlyphs(uint16_t depth)
{
    std::vector<TTBytes> glyphs;
    for (uint16_t g = 0; g < depth; ++g)
        glyphs.push_back(CompositeGlyph({static_cast<uint16_t>(g + 1)}));
    glyphs.push_back(SimpleGlyph(12, 9));
    return glyphs;
}

bool MakeFont(TTFont& font, const FontSpec& spec)
{
    uint16_t count = static_cast<uint16_t>(spec.glyphs.size());
    TTBytes os2 = OS2Bytes(4, 96);
    // Offset 8 of OS/2 is fsType, the licence bits.
    PutU16(os2, 8, spec.fsType);
    TTBytes cmap(12, 0);
    TTBytes head = HeadBytes(1000, 0, spec.longLoca ? 1 : 0);
    PutU32(head, 8, 0x12345678);  // a stale adjustment, replaced
    TTBytes hhea = HheaBytes(count);
    TTBytes maxp = MaxpBytes(count, true);
    TTBytes hmtx;
    for (uint16_t g = 0; g < count; ++g) {
        PutU16(hmtx, 4 * g, static_cast<uint16_t>(500 + g));
        PutU16(hmtx, 4 * g + 2, 0);
    }
    TTBytes name(6, 0);
    TTBytes post(32, 0);
    PutU32(post, 0, 0x00030000);
    TTBytes glyf;
    // offsets holds one more entry than there are glyphs, each glyph's end being the next one's
    // start: glyphs of 50, 50, 40, 30 and 30 bytes give 0, 50, 100, 140, 170, 200.
    std::vector<uint32_t> offsets = {0};
    for (const TTBytes& glyph : spec.glyphs) {
        glyf.insert(glyf.end(), glyph.begin(), glyph.end());
        offsets.push_back(static_cast<uint32_t>(glyf.size()));
    }
    if (!spec.loca.empty())
        offsets = spec.loca;
    TTBytes loca;
    for (size_t i = 0; i < offsets.size(); ++i) {
        // The short format stores half of each offset, so 0, 50, 100, 140, 170, 200 are written as
        // 0, 25, 50, 70, 85, 100, and an odd offset loses its low bit.
        if (spec.longLoca)
            PutU32(loca, 4 * i, offsets[i]);
        else
            PutU16(loca, 2 * i, static_cast<uint16_t>(offsets[i] / 2));
    }
    struct Table {
        uint32_t tag;
        const TTBytes* bytes;
    } tables[] = {{TTTag("name"), &name}, {TTTag("OS/2"), &os2}, {TTTag("head"), &head}, {TTTag("hhea"), &hhea},
                  {TTTag("maxp"), &maxp}, {TTTag("cmap"), &cmap}, {TTTag("glyf"), &glyf}, {TTTag("post"), &post},
                  {TTTag("hmtx"), &hmtx}, {TTTag("loca"), &loca}};
    // Tables are read in this order, and the first failure stops the build, leaving font with only
    // the tables read so far.
    for (const Table& table : tables) {
        if (!ReadTableBytes(font, table.tag, *table.bytes))
            return false;
    }
    if (spec.hinting) {
        TTBytes cvt = {0, 1, 0, 2, 0, 3};
        TTBytes fpgm = {0xB0, 0x01};
        TTBytes prep = {0xB0, 0x02, 0x00};
        if (!ReadTableBytes(font, TTTag("cvt "), cvt) || !ReadTableBytes(font, TTTag("fpgm"), fpgm) ||
            !ReadTableBytes(font, TTTag("prep"), prep))
            return false;
    }
    return true;
}

FontSpec FiveGlyphs(bool longLoca)
{
    FontSpec spec;
    spec.longLoca = longLoca;
    // Every size is at least 17, so each glyph gets one point, and every size is even, so the
    // short loca format stores the offsets exactly; glyf totals 200 bytes.
    spec.glyphs = {SimpleGlyph(50, 0xA0), SimpleGlyph(50, 0xA1), SimpleGlyph(40, 0xA2), SimpleGlyph(30, 0xA3),
                   SimpleGlyph(30, 0xA4)};
    return spec;
}
