// Which installed face a logical font resolves to, and the name it answers.
#include <gtest/gtest.h>

#include <string>

#include "gdi_font_support.h"
#include "gdi_font_faces.h"
#include "winplat/gdi.h"
#include "winplat/gdi_font.h"

namespace {

using gdi_test::Logical;

// Selects a font made from the logical font into the screen DC, reads the name GetTextFaceW
// answers, then restores the DC and frees the font before returning. The count it checks includes
// the terminator, so an answered "Arial" must report 6.
std::u16string FaceOf(const LOGFONTW& logical)
{
    HDC screen = GetDC(nullptr);
    HFONT font = CreateFontIndirectW(&logical);
    HGDIOBJ previous = SelectObject(screen, font);
    WCHAR face[LF_FACESIZE] = {};
    INT copied = GetTextFaceW(screen, LF_FACESIZE, face);
    SelectObject(screen, previous);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(copied, static_cast<INT>(std::u16string(face).size() + 1));
    return face;
}

// One row of the table: what is asked (face, weight, italic), the FreeType family and style the
// resolved face must have, the name GDI answers, and whether bold or italic is synthesized because
// the chosen face lacks it.
struct NameCase {
    const char16_t* asked;
    LONG weight;
    BYTE italic;
    const char* family;        // the installed family behind it
    const char* style;         // FreeType's style name of the face
    const char16_t* answered;  // GetTextFaceW
    bool syntheticBold;
    bool syntheticItalic;
};

// Case is ignored ("arial" gives Arial), and aliases answer the name asked rather than the
// installed family. FW_SEMIBOLD lands on Bold. Droid Sans Fallback has only a Regular face, so
// bold is synthesized; OpenSymbol italic is synthesized the same way. An unknown or empty name
// falls back to DejaVu Sans and answers that family's own name.
const NameCase kNames[] = {
    {u"Arial", FW_NORMAL, 0, "Liberation Sans", "Regular", u"Arial", false, false},
    {u"arial", FW_BOLD, 0, "Liberation Sans", "Bold", u"Arial", false, false},
    {u"Arial", FW_NORMAL, 1, "Liberation Sans", "Italic", u"Arial", false, false},
    {u"Helvetica", FW_BOLD, 1, "Liberation Sans", "Bold Italic", u"Helvetica", false, false},
    {u"Times New Roman", FW_NORMAL, 0, "Liberation Serif", "Regular", u"Times New Roman", false, false},
    {u"Times New Roman", FW_SEMIBOLD, 0, "Liberation Serif", "Bold", u"Times New Roman", false, false},
    {u"Courier New", FW_NORMAL, 0, "Liberation Mono", "Regular", u"Courier New", false, false},
    {u"Courier", FW_NORMAL, 1, "Liberation Mono", "Italic", u"Courier", false, false},
    {u"MS Shell Dlg 2", FW_NORMAL, 0, "DejaVu Sans", "Book", u"MS Shell Dlg 2", false, false},
    {u"DejaVu Serif", FW_NORMAL, 0, "DejaVu Serif", "Book", u"DejaVu Serif", false, false},
    {u"Droid Sans Fallback", FW_BOLD, 0, "Droid Sans Fallback", "Regular", u"Droid Sans Fallback", true, false},
    {u"OpenSymbol", FW_NORMAL, 1, "OpenSymbol", "Regular", u"OpenSymbol", false, true},
    {u"No Such Face", FW_NORMAL, 0, "DejaVu Sans", "Book", u"DejaVu Sans", false, false},
    {u"", FW_NORMAL, 0, "DejaVu Sans", "Book", u"DejaVu Sans", false, false},
};

}  // namespace

TEST(GdiFontNames, EachFaceResolvesToItsInstalledFamilyAndAnswersItsName)
{
    for (const NameCase& c : kNames) {
        SCOPED_TRACE(std::string(c.family) + " " + c.style);
        LOGFONTW logical = Logical(c.asked, -20, c.weight, c.italic);
        // SizedFace::Open checks the resolution directly; FaceOf below checks that GDI answers the
        // same name.
        std::shared_ptr<winplat::gdi::SizedFace> face = winplat::gdi::SizedFace::Open(logical);
        ASSERT_NE(face, nullptr);
        EXPECT_STREQ(face->Face()->family_name, c.family);
        EXPECT_STREQ(face->Face()->style_name, c.style);
        EXPECT_EQ(face->Match().answeredName, std::u16string(c.answered));
        EXPECT_EQ(face->Match().syntheticBold, c.syntheticBold);
        EXPECT_EQ(face->Match().syntheticItalic, c.syntheticItalic);
        EXPECT_EQ(FaceOf(logical), std::u16string(c.answered));
    }
}

TEST(GdiFontNames, TheNameIsCutToTheBuffer)
{
    HDC screen = GetDC(nullptr);
    LOGFONTW logical = Logical(u"Times New Roman");
    HFONT font = CreateFontIndirectW(&logical);
    HGDIOBJ previous = SelectObject(screen, font);
    // With no buffer, the count is the full name, 15 characters of "Times New Roman", plus the
    // terminator: 16.
    EXPECT_EQ(GetTextFaceW(screen, 0, nullptr), 16);
    WCHAR face[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
    // Six slots take "Times" and a terminator, overwriting every 'x', and the count returned is
    // what was copied, terminator included.
    EXPECT_EQ(GetTextFaceW(screen, 6, face), 6);
    EXPECT_EQ(std::u16string(face), u"Times");
    SelectObject(screen, previous);
    EXPECT_TRUE(DeleteObject(font));
    ReleaseDC(nullptr, screen);
}
