// Font tables through GDI: each table read from a DC with the font
// selected holds the font file's bytes, a table GDI cannot give fails its
// read, and the whole file comes through ReadFontFile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tt_written_bytes.h"
#include "foundation/LStreamInstance.h"
#include "pdf/PdfDocument.h"
#include "pdf/TTFont.h"
#include "pdf/TTTag.h"
#include "tt_font_source.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"
#include "winplat/testing.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The ten tables every font here must give, in the order ReadFontTables reads them; hmtx and loca
// come after head, hhea and maxp, which hold the metric count, the loca format and the glyph count
// that those two tables are laid out by.
const uint32_t kTables[] = {TTTag("name"), TTTag("OS/2"), TTTag("head"), TTTag("hhea"), TTTag("maxp"),
                            TTTag("cmap"), TTTag("glyf"), TTTag("post"), TTTag("hmtx"), TTTag("loca")};

// A memory DC with a font of the face selected, released at the end.
class FontDC
{
public:
    explicit FontDC(const char16_t* face)
    {
        // A negative height asks GDI for a character height of 48 logical units rather than a cell
        // height, and 400 is the normal weight; the other attributes are left at zero so the face
        // name picks the font.
        font_ = CreateFontW(-48, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, face);
        dc_ = CreateCompatibleDC(nullptr);
        // The font is selected only when both objects exist, so previous_ stays null when either
        // creation fails.
        if (dc_ && font_)
            previous_ = SelectObject(dc_, font_);
    }
    ~FontDC()
    {
        // The old object goes back into the DC before the DC is deleted, and the font is deleted
        // only after that, because a GDI object should not be deleted while it is selected into a
        // DC.
        if (dc_) {
            SelectObject(dc_, previous_);
            DeleteDC(dc_);
        }
        if (font_)
            DeleteObject(font_);
    }
    // The DC serves reads such as ReadTableFromDC; Font hands the handle to calls that take a font
    // instead of a DC.
    HDC Get() const { return dc_; }
    HFONT Font() const { return font_; }

private:
    // All three start null so the destructor skips whatever the constructor did not create.
    HFONT font_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

using pdftest::Written;

TEST(TTGdi, TablesFromTheDCHoldTheFontFilesBytes)
{
    FontDC dc(u"DejaVu Sans");
    ASSERT_NE(dc.Get(), nullptr);
    TTFont font(false);
    for (uint32_t tag : kTables)
        ASSERT_TRUE(font.ReadTableFromDC(dc.Get(), tag)) << std::hex << tag;
    char name[260] = {};
    // The buffer is zeroed so the name read back is terminated.
    ASSERT_TRUE(font.GetPostScriptName(name));
    EXPECT_STREQ(name, "DejaVuSans");
    TTFontSource source;
    ASSERT_TRUE(source.Load(kDejaVuSans));
    Bytes glyf;
    ASSERT_TRUE(source.Table(TTTag("glyf"), glyf));
    // Written tables carry their zero pad to a multiple of four, so the file's glyf is padded the
    // same way before comparing; a table of 13 bytes, for instance, compares as 16.
    glyf.resize(TTRoundUpToFour(glyf.size()), 0);
    EXPECT_EQ(Written(*font.glyfTable.Get()), glyf);
    // Reading the tables sizes the glyph-used flags to maxp's glyph count, one flag per glyph.
    EXPECT_EQ(font.GetGlyphUsedFlags().GetCount(), font.maxpTable.Get()->numGlyphs);
    // A tag the font does not have.
    EXPECT_FALSE(font.ReadTableFromDC(dc.Get(), TTTag("zzzz")));
}

TEST(TTGdi, ATableGdiRefusesFailsItsRead)
{
    FontDC dc(u"DejaVu Sans");
    winplat::test::FailFontData(0x66796C67);  // 'glyf' in GetFontData's form
    TTFont font(false);
    // Only reads of the failed tag are refused; head still comes through the same DC.
    EXPECT_TRUE(font.ReadTableFromDC(dc.Get(), TTTag("head")));
    EXPECT_FALSE(font.ReadTableFromDC(dc.Get(), TTTag("glyf")));
    winplat::test::ClearFontDataFailures();
    // Once the failures are cleared, the same font object reads glyf again, so a refused read does
    // not stop a later one.
    EXPECT_TRUE(font.ReadTableFromDC(dc.Get(), TTTag("glyf")));
}

TEST(TTGdi, ACffFontHasNoGlyphTable)
{
    std::u16string path = u"Z:/usr/share/fonts/opentype/urw-base35/C059-Roman.otf";
    // FR_PRIVATE makes the font visible to this process alone; a count of zero means it was not
    // added, and the test stops.
    ASSERT_GT(AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr), 0);
    FontDC dc(u"C059");
    TTFont font(false);
    EXPECT_TRUE(font.ReadTableFromDC(dc.Get(), TTTag("head")));
    // This file keeps its outlines in CFF, so the DC can give head but has no glyf to give.
    EXPECT_FALSE(font.ReadTableFromDC(dc.Get(), TTTag("glyf")));
}

TEST(TTGdi, ReadFontFileGivesTheWholeFile)
{
    FontDC dc(u"DejaVu Sans");
    LArray<unsigned char> file;
    // ReadFontFile takes the font handle, not a DC, and fills the array with the whole font file.
    PdfDocument::ReadFontFile(dc.Font(), file);
    TTFontSource source;
    ASSERT_TRUE(source.Load(kDejaVuSans));
    // Sizes are compared first so a short read fails with the two counts rather than a long byte
    // dump.
    ASSERT_EQ(file.GetCount(), source.file.size());
    EXPECT_EQ(Bytes(file.GetConstData(), file.GetConstData() + file.GetCount()), source.file);
    LMemoryReadStreamInstance stream;
    stream.GetReader().Attach(file.GetConstData(), file.GetCount());
    TTFont font(false);
    ASSERT_TRUE(font.ReadOffsetTable(stream));
    // The table count comes from the offset table just read, so the file's own directory decides
    // how many entries ReadTables walks.
    EXPECT_TRUE(font.ReadTables(stream, font.offsetTable.numTables));
    EXPECT_TRUE(font.locaTable.IsSet());
    EXPECT_TRUE(font.hmtxTable.IsSet());
    stream.GetReader().Clear();
    LArray<unsigned char> none;
    // A null font handle leaves the array empty.
    PdfDocument::ReadFontFile(nullptr, none);
    EXPECT_EQ(none.GetCount(), 0u);
}

}  // namespace

namespace {

// What the gate makes of a face: a font, or null.
bool Embeddable(const char16_t* face)
{
    FontDC dc(face);
    // CreateFromGdiFont returns a heap font that the caller deletes, or null when the face is
    // refused.
    TTFont* font = TTFont::CreateFromGdiFont(dc.Font());
    bool made = font != nullptr;
    if (font) {
        // A font it makes has loca read and one used flag per glyph, as after reading the tables
        // from a DC.
        EXPECT_TRUE(font->locaTable.IsSet());
        EXPECT_EQ(font->GetGlyphUsedFlags().GetCount(), font->maxpTable.Get()->numGlyphs);
    }
    delete font;
    return made;
}

TEST(TTGate, TrueTypeFontsAreEmbeddable)
{
    EXPECT_TRUE(Embeddable(u"DejaVu Sans"));
    EXPECT_TRUE(Embeddable(u"Liberation Serif"));
    EXPECT_FALSE(TTFont::CreateFromGdiFont(nullptr));
}

TEST(TTGate, LicenceBitsDecide)
{
    struct Case {
        int fsType;
        bool embeddable;
    } cases[] = {{0x0000, true}, {0x0002, false}, {0x0004, true}, {0x0008, true}, {0x0100, true}, {0x0200, false}};
    for (const Case& c : cases) {
        // The override stands in for the fsType reported with the outline metrics, so the face's
        // own bits do not decide.
        winplat::test::SetOutlineFsType(c.fsType);
        EXPECT_EQ(Embeddable(u"DejaVu Sans"), c.embeddable) << c.fsType;
    }
    winplat::test::SetOutlineFsType(-1);
}

TEST(TTGate, AFontGdiCannotDescribeOrServeIsNotEmbedded)
{
    // Without outline metrics the face is refused even though its tables are sound.
    winplat::test::FailOutlineTextMetrics(true);
    EXPECT_FALSE(Embeddable(u"DejaVu Sans"));
    winplat::test::FailOutlineTextMetrics(false);
    const DWORD tables[] = {0, 0x656D616E /* name */, 0x61636F6C /* loca */, 0x78746D68 /* hmtx */};
    // Each failure is cleared before the next, so every run has exactly one refused tag.
    for (DWORD table : tables) {
        winplat::test::FailFontData(table);
        EXPECT_FALSE(Embeddable(u"DejaVu Sans")) << std::hex << table;
        winplat::test::ClearFontDataFailures();
    }
    // Hinting tables are optional.
    winplat::test::FailFontData(0x70657270 /* prep */);
    FontDC dc(u"DejaVu Sans");
    // The font is made here rather than through Embeddable so its prep table can be checked before
    // it is deleted.
    TTFont* font = TTFont::CreateFromGdiFont(dc.Font());
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->prepTable.IsNull());
    delete font;
    winplat::test::ClearFontDataFailures();
}

TEST(TTGate, ACffFontIsNotEmbedded)
{
    std::u16string path = u"Z:/usr/share/fonts/opentype/urw-base35/C059-Roman.otf";
    ASSERT_GT(AddFontResourceExW(path.c_str(), FR_PRIVATE, nullptr), 0);
    EXPECT_FALSE(Embeddable(u"C059"));
}

// The font fixtures of damaged tables (scripts/make-hostile-font-fixtures.py),
// added as an application adds its own fonts.
std::u16string FixtureFont(const char* file)
{
    std::string path = std::string("Z:") + VELLUM_SOURCE_DIR + "/tests/e2e/fonts/" + file;
    // Widening copies one byte per code unit, which keeps the path intact only while it is ASCII.
    return std::u16string(path.begin(), path.end());
}

TEST(TTGate, FontsWhoseTablesDoNotHoldTogetherAreNotEmbedded)
{
    struct Case {
        const char* file;
        const char16_t* family;
        bool embeddable;
    } cases[] = {
        {"vf-cmap-empty.ttf", u"VF Cmap Empty", false},
        {"vf-cmap-records-past.ttf", u"VF Cmap Records Past", false},
        {"vf-cmap-segments-past.ttf", u"VF Cmap Segments Past", false},
        {"vf-cmap-unsorted.ttf", u"VF Cmap Unsorted", false},
        {"vf-cmap-range-past.ttf", u"VF Cmap Range Past", false},
        {"vf-cmap12-groups-past.ttf", u"VF Cmap12 Groups Past", false},
        {"vf-cmap12-past-glyphs.ttf", u"VF Cmap12 Past Glyphs", false},
        {"vf-maxp-one.ttf", u"VF Maxp One", false},
        {"vf-hmetrics-zero.ttf", u"VF HMetrics Zero", false},
        {"vf-hmetrics-over.ttf", u"VF HMetrics Over", false},
        {"vf-loca-format-two.ttf", u"VF Loca Format Two", false},
        {"vf-hhea-version-two.ttf", u"VF Hhea Version Two", false},
        {"vf-post-names-past.ttf", u"VF Post Names Past", false},
        // Faults the subset mends, and one that changes nothing.
        {"vf-glyf-empty.ttf", u"VF Glyf Empty", true},
        {"vf-contours-past.ttf", u"VF Contours Past", true},
        {"vf-checksums.ttf", u"VF Checksums", true},
    };
    for (const Case& c : cases) {
        // Each fixture is added before its family name is used for the DC.
        ASSERT_GT(AddFontResourceExW(FixtureFont(c.file).c_str(), FR_PRIVATE, nullptr), 0) << c.file;
        EXPECT_EQ(Embeddable(c.family), c.embeddable) << c.file;
    }
}

TEST(TTGate, HintingTablesReadersRefuseAreLeftOut)
{
    // cvt, fpgm and prep of no bytes; a cvt of 3 bytes beside sound ones.
    ASSERT_GT(AddFontResourceExW(FixtureFont("vf-hints-empty.ttf").c_str(), FR_PRIVATE, nullptr), 0);
    ASSERT_GT(AddFontResourceExW(FixtureFont("vf-cvt-odd.ttf").c_str(), FR_PRIVATE, nullptr), 0);
    FontDC empty(u"VF Hints Empty");
    TTFont* font = TTFont::CreateFromGdiFont(empty.Font());
    ASSERT_NE(font, nullptr);
    // Hinting tables of no bytes are left null, and the font is still made.
    EXPECT_TRUE(font->cvtTable.IsNull());
    EXPECT_TRUE(font->fpgmTable.IsNull());
    EXPECT_TRUE(font->prepTable.IsNull());
    delete font;
    FontDC odd(u"VF Cvt Odd");
    font = TTFont::CreateFromGdiFont(odd.Font());
    ASSERT_NE(font, nullptr);
    // Only cvt is dropped: fpgm keeps its 2 bytes and prep stays, so one refused hinting table
    // does not take its neighbours with it.
    EXPECT_TRUE(font->cvtTable.IsNull());
    ASSERT_TRUE(font->fpgmTable.IsSet());
    EXPECT_EQ(font->fpgmTable.Get()->GetLength(), 2u);
    EXPECT_TRUE(font->prepTable.IsSet());
    delete font;
}

TEST(TTGate, TheDCsAreReleased)
{
    // The count is taken before both a made font and a refused one, so a DC left open on either
    // path shows as a difference at the end.
    size_t dcs = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::DC);
    EXPECT_TRUE(Embeddable(u"DejaVu Sans"));
    winplat::test::FailOutlineTextMetrics(true);
    EXPECT_FALSE(Embeddable(u"DejaVu Sans"));
    winplat::test::FailOutlineTextMetrics(false);
    // Embeddable's own FontDC is destroyed on return, so the count must be back where it started.
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::DC), dcs);
}

}  // namespace
