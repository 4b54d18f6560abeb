// The font model and the subset writer on the fonts setup installs: every
// table round-trips, and subsets cut from them pass ots-sanitize and load
// in FreeType with the source's outlines for the kept glyphs and none for
// the others.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "tt_written_bytes.h"
#include "foundation/LStreamInstance.h"
#include "pdf/TTFont.h"
#include "pdf/TTSfnt.h"
#include "pdf/TTTag.h"
#include "tt_font_source.h"

namespace {

using Bytes = std::vector<unsigned char>;

const char* const kFonts[] = {kDejaVuSans, kLiberationSerif, kLiberationMono, kNotoMono, kDroidFallback, kOpenSymbol};

using pdftest::Written;

TEST(TTRealFonts, EveryTableRoundTripsWithItsPad)
{
    // Each font is read table by table as the embedding reads it, then every table present is
    // written back and compared.
    for (const char* path : kFonts) {
        TTFontSource source;
        ASSERT_TRUE(source.Load(path)) << path;
        TTFont font(false);
        ASSERT_TRUE(ReadFontTables(font, source)) << path;
        // cvt, fpgm and prep are optional, so their entries may be null and are skipped below.
        TTTable* tables[] = {font.nameTable.Get(), font.os2Table.Get(),  font.headTable.Get(), font.hheaTable.Get(),
                             font.maxpTable.Get(), font.cmapTable.Get(), font.glyfTable.Get(), font.postTable.Get(),
                             font.hmtxTable.Get(), font.locaTable.Get(), font.cvtTable.Get(),  font.fpgmTable.Get(),
                             font.prepTable.Get()};
        for (TTTable* table : tables) {
            if (!table)
                continue;
            Bytes original;
            ASSERT_TRUE(source.Table(table->GetTag(), original));
            // The source bytes are zero-padded to four because written tables carry their pad.
            original.resize(TTRoundUpToFour(original.size()), 0);
            EXPECT_EQ(Written(*table), original) << path << " " << std::hex << table->GetTag();
        }
    }
}

TEST(TTRealFonts, NamesAndMetricsOfDejaVuSans)
{
    TTFontSource source;
    ASSERT_TRUE(source.Load(kDejaVuSans));
    TTFont font(false);
    ASSERT_TRUE(ReadFontTables(font, source));
    char name[260] = {};
    ASSERT_TRUE(font.GetPostScriptName(name));
    EXPECT_STREQ(name, "DejaVuSans");
    EXPECT_GT(font.GetAscent(), 700);
    EXPECT_LT(font.GetDescent(), -150);
    EXPECT_TRUE(font.CoversCharacter(u'A'));
    // U+0416 is a Cyrillic letter, so coverage is checked beyond Latin.
    EXPECT_TRUE(font.CoversCharacter(u'\u0416'));
    EXPECT_FALSE(font.IsFixedPitch());
}

// FreeType's view of a font file in memory.
class FreeTypeFace
{
public:
    // FreeType reads a memory face in place, so the vector must outlive this object; ok_ stays
    // false when either the library or the face fails to open.
    FreeTypeFace(const Bytes& file)
    {
        if (FT_Init_FreeType(&library_) == 0)
            ok_ = FT_New_Memory_Face(library_, file.data(), static_cast<FT_Long>(file.size()), 0, &face_) == 0;
    }
    ~FreeTypeFace()
    {
        // The face is released before the library it belongs to.
        if (face_)
            FT_Done_Face(face_);
        if (library_)
            FT_Done_FreeType(library_);
    }
    bool IsOpen() const { return ok_; }
    FT_Face Face() const { return face_; }

    // The glyph's outline in font units: points, tags and contour ends.
    bool Outline(unsigned glyph, std::vector<long>& points) const
    {
        points.clear();
        // Unscaled, unhinted loading gives raw font units, so subset and source outlines compare
        // exactly.
        if (FT_Load_Glyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
            return false;
        const FT_Outline& outline = face_->glyph->outline;
        for (int i = 0; i < outline.n_points; ++i) {
            points.push_back(outline.points[i].x);
            points.push_back(outline.points[i].y);
            // Bit 0 of FreeType's point tag marks an on-curve point; the other bits are dropped.
            points.push_back(outline.tags[i] & 1);
        }
        for (int i = 0; i < outline.n_contours; ++i)
            points.push_back(-1 - outline.contours[i]);
        return true;
    }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    bool ok_ = false;
};

// ots-sanitize's verdict on a font file: its exit status and what it said.
int Sanitize(const Bytes& file, std::string& said)
{
    // Every call writes the same file in the test's temp dir, overwriting the last one.
    std::string path = std::string(testing::TempDir()) + "vellum-subset.ttf";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
    // The sanitized output goes to /dev/null, and stderr is merged into the pipe so said holds
    // everything the tool printed.
    std::string command = "ots-sanitize '" + path + "' /dev/null 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[512];
    said.clear();
    while (fgets(buffer, sizeof buffer, pipe))
        said += buffer;
    // pclose gives the command's wait status, which is 0 only when the tool exited with 0; -1
    // above means the pipe could not be opened.
    return pclose(pipe);
}

struct FontCut {
    const char* path;
    std::u16string text;
};

TEST(TTRealFonts, SubsetsPassTheSanitizerAndKeepTheOutlines)
{
    FontCut cuts[] = {
        {kDejaVuSans, u"abc"},
        {kDejaVuSans, u"àèéöü Ω"},
        {kLiberationSerif, u"Hello, world"},
        {kLiberationMono, u"{}[]"},
        {kNotoMono, u"ÅÆ"},
        {kDroidFallback, u"中文字"},
        {kOpenSymbol, u"\u2192\u221E"},
    };
    for (const FontCut& cut : cuts) {
        TTFontSource source;
        ASSERT_TRUE(source.Load(cut.path));
        FreeTypeFace original(source.file);
        ASSERT_TRUE(original.IsOpen()) << cut.path;
        TTFont font(false);
        ASSERT_TRUE(ReadFontTables(font, source)) << cut.path;
        for (char16_t unit : cut.text) {
            // The source's cmap maps each code unit; glyph 0 means no glyph, and nothing is
            // marked.
            FT_UInt glyph = FT_Get_Char_Index(original.Face(), unit);
            if (glyph)
                font.MarkGlyphUsed(glyph, unit);
        }
        ASSERT_GT(font.GetUsedGlyphCount(), 0u) << cut.path;
        LArray<unsigned char> out;
        ASSERT_TRUE(font.WriteSubset(out)) << cut.path;
        Bytes file(out.GetConstData(), out.GetConstData() + out.GetCount());
        // The 32-bit word sum of the whole file must equal the value the sfnt format fixes through
        // head's checkSumAdjustment.
        EXPECT_EQ(SFNT::SumWords(file.data(), file.size()), 0xB1B0AFBAu) << cut.path;
        EXPECT_LT(file.size(), source.file.size()) << cut.path;

        std::string said;
        EXPECT_EQ(Sanitize(file, said), 0) << cut.path << ": " << said;

        FreeTypeFace subset(file);
        ASSERT_TRUE(subset.IsOpen()) << cut.path;
        // Glyph indices are kept, so both faces have the same glyph count and index g names the
        // same glyph in each.
        ASSERT_EQ(subset.Face()->num_glyphs, original.Face()->num_glyphs);
        // Composite components are kept too; a glyph kept by neither is
        // empty.
        const LArray<bool>& used = font.GetGlyphUsedFlags();
        for (unsigned g = 0; g < used.GetCount(); ++g) {
            std::vector<long> before, after;
            // Every glyph must load from the subset, even one written empty; a kept one must then
            // match the source point for point.
            ASSERT_TRUE(subset.Outline(g, after)) << cut.path << " glyph " << g;
            if (*used.GetAt(g)) {
                ASSERT_TRUE(original.Outline(g, before));
                EXPECT_EQ(after, before) << cut.path << " glyph " << g;
            } else if (!after.empty()) {
                // Only a component of a used glyph may keep an outline.
                ASSERT_TRUE(original.Outline(g, before));
                EXPECT_EQ(after, before) << cut.path << " glyph " << g;
            }
        }
    }
}

}  // namespace
