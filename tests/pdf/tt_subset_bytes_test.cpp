// The subset writer's bytes, pinned: subsets of made-up fonts, of the font
// fixtures and of the fonts setup installs, each summed up as its table
// directory (tag, checksum, offset, length) and a hash of the whole file.
// A rewrite of the writer must give the same bytes; a mismatch shows which
// table changed. A source font other than the one pinned (another
// package version) skips its case. After a deliberate change of the
// output, the failure message carries the new line to paste.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <string>
#include <vector>

#include "tt_written_bytes.h"
#include "foundation/LByteOrder.h"
#include "pdf/TTFont.h"
#include "tt_font_builder.h"
#include "tt_font_source.h"

namespace {

// 64-bit FNV-1a with its standard offset basis and prime: each byte is XORed in, then the hash is
// multiplied, wrapping modulo 2^64.
uint64_t Fnv1a(const unsigned char* bytes, size_t size)
{
    uint64_t hash = 0xCBF29CE484222325ull;
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 0x100000001B3ull;
    }
    return hash;
}

std::string Hex(uint64_t value, int digits)
{
    char text[20];
    // %0*llx pads with zeros to the width given; 20 bytes hold the 16 digits of a 64-bit value and
    // the terminator.
    snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
    return text;
}

// "tag checksum offset length" per table, then "file size hash".
std::string Summary(const std::vector<unsigned char>& file)
{
    std::string out;
    // numTables sits at offset 4 of the 12-byte header; a file shorter than the header gives no
    // entries, and the summary is the file line alone.
    uint16_t tables = file.size() >= 12 ? LLoadBE16(file.data() + 4) : 0;
    // Entries are 16 bytes each from offset 12, and the bound stops at the last entry the file
    // holds in full, so a directory claiming more entries than fit is cut short rather than read
    // past the end.
    for (uint16_t i = 0; i < tables && 12 + 16u * (i + 1) <= file.size(); ++i) {
        const unsigned char* p = file.data() + 12 + 16 * i;
        // The tag's four bytes are printed as they stand, the checksum as 8 hex digits, offset and
        // length in decimal; with ten tables the directory ends at 12 + 16 × 10 = 172, the first
        // offset in each ten-table summary.
        out += std::string(reinterpret_cast<const char*>(p), 4) + " " + Hex(LLoadBE32(p + 4), 8) + " " +
               std::to_string(LLoadBE32(p + 8)) + " " + std::to_string(LLoadBE32(p + 12)) + "\n";
    }
    // The last line gives the file size in decimal and the hash as 16 hex digits.
    return out + "file " + std::to_string(file.size()) + " " + Hex(Fnv1a(file.data(), file.size()), 16) + "\n";
}

using pdftest::Subset;

// Each case has a name for messages, the font to build, the glyphs marked used, and the pinned
// summary.
struct MadeUp {
    const char* name;
    FontSpec spec;
    std::vector<uint16_t> used;
    const char* summary;
};

TEST(TTSubsetBytes, MadeUpFonts)
{
    // FiveGlyphs(false) is the short-loca form, so this case differs from "five long" in both loca
    // format and hinting; its 13 tables move the first offset to 12 + 16 × 13 = 220.
    FontSpec hinted = FiveGlyphs(false);
    hinted.hinting = true;
    FontSpec chain;
    // Only glyph 0 is marked; the 16012-byte glyf pinned for it is 1000 × 16 + 12, the whole chain
    // below that glyph.
    chain.glyphs = ChainGlyphs(1000);
    FontSpec composites;
    // Glyph 2 names glyphs 1 and 3, and glyph 4 names itself; glyphs 2 and 4 are the ones marked.
    composites.glyphs = {SimpleGlyph(12, 1), SimpleGlyph(13, 2), CompositeGlyph({1, 3}), SimpleGlyph(14, 4),
                         CompositeGlyph({4})};
    FontSpec shortOdd = composites;
    shortOdd.longLoca = false;
    const MadeUp cases[] = {
        {"five long", FiveGlyphs(true), {2},
         R"(OS/2 00040000 172 96
cmap 00000000 268 12
glyf 14c2b7b2 280 40
head 6295439a 320 54
hhea 00010005 376 36
hmtx 09ce0000 412 20
loca 00000078 432 24
maxp 00060000 456 32
name 00000000 488 6
post 00030000 496 32
file 528 a1115649f7fb1e96
)"},
        {"five short hinted", hinted, {1, 3},
         R"(OS/2 00040000 220 96
cmap 00000000 316 12
cvt  00040002 328 6
fpgm b0010000 336 2
glyf c77dc761 340 80
head 62954399 420 54
hhea 00010005 476 36
hmtx 09ce0000 512 20
loca 00410041 532 12
maxp 00060000 544 32
name 00000000 576 6
post 00030000 584 32
prep b0020000 616 3
file 620 42c8e371676c3786
)"},
        {"chain", chain, {0},
         R"(OS/2 00040000 172 96
cmap 00000000 268 12
glyf b13e1212 280 16012
head 6295439a 16292 54
hhea 000103e9 16348 36
hmtx 46280000 16384 4004
loca 007a6fcc 20388 4008
maxp 03ea0000 24396 32
name 00000000 24428 6
post 00030000 24436 32
file 24468 ad6d4dacb28746d0
)"},
        {"composites long", composites, {2, 4},
         R"(OS/2 00040000 172 96
cmap 00000000 268 12
glyf 360c0e11 280 49
head 6295439a 332 54
hhea 00010005 388 36
hmtx 09ce0000 424 20
loca 00000092 444 24
maxp 00060000 468 32
name 00000000 500 6
post 00030000 508 32
file 540 b1a5b4b4c7eab38b
)"},
        // The 13-byte glyph 1 puts glyph 2's short offset a byte early: the
        // glyph read there is no outline, and the subset holds none.
        {"composites short", shortOdd, {2},
         R"(OS/2 00040000 172 96
cmap 00000000 268 12
glyf 00000000 280 4
head 62954399 284 54
hhea 00010005 340 36
hmtx 09ce0000 376 20
loca 00000000 396 12
maxp 00060000 408 32
name 00000000 440 6
post 00030000 448 32
file 480 33b96d3d868d397b
)"},
    };
    for (const MadeUp& c : cases) {
        TTFont font(false);
        ASSERT_TRUE(MakeFont(font, c.spec)) << c.name;
        // Every glyph is marked with the same character, 0x41, so only the set of glyphs differs
        // between cases.
        for (uint16_t g : c.used)
            font.MarkGlyphUsed(g, 0x41);
        std::string got = Summary(Subset(font));
        // On a mismatch the message prints the case as source text, with its name and the new
        // summary inside a raw string, ready to replace the old entry.
        EXPECT_EQ(got, c.summary) << "{\"" << c.name << "\", ..., R\"(" << got << ")\"}";
    }
}

// Like MadeUp, but the font comes from a file, the text is mapped through that file's cmap, and
// the summary is tied to one source file by its hash.
struct Cut {
    const char* name;
    std::string path;
    std::u32string text;
    uint64_t sourceHash;  // the source file this was pinned on
    const char* summary;
};

// Both ends are included: Range(0x20, 0x7E) gives the 95 printable ASCII characters.
std::u32string Range(char32_t first, char32_t last)
{
    std::u32string text;
    for (char32_t c = first; c <= last; ++c)
        text += c;
    return text;
}

TEST(TTSubsetBytes, FontFiles)
{
    // Fixture paths are built from the source tree, so the cases do not depend on the working
    // directory.
    const std::string fixtures = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/fonts/";
    const Cut cuts[] = {
        {"dejavu 100", kDejaVuSans, Range(0x20, 0x7E) + U"àèéöü", 0xadadfef763426946ull,
         R"(OS/2 592d762d 220 86
cmap f209532d 308 7056
cvt  00691d39 7364 510
fpgm 7134766a 7876 171
glyf c8c72edd 8048 16820
head 25c4e28c 24868 54
hhea 0d9f1fcb 24924 36
hmtx 25a2dbe7 24960 24982
loca 0636cdd8 49944 25016
maxp 1cda0671 74960 32
name 1f6f4da3 74992 15624
post 49229654 90616 62052
prep 3b07f100 152668 1384
file 154052 155b487b24947656
)"},
        {"dejavu accents", kDejaVuSans, U"Ça déjà vu: àéîõü ÆØÅ œŸ Ľudová ľalia", 0xadadfef763426946ull,
         R"(OS/2 592d762d 220 86
cmap f209532d 308 7056
cvt  00691d39 7364 510
fpgm 7134766a 7876 171
glyf eae324fc 8048 4524
head 25c4e28c 12572 54
hhea 0d9f1fcb 12628 36
hmtx 25a2dbe7 12664 24982
loca 018fd09c 37648 25016
maxp 1cda0671 62664 32
name 1f6f4da3 62696 15624
post 49229654 78320 62052
prep 3b07f100 140372 1384
file 141756 0c256578289a1f7d
)"},
        {"liberation serif", kLiberationSerif, U"Hello, world", 0xcf69cccb776913d4ull,
         R"(OS/2 0388c6a0 220 96
cmap 22ad47a5 316 1590
cvt  5e1b5231 1908 722
fpgm 7e61b611 2632 1972
glyf c2594aad 4604 1780
head 0ad4a750 6384 54
hhea 0d5b0df9 6440 36
hmtx 4734043b 6476 10408
loca 0044bec4 16884 10412
maxp 0db705d5 27296 32
name acc4769f 27328 2976
post 31a774ee 30304 26725
prep 01679506 57032 912
file 57944 79835a03c1d981fa
)"},
        {"noto mono", kNotoMono, U"ÅÆ{}", 0xc4418ce0e7c72c04ull,
         R"(OS/2 9d81abc5 220 96
cmap 292d205d 316 710
cvt  449d4d72 1028 528
fpgm 7384835e 1556 1797
glyf 9f65978d 3356 1106
head f769d8a7 4464 54
hhea 0b5a0287 4520 36
hmtx 01c0ed7b 4556 1800
loca 30bb32bb 6356 1796
maxp 05ea0277 8152 32
name 801daed8 8184 1438
post ff690067 9624 32
prep 566ed628 9656 638
file 10296 f08be9fef33e8b69
)"},
        {"droid cjk 300", kDroidFallback, Range(0x4E00, 0x4E00 + 299), 0x368e3bc6ff405d5dull,
         R"(OS/2 5d33f771 220 96
cmap 56470ae2 316 2886
cvt  00000000 3204 2
fpgm b02159b0 3208 7
glyf e4db6111 3216 31767
head f379f364 34984 54
hhea 020f6f14 35040 36
hmtx ceb68158 35076 155748
loca 3cf2cc5c 190824 197532
maxp c1440250 388356 32
name 762a9f1b 388388 1214
post ffef000d 389604 32
prep 80148829 389636 18
file 389656 56770a709f420a10
)"},
        {"opensymbol", kOpenSymbol, U"∑∏√∞≈≠≤≥", 0xcdbfada75af553f5ull,
         R"(OS/2 50bf6cf2 220 96
cmap 367f0ff1 316 3468
cvt  0d8e175c 3784 80
fpgm 0fb42fa7 3864 613
glyf 0dfb21bb 4480 1272
head 03102e1c 5752 54
hhea 0dfd0a49 5808 36
hmtx 48c11738 5844 4246
loca 0011e118 10092 4268
maxp 056f0496 14360 32
name b49e7f68 14392 1791
post 05b4a258 16184 9978
prep b0f22b14 26164 46
file 26212 2d17e5bd8f49f672
)"},
        {"cycle", fixtures + "vf-cycle.ttf", U"ABX", 0x22307ede18acf844ull,
         R"(OS/2 44fc4427 172 96
cmap 005e00e1 268 68
glyf 58ae0fe8 336 130
head 2ffe2454 468 54
hhea 057a01c9 524 36
hmtx 0d16012c 560 28
loca 00bc0095 588 18
maxp 00140028 608 32
name e4df5173 640 144
post de6da9d4 784 60
file 844 e8de440e7cb80cb1
)"},
        {"chain", fixtures + "vf-chain.ttf", U"ABY", 0xb8dcbe58c16d2ff6ull,
         R"(OS/2 44fc444d 172 96
cmap 044400e2 268 68
glyf b3794c37 336 16108
head 2ffe2454 16444 54
hhea 057a01c9 16500 36
hmtx 6e8c62a2 16536 2024
loca fe2eee54 18560 2014
maxp 03f503ff 20576 32
name d0be3d88 20608 144
post c621bc03 20752 9936
file 30688 bdb8d84c86758885
)"},
        {"loca past", fixtures + "vf-loca-past.ttf", U"ABC", 0xed9ec9677d49d020ull,
         R"(OS/2 44fc43fb 172 96
cmap 0079005b 268 60
glyf c68e7b4a 328 142
head 2ffe24f0 472 54
hhea 057a01c8 528 36
hmtx 0a8c00c8 564 20
loca 005b0075 584 12
maxp 0009000e 596 32
name 2b9fe9f0 628 165
post 00510028 796 44
file 840 38637895d6a67e3c
)"},
        {"no subset", fixtures + "vf-no-subset.ttf", U"AB", 0xdd24b7498d5287c6ull,
         R"(OS/2 45fc43fb 172 96
cmap 0079005b 268 60
glyf 7322ea8b 328 168
head 2ffe2454 496 54
hhea 057a01c8 552 36
hmtx 0a8c00c8 588 20
loca 0075009c 608 12
maxp 0009000e 620 32
name 3dd92bd3 652 165
post 00510028 820 44
file 864 e421b854c59b8bff
)"},
        {"truncated", fixtures + "vf-truncated.ttf", U"ABC", 0x4a4e7703a350e25aull,
         R"(OS/2 44fc43fb 172 96
cmap 0079005b 268 60
glyf c68e7b4a 328 142
head 2ffe2454 472 54
hhea 057a01c4 528 36
hmtx 02580032 564 12
loca 005b0075 576 12
maxp 0009000e 588 32
name a88b1576 620 168
post 00510028 788 44
file 832 7c04d10062b85b67
)"},
    };
    // One FreeType library serves every cut and is released after the loop.
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    for (const Cut& cut : cuts) {
        TTFontSource source;
        ASSERT_TRUE(source.Load(cut.path)) << cut.path;
        // The hash covers the whole source file, just as the pinned value does.
        uint64_t sourceHash = Fnv1a(source.file.data(), source.file.size());
        // A pinned hash of 0 would run the case on any file; otherwise a different file is skipped
        // with a message instead of failing.
        if (cut.sourceHash != 0 && sourceHash != cut.sourceHash) {
            printf("%s: %s is not the file pinned; skipped\n", cut.name, cut.path.c_str());
            continue;
        }
        TTFont font(false);
        ASSERT_TRUE(ReadFontTables(font, source)) << cut.path;
        FT_Face face = nullptr;
        // FreeType reads source.file in place, so the face is released below while source is still
        // alive.
        ASSERT_EQ(FT_New_Memory_Face(library, source.file.data(), static_cast<FT_Long>(source.file.size()), 0, &face),
                  0)
            << cut.path;
        for (char32_t c : cut.text) {
            FT_UInt glyph = FT_Get_Char_Index(face, c);
            if (glyph)
                font.MarkGlyphUsed(glyph, static_cast<unsigned short>(c));
        }
        FT_Done_Face(face);
        // The subset is summed up the same way the pinned strings were made, so any table that
        // changed shows as its own line.
        std::string got = Summary(Subset(font));
        // The message adds the source's hash, so a pasted line also pins the file it was made
        // from.
        EXPECT_EQ(got, cut.summary) << "{\"" << cut.name << "\", ..., 0x" << Hex(sourceHash, 16) << "ull, R\"("
                                    << got << ")\"}";
    }
    FT_Done_FreeType(library);
}

}  // namespace
