// LFont: the fonts it makes (read back with GetObjectW), which changes
// re-create the font and which leave it, copies, the holder's ownership
// (Delete, Assign from itself), and the measures it answers against GDI's
// own and the font files' metrics.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "imaging/LFont.h"
#include "imaging/LGdiplusSession.h"
#include "imaging/FontAttributes.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"
#include "winplat/dialogs.h"
#include "winplat/testing.h"

namespace {

// Copies the holder's description out by value, so tests can compare single fields or memcmp whole
// structs.
LOGFONTW Read(const LFont& font)
{
    LOGFONTW logFont;
    font.GetLogFont(logFont);
    return logFont;
}

// Reads the face up to its first null, so whatever follows the terminator in the 32-character
// field is ignored; WCHAR converts to const char16_t* here.
std::u16string Face(const LOGFONTW& logFont) { return std::u16string(logFont.lfFaceName); }

// A positive height is kept as given rather than negated. The plain font gets weight 400 and the
// default charset, quality and family, and starts with no previous object. The second font sets
// every style flag, and bold shows as weight 700.
TEST(FontHolder, MakesACellHeightFontOfTheAskedStyle)
{
    LFont font(14, false, false, false, u"Helvetica", false);
    ASSERT_TRUE(font.IsValid());
    LOGFONTW logFont = Read(font);
    EXPECT_EQ(logFont.lfHeight, 14);
    EXPECT_EQ(logFont.lfWeight, 400);
    EXPECT_EQ(logFont.lfItalic, 0);
    EXPECT_EQ(logFont.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(logFont.lfQuality, DEFAULT_QUALITY);
    EXPECT_EQ(logFont.lfPitchAndFamily, FF_SWISS);
    EXPECT_EQ(Face(logFont), u"Helvetica");
    EXPECT_EQ(font.GetPrevious(), nullptr);

    LFont styled(-20, true, true, true, u"Arial", true);
    logFont = Read(styled);
    EXPECT_EQ(logFont.lfWeight, 700);
    EXPECT_EQ(logFont.lfItalic, 1);
    EXPECT_EQ(logFont.lfUnderline, 1);
    EXPECT_EQ(logFont.lfStrikeOut, 1);
    EXPECT_TRUE(styled.IsBold());
    EXPECT_TRUE(styled.IsItalic());
    EXPECT_TRUE(styled.IsUnderline());
    EXPECT_TRUE(styled.IsStrikeOut());
}

// One row of the change table: the italic state to start from, the setter to apply, whether the
// handle must change, and a check the read-back description must pass.
struct ChangeCase {
    const char* name;
    bool italicFirst;
    std::function<void(LFont&)> change;
    bool recreates;
    std::function<bool(const LOGFONTW&)> holds;
};

// gtest finds this overload by argument-dependent lookup and prints the row's name instead of its
// raw bytes when a case fails.
void PrintTo(const ChangeCase& c, std::ostream* out) { *out << c.name; }

// Each setter is tried once with the value the test font already has and once with a different
// one. SetOrientation re-creates even when the value is unchanged. The last row shows a
// 36-character name cut to its first 31 characters, which leaves room for the terminator in a face
// field of LF_FACESIZE characters.
const ChangeCase kChangeCases[] = {
    {"ItalicOnItalicKeeps", true, [](LFont& f) { f.SetItalic(true); }, false,
     [](const LOGFONTW& l) { return l.lfItalic == 1; }},
    {"ItalicOnUprightRecreates", false, [](LFont& f) { f.SetItalic(true); }, true,
     [](const LOGFONTW& l) { return l.lfItalic == 1; }},
    {"UprightOnItalicRecreates", true, [](LFont& f) { f.SetItalic(false); }, true,
     [](const LOGFONTW& l) { return l.lfItalic == 0; }},
    {"SameUnderlineKeeps", false, [](LFont& f) { f.SetUnderline(false); }, false,
     [](const LOGFONTW& l) { return l.lfUnderline == 0; }},
    {"UnderlineRecreates", false, [](LFont& f) { f.SetUnderline(true); }, true,
     [](const LOGFONTW& l) { return l.lfUnderline == 1; }},
    {"StrikeOutRecreates", false, [](LFont& f) { f.SetStrikeOut(true); }, true,
     [](const LOGFONTW& l) { return l.lfStrikeOut == 1; }},
    {"SameHeightKeeps", false, [](LFont& f) { f.SetHeight(-16); }, false,
     [](const LOGFONTW& l) { return l.lfHeight == -16; }},
    {"HeightRecreates", false, [](LFont& f) { f.SetHeight(-48); }, true,
     [](const LOGFONTW& l) { return l.lfHeight == -48; }},
    {"SameWeightKeeps", false, [](LFont& f) { f.SetBold(false); }, false,
     [](const LOGFONTW& l) { return l.lfWeight == 400; }},
    {"BoldRecreates", false, [](LFont& f) { f.SetBold(true); }, true,
     [](const LOGFONTW& l) { return l.lfWeight == 700; }},
    {"WeightRecreates", false, [](LFont& f) { f.SetWeight(600); }, true,
     [](const LOGFONTW& l) { return l.lfWeight == 600; }},
    {"SameOrientationStillRecreates", false, [](LFont& f) { f.SetOrientation(0); }, true,
     [](const LOGFONTW& l) { return l.lfOrientation == 0; }},
    {"EscapementRecreates", false, [](LFont& f) { f.SetEscapement(900); }, true,
     [](const LOGFONTW& l) { return l.lfEscapement == 900; }},
    {"SameFaceKeeps", false, [](LFont& f) { f.SetFaceName(u"Arial"); }, false,
     [](const LOGFONTW& l) { return Face(l) == u"Arial"; }},
    {"FaceRecreates", false, [](LFont& f) { f.SetFaceName(u"Courier New"); }, true,
     [](const LOGFONTW& l) { return Face(l) == u"Courier New"; }},
    {"LongFaceKeepsItsFirst31", false,
     [](LFont& f) { f.SetFaceName(u"Abcdefghijklmnopqrstuvwxyz0123456789"); }, true,
     [](const LOGFONTW& l) { return Face(l) == u"Abcdefghijklmnopqrstuvwxyz01234"; }},
};

// Empty fixture whose only job is to carry ChangeCase as the test parameter.
class FontChanges : public testing::TestWithParam<ChangeCase>
{
};

TEST_P(FontChanges, RecreateOnlyWhenTheFieldChanges)
{
    const ChangeCase& c = GetParam();
    // The "Same…Keeps" rows pass exactly these starting values: height -16, upright or italic as
    // the row says, weight 400, face Arial.
    LFont font(-16, false, false, c.italicFirst, u"Arial", false);
    // The marker is set before the change so the last check can tell whether any setter altered
    // the previous object.
    font.SetPrevious(reinterpret_cast<HGDIOBJ>(0x1234));
    HFONT before = font.GetHandle();
    ASSERT_NE(before, nullptr);
    c.change(font);
    ASSERT_TRUE(font.IsValid());
    // Handles are never reused, so a new font has a new handle.
    EXPECT_EQ(font.GetHandle() != before, c.recreates);
    EXPECT_TRUE(c.holds(Read(font)));
    // The previous object is the canvas's business, never the font's.
    EXPECT_EQ(font.GetPrevious(), reinterpret_cast<HGDIOBJ>(0x1234));
}

// The name generator turns each row's name into the case name, as in
// Fields/FontChanges/HeightRecreates. Every name is unique and uses only letters and digits, as
// gtest requires.
INSTANTIATE_TEST_SUITE_P(Fields, FontChanges, testing::ValuesIn(kChangeCases),
                         [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST(FontHolder, ClearTypeCopyChangesOnlyTheQuality)
{
    // The source sets bold, italic, the last flag and an escapement, so the memcmp below covers
    // fields that are not at their defaults.
    LFont source(-33, true, false, true, u"Times New Roman", true);
    source.SetEscapement(450);
    source.SetPrevious(reinterpret_cast<HGDIOBJ>(0x99));
    LFont* copy = LFont::CreateClearTypeCopy(source);
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->IsValid());
    EXPECT_NE(copy->GetHandle(), source.GetHandle());
    // The copy starts with no previous object even though the source has one.
    EXPECT_EQ(copy->GetPrevious(), nullptr);
    LOGFONTW a = Read(source);
    LOGFONTW b = Read(*copy);
    EXPECT_EQ(b.lfQuality, 6);
    // Giving b the source's quality before the memcmp leaves quality as the only field allowed to
    // differ. The copy must match byte for byte, including the unused face-name characters.
    b.lfQuality = a.lfQuality;
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
    // The copy comes back as a raw pointer, and the caller deletes it.
    delete copy;
}

TEST(FontHolder, PlainCopyIsEqual)
{
    LFont source(-12, false, true, false, u"Courier New", false);
    LFont* copy = LFont::CreateCopy(source);
    ASSERT_NE(copy, nullptr);
    // Equals holds although the handles differ, so it compares descriptions, not handles. A
    // one-unit height change is enough to break it.
    EXPECT_TRUE(copy->Equals(source));
    EXPECT_NE(copy->GetHandle(), source.GetHandle());
    copy->SetHeight(-13);
    EXPECT_FALSE(copy->Equals(source));
    delete copy;
}

TEST(FontHolder, CopiesOfAnEmptyHolderAreEmpty)
{
    // A holder with no font yields a copy that exists but is not valid. Setters on an empty holder
    // create nothing, and the height reads as 0.
    LFont empty;
    LFont* copy = LFont::CreateClearTypeCopy(empty);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsValid());
    delete copy;
    empty.SetHeight(-10);
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.GetHeight(), 0);
}

TEST(FontHolder, AssignTakesTheFontAndThePreviousObject)
{
    LFont source(-15, true, false, false, u"Arial", false);
    source.SetPrevious(reinterpret_cast<HGDIOBJ>(0x42));
    LFont target(-30, false, false, false, u"Courier New", false);
    // Assign gives the target a new handle of its own for the source's description, and it also
    // takes the previous object, which none of the setters ever touch.
    target.Assign(source);
    EXPECT_TRUE(target.Equals(source));
    EXPECT_NE(target.GetHandle(), source.GetHandle());
    EXPECT_EQ(target.GetPrevious(), reinterpret_cast<HGDIOBJ>(0x42));
}

TEST(FontHolder, AssignFromItselfKeepsTheFont)
{
    // Counting before and after the scope checks only the difference, so fonts left by other tests
    // do not affect the result.
    size_t fonts = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font);
    {
        LFont font(-15, false, false, true, u"Arial", false);
        LOGFONTW before = Read(font);
        HFONT handle = font.GetHandle();
        // Assigning from itself must neither re-create the font nor delete the handle it is about
        // to copy; the handle and all description bytes stay as they were.
        font.Assign(font);
        ASSERT_TRUE(font.IsValid());
        EXPECT_EQ(font.GetHandle(), handle);
        LOGFONTW after = Read(font);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    }
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font), fonts);
}

TEST(FontHolder, DeleteClearsTheHandle)
{
    size_t fonts = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font);
    {
        LFont font(-15, false, false, false, u"Arial", false);
        // Construction makes exactly one GDI font, and Delete removes it.
        EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font), fonts + 1);
        font.Delete();
        EXPECT_FALSE(font.IsValid());
        EXPECT_EQ(font.GetHandle(), nullptr);
        EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font), fonts);
        // A second Delete and the destructor have nothing left to delete.
        font.Delete();
    }
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font), fonts);
}

TEST(FontHolder, ReCreationsLeaveNoFontBehind)
{
    size_t fonts = winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font);
    {
        LFont font(-15, false, false, false, u"Arial", false);
        // Over 200 rounds the height cycles through -10 to -16 (i % 7 runs 0 to 6), italic flips,
        // and orientation changes every round. A fresh holder is assigned and then rebuilt from
        // attributes. Each font replaced or destroyed along the way must be deleted.
        for (int i = 0; i < 200; ++i) {
            font.SetHeight(-10 - i % 7);
            font.SetItalic(i % 2 == 0);
            font.SetOrientation(i);
            LFont other;
            other.Assign(font);
            other.CreateFromAttributes(FontAttributes(u"Arial", 9, 0));
        }
    }
    EXPECT_EQ(winplat::test::CountLiveGdiObjects(winplat::test::GdiObjectKind::Font), fonts);
}

// A point size and FontAttributes flag bits going in, and the LOGFONTW fields expected to come
// out.
struct AttributesCase {
    const char* name;
    float size;
    int32_t flags;
    LONG height;
    LONG weight;
    BYTE italic;
    BYTE underline;
    BYTE strikeOut;
};

void PrintTo(const AttributesCase& c, std::ostream* out) { *out << c.name; }

// The height is the size negated after rounding half away from zero: 11.5 becomes 12 and is stored
// as -12, while 11.49 gives -11. Negative sizes therefore come out as positive heights.
const AttributesCase kAttributesCases[] = {
    {"HalfRoundsAway", 11.5f, 0, -12, 400, 0, 0, 0},
    {"BelowHalf", 11.49f, 0, -11, 400, 0, 0, 0},
    {"BoldStrikeOut", 10, FontAttributes::kBold | FontAttributes::kStrikeOut, -10, 700, 0, 0, 1},
    {"ItalicUnderline", 8, FontAttributes::kItalic | FontAttributes::kUnderline, -8, 400, 1, 1, 0},
    // Sizes past the height's range hold at its ends; the negation of the
    // most negative height once overflowed.
    {"HugeSize", 3e9f, 0, -2147483647, 400, 0, 0, 0},
    {"MinusTwoToThe31", -2147483648.0f, 0, 2147483647, 400, 0, 0, 0},
    {"HugeNegativeSize", -3e9f, 0, 2147483647, 400, 0, 0, 0},
};

class FontFromAttributes : public testing::TestWithParam<AttributesCase>
{
};

TEST_P(FontFromAttributes, AsksForTheCharacterHeight)
{
    const AttributesCase& c = GetParam();
    // The font starts as a Courier New font with height 30, so every checked field, the face
    // included, must have been replaced by CreateFromAttributes.
    LFont font(30, false, false, false, u"Courier New", false);
    font.CreateFromAttributes(FontAttributes(u"Arial", c.size, c.flags));
    LOGFONTW logFont = Read(font);
    EXPECT_EQ(logFont.lfHeight, c.height);
    EXPECT_EQ(logFont.lfWeight, c.weight);
    EXPECT_EQ(logFont.lfItalic, c.italic);
    EXPECT_EQ(logFont.lfUnderline, c.underline);
    EXPECT_EQ(logFont.lfStrikeOut, c.strikeOut);
    EXPECT_EQ(Face(logFont), u"Arial");
}

INSTANTIATE_TEST_SUITE_P(Requests, FontFromAttributes, testing::ValuesIn(kAttributesCases),
                         [](const testing::TestParamInfo<AttributesCase>& info) { return info.param.name; });

TEST(FontHolder, FaceNameComesFromTheScreenDc)
{
    LFont font(-20, false, false, false, u"Arial", false);
    WCHAR face[LF_FACESIZE] = {};
    // The call passes the buffer length in characters.
    font.GetFaceName(face, LF_FACESIZE);
    EXPECT_EQ(std::u16string(face), u"Arial");
    WCHAR small[3] = {u'x', u'x', u'x'};
    // With room for three characters the result is cut short, and the last slot gets a null
    // instead of the buffer being overrun.
    font.GetFaceName(small, 3);
    EXPECT_EQ(small[2], 0);
}

struct AscentCase {
    const char* face;
    int32_t ascent;
};

// usWinAscent of the installed files at 2048 units per em, so a font of
// character height 2048 has exactly that ascent.
const AscentCase kAscentCases[] = {
    {"Arial", 1854},            // Liberation Sans
    {"Times New Roman", 1825},  // Liberation Serif
    {"DejaVu Sans", 1901},
};

TEST(FontHolder, AscentIsTheFontFilesAscent)
{
    for (const AscentCase& c : kAscentCases) {
        // Each byte is widened to one char16_t, which is enough for these ASCII face names.
        std::u16string face(c.face, c.face + std::strlen(c.face));
        // A height of -2048 asks for a character height of 2048, so the ascent comes out in the
        // file's own units.
        LFont font(-2048, false, false, false, face.c_str(), false);
        EXPECT_EQ(font.GetAscent(), c.ascent) << c.face;
    }
}

TEST(FontHolder, MeasuresALineAsGdiDoes)
{
    LFont font(-30, false, false, false, u"Arial", false);
    const char16_t* texts[] = {u"Hello, World", u"iiii", u"WWW", u"a b"};
    // The font is selected into the screen DC so GDI's own extent and metrics can serve as the
    // reference. The old object is put back and the DC released at the end.
    HDC screen = GetDC(nullptr);
    HGDIOBJ held = SelectObject(screen, font.GetHandle());
    TEXTMETRICW metrics;
    ASSERT_TRUE(GetTextMetricsW(screen, &metrics));
    for (const char16_t* text : texts) {
        SIZE extent = {0, 0};
        std::u16string s(text);
        ASSERT_TRUE(GetTextExtentPoint32W(screen, text, static_cast<int>(s.size()), &extent));
        int32_t width = -1;
        int32_t height = -1;
        // A count of -1 measures up to the terminator. The width must match GetTextExtentPoint32W
        // and the height must match tmHeight for every text, including narrow, wide and spaced
        // ones.
        font.MeasureText(text, -1, &width, &height);
        // The failure message narrows each char16_t to a char, which these ASCII texts survive.
        EXPECT_EQ(width, extent.cx) << std::string(s.begin(), s.end());
        EXPECT_EQ(height, metrics.tmHeight);
        // A count measures only the first characters.
        font.MeasureText(text, 1, &width, &height);
        SIZE first = {0, 0};
        GetTextExtentPoint32W(screen, text, 1, &first);
        EXPECT_EQ(width, first.cx);
    }
    SelectObject(screen, held);
    ReleaseDC(nullptr, screen);
}

TEST(FontHolder, AttributesThroughGdiplus)
{
    // The session is created before the font and lives until the test ends, covering the
    // GetAttributes call that goes through GDI+.
    LGdiplusSession gdiplus;
    LFont font(-24, true, false, true, u"Arial", false);
    FontAttributes attributes(u"", 0, 0);
    font.GetAttributes(attributes);
    EXPECT_EQ(std::u16string(attributes.GetFaceName()), u"Arial");
    EXPECT_TRUE(attributes.IsBold());
    EXPECT_TRUE(attributes.IsItalic());
    EXPECT_FALSE(attributes.IsUnderline());
    // Only the sign of the size is checked, because its unit is not fixed here.
    EXPECT_GT(attributes.GetSize(), 0);
}

TEST(FontHolder, TheFontDialogStartsFromTheFontAndOkTakesTheChoice)
{
    LFont font(-16, false, false, false, u"Arial", false);
    // The queued answer is the font's own description with the height, italic flag and face
    // changed, so the read-back shows exactly which fields the dialog's choice replaced.
    LOGFONTW chosen = Read(font);
    chosen.lfHeight = -40;
    chosen.lfItalic = 1;
    std::u16string face = u"Courier New";
    // The whole face field is zeroed first because std::u16string::copy writes no terminator.
    std::memset(chosen.lfFaceName, 0, sizeof chosen.lfFaceName);
    face.copy(chosen.lfFaceName, face.size());
    winplat::QueueDialogAnswer(winplat::DialogKind::Font, winplat::DialogAnswer::Font(chosen));
    HWND owner = reinterpret_cast<HWND>(0x77);
    EXPECT_TRUE(font.ChooseFont(owner));
    LOGFONTW now = Read(font);
    EXPECT_EQ(now.lfHeight, -40);
    EXPECT_EQ(now.lfItalic, 1);
    EXPECT_EQ(Face(now), u"Courier New");
    // The record shows the dialog opened once, for the given owner, with these two flags, and with
    // the font's current face, which shows it started from the font as it was.
    std::vector<winplat::DialogRecord> shown = winplat::TakeDialogRecord();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, owner);
    EXPECT_EQ(shown[0].flags, static_cast<DWORD>(CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT));
    EXPECT_EQ(shown[0].text, u"Arial");

    // Cancel keeps the font as it is.
    HFONT kept = font.GetHandle();
    // When the answer is Cancel, ChooseFont returns false and keeps the handle.
    winplat::QueueDialogAnswer(winplat::DialogKind::Font, winplat::DialogAnswer::Cancel());
    EXPECT_FALSE(font.ChooseFont(owner));
    EXPECT_EQ(font.GetHandle(), kept);
}

TEST(FontHolder, PrivateFontFiles)
{
    // An existing file is added, while a missing path and a null path both return false.
    EXPECT_TRUE(LFont::AddPrivateFontFile(u"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf"));
    EXPECT_FALSE(LFont::AddPrivateFontFile(u"Z:\\no\\such\\font.ttf"));
    EXPECT_FALSE(LFont::AddPrivateFontFile(nullptr));
}

}  // namespace
