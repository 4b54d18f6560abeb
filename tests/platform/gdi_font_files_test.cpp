// Private font files, damaged ones, the fonts made after they change, and
// the hooks that make font calls fail.
#include <gtest/gtest.h>

#include <cstring>

#include "gdi_font_support.h"
#include "tests/support/temp_dir.h"
#include "winplat/gdi_text.h"
#include "winplat/testing.h"

using namespace gdi_test;

namespace {

// Big-endian fields of an sfnt file.
DWORD Read32(const std::vector<BYTE>& bytes, size_t at)
{
    return static_cast<DWORD>(bytes[at]) << 24 | static_cast<DWORD>(bytes[at + 1]) << 16 |
           static_cast<DWORD>(bytes[at + 2]) << 8 | bytes[at + 3];
}

// The offset and length of a table in a font file's directory.
bool TableOf(const std::vector<BYTE>& bytes, const char* tag, size_t* offset, size_t* length)
{
    const size_t tables = static_cast<size_t>(bytes[4]) << 8 | bytes[5];
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        if (std::memcmp(bytes.data() + record, tag, 4) == 0) {
            *offset = Read32(bytes, record + 8);
            *length = Read32(bytes, record + 12);
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(GdiFontFiles, APrivateFontIsFoundByItsFamily)
{
    vtest::TempDir dir;
    // Liberation Serif Bold under another family name is not needed: the
    // file's own family, asked for, must come from the file added.
    const std::string path = dir.Join("private.ttf");
    WriteFile(path, ReadFile(kLiberationSerifBold));
    EXPECT_EQ(AddFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr), 1);
    FontDC dc(Logical(u"Liberation Serif", -20, FW_BOLD));
    EXPECT_EQ(GetFontData(dc.dc(), 0, 0, nullptr, 0), ReadFile(kLiberationSerifBold).size());
    WCHAR face[LF_FACESIZE] = {};
    GetTextFaceW(dc.dc(), LF_FACESIZE, face);
    EXPECT_EQ(std::u16string(face), u"Liberation Serif");
    EXPECT_TRUE(RemoveFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr));
    EXPECT_FALSE(RemoveFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr));
}

TEST(GdiFontFiles, WhatIsNotAFontIsNotAdded)
{
    vtest::TempDir dir;
    const std::string path = dir.Join("text.ttf");
    WriteFile(path, std::vector<BYTE>{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'});
    EXPECT_EQ(AddFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr), 0);
    EXPECT_EQ(AddFontResourceExW(WindowsPath(dir.Join("missing.ttf")).c_str(), FR_PRIVATE, nullptr), 0);
    EXPECT_EQ(AddFontResourceExW(nullptr, FR_PRIVATE, nullptr), 0);
}

TEST(GdiFontFiles, ATableCutByTheFilesEndIsGdiErrorNeverAReadPastIt)
{
    const std::vector<BYTE> whole = ReadFile(kDejaVuSans);
    // Cut the file in the middle of the table that lies last in it; what
    // lies before the cut stays readable.
    const size_t tables = static_cast<size_t>(whole[4]) << 8 | whole[5];
    size_t lastOffset = 0, lastLength = 0;
    char lastTag[5] = {};
    for (size_t i = 0; i < tables; ++i) {
        const size_t record = 12 + 16 * i;
        if (Read32(whole, record + 8) > lastOffset) {
            lastOffset = Read32(whole, record + 8);
            lastLength = Read32(whole, record + 12);
            std::memcpy(lastTag, whole.data() + record, 4);
        }
    }
    ASSERT_GT(lastLength, 4u);
    std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(lastOffset + lastLength / 2));
    vtest::TempDir dir;
    const std::string path = dir.Join("cut.ttf");
    WriteFile(path, cut);
    ASSERT_EQ(AddFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr), 1) << lastTag;
    FontDC dc(Logical(u"DejaVu Sans"));
    EXPECT_EQ(GetFontData(dc.dc(), 0, 0, nullptr, 0), cut.size());
    EXPECT_EQ(GetFontData(dc.dc(), Tag(lastTag), 0, nullptr, 0), GDI_ERROR) << lastTag;
    std::vector<BYTE> buffer(16);
    EXPECT_EQ(GetFontData(dc.dc(), Tag(lastTag), 0, buffer.data(), 16), GDI_ERROR);
    size_t offset = 0, length = 0;
    ASSERT_TRUE(TableOf(whole, "head", &offset, &length));
    EXPECT_EQ(GetFontData(dc.dc(), Tag("head"), 0, nullptr, 0), length);
    // Glyph outlines and indexes still answer without reading past the bytes.
    GLYPHMETRICS gm = {};
    for (UINT glyph = 0; glyph < 6000; glyph += 250)
        GetGlyphOutlineW(dc.dc(), glyph, GGO_NATIVE | GGO_GLYPH_INDEX, &gm, 0, nullptr, &Identity());
    WORD indices[3] = {};
    EXPECT_EQ(GetGlyphIndicesW(dc.dc(), u"abc", 3, indices, GGI_MARK_NONEXISTING_GLYPHS), 3u);
    EXPECT_TRUE(RemoveFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr));
}

TEST(GdiFontFiles, ACharacterMapPastTheFileMapsNothing)
{
    std::vector<BYTE> font = ReadFile(kDejaVuSans);
    // Point the cmap table's offset near the end of the file, its length
    // past it.
    const size_t tables = static_cast<size_t>(font[4]) << 8 | font[5];
    for (size_t i = 0; i < tables; ++i) {
        BYTE* record = font.data() + 12 + 16 * i;
        if (std::memcmp(record, "cmap", 4) == 0) {
            const DWORD at = static_cast<DWORD>(font.size() - 8);
            record[8] = static_cast<BYTE>(at >> 24), record[9] = static_cast<BYTE>(at >> 16);
            record[10] = static_cast<BYTE>(at >> 8), record[11] = static_cast<BYTE>(at);
        }
    }
    vtest::TempDir dir;
    const std::string path = dir.Join("cmap.ttf");
    WriteFile(path, font);
    if (AddFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr) == 0)
        GTEST_SKIP() << "FreeType refuses the file";
    FontDC dc(Logical(u"DejaVu Sans"));
    EXPECT_EQ(GetFontData(dc.dc(), Tag("cmap"), 0, nullptr, 0), GDI_ERROR);
    WORD indices[3] = {};
    EXPECT_EQ(GetGlyphIndicesW(dc.dc(), u"abc", 3, indices, GGI_MARK_NONEXISTING_GLYPHS), 3u);
    for (WORD index : indices)
        EXPECT_EQ(index, 0xFFFF);
    EXPECT_TRUE(RemoveFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr));
}

// "Y" of the fixtures (scripts/make-hostile-font-fixtures.py) is 40 nested
// composites, each naming the next twice, down to an empty glyph: FreeType
// would load 2^40 glyphs and never gather a point to stop at. Such a glyph
// has no outline and draws nothing; the others of the font answer as ever.
// In the second font each link's loca end lies before its start, where
// FreeType reads on to the end of glyf.
TEST(GdiFontFiles, AGlyphWhoseCompositesMultiplyWithoutEndHasNoOutline)
{
    const struct {
        const char* file;
        const char16_t* family;
    } cases[] = {{"vf-nest-doubled.ttf", u"VF Nest Doubled"}, {"vf-nest-backwards.ttf", u"VF Nest Backwards"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string(VELLUM_SOURCE_DIR) + "/tests/e2e/fonts/" + c.file;
        ASSERT_EQ(AddFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr), 1);
        {
            FontDC dc(Logical(c.family, -40));
            GLYPHMETRICS gm = {};
            EXPECT_EQ(GetGlyphOutlineW(dc.dc(), u'Y', GGO_NATIVE, &gm, 0, nullptr, &Identity()), GDI_ERROR);
            EXPECT_NE(GetGlyphOutlineW(dc.dc(), u'A', GGO_NATIVE, &gm, 0, nullptr, &Identity()), GDI_ERROR);
            // Drawn into a bitmap, "Y" leaves its cell white and "A" does not.
            HBITMAP bitmap = CreateCompatibleBitmap(dc.dc(), 200, 60);
            HGDIOBJ old = SelectObject(dc.dc(), bitmap);
            RECT all = {0, 0, 200, 60};
            FillRect(dc.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            RECT box = all;
            EXPECT_GT(DrawTextW(dc.dc(), u"YA", 2, &box, DT_SINGLELINE | DT_NOPREFIX), 0);
            SIZE y = {};
            ASSERT_TRUE(GetTextExtentPoint32W(dc.dc(), u"Y", 1, &y));
            int yInk = 0, aInk = 0;
            for (int py = 0; py < 60; ++py)
                for (int px = 0; px < 200; ++px)
                    if (GetPixel(dc.dc(), px, py) != RGB(255, 255, 255))
                        ++(px < y.cx ? yInk : aInk);
            EXPECT_EQ(yInk, 0);
            EXPECT_GT(aInk, 0);
            SelectObject(dc.dc(), old);
            DeleteObject(bitmap);
        }
        EXPECT_TRUE(RemoveFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr));
    }
}

TEST(GdiFontFiles, HooksFailTablesAndOutlineMetricsAndCountCalls)
{
    FontDC dc(Logical(u"Arial"));
    winplat::test::ResetGdiCallCounts();
    winplat::test::FailFontData(Tag("cmap"));
    EXPECT_EQ(GetFontData(dc.dc(), Tag("cmap"), 0, nullptr, 0), GDI_ERROR);
    EXPECT_NE(GetFontData(dc.dc(), Tag("head"), 0, nullptr, 0), GDI_ERROR);
    winplat::test::FailFontData(0);
    EXPECT_EQ(GetFontData(dc.dc(), 0, 0, nullptr, 0), GDI_ERROR);
    winplat::test::ClearFontDataFailures();
    EXPECT_NE(GetFontData(dc.dc(), Tag("cmap"), 0, nullptr, 0), GDI_ERROR);
    EXPECT_EQ(winplat::test::CountGdiCalls(winplat::test::GdiCall::GetFontData), 4u);

    OUTLINETEXTMETRICW otm = {};
    winplat::test::FailOutlineTextMetrics(true);
    EXPECT_EQ(GetOutlineTextMetricsW(dc.dc(), sizeof(otm), &otm), 0u);
    winplat::test::FailOutlineTextMetrics(false);
    winplat::test::SetOutlineFsType(0x0002);
    ASSERT_NE(GetOutlineTextMetricsW(dc.dc(), sizeof(otm), &otm), 0u);
    EXPECT_EQ(otm.otmfsType, 0x0002u);
    winplat::test::SetOutlineFsType(-1);
    EXPECT_EQ(winplat::test::CountGdiCalls(winplat::test::GdiCall::GetOutlineTextMetrics), 2u);
}

TEST(GdiFontFiles, FontsMadeAfterThePrivateFontsChangeResolveAfresh)
{
    // Fonts of one LOGFONT share a realized face; adding or removing a
    // private font of the family must not leave later fonts on the old one.
    const std::vector<BYTE> whole = ReadFile(kDejaVuSans);
    FontDC before(Logical(u"DejaVu Sans"));
    ASSERT_EQ(GetFontData(before.dc(), 0, 0, nullptr, 0), whole.size());
    // A private DejaVu Sans told apart by its size: the file with its last
    // table cut short.
    const std::vector<BYTE> cut(whole.begin(), whole.end() - 64);
    vtest::TempDir dir;
    const std::string path = dir.Join("dejavu-cut.ttf");
    WriteFile(path, cut);
    ASSERT_EQ(AddFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr), 1);
    {
        FontDC added(Logical(u"DejaVu Sans"));
        EXPECT_EQ(GetFontData(added.dc(), 0, 0, nullptr, 0), cut.size());
    }
    // A font made before keeps the face it was made with.
    EXPECT_EQ(GetFontData(before.dc(), 0, 0, nullptr, 0), whole.size());
    EXPECT_TRUE(RemoveFontResourceExW(WindowsPath(path).c_str(), FR_PRIVATE, nullptr));
    FontDC removed(Logical(u"DejaVu Sans"));
    EXPECT_EQ(GetFontData(removed.dc(), 0, 0, nullptr, 0), whole.size());
}
